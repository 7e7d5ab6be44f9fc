#include "demo/scenario/sign_in_pc.h"

namespace Demo {

namespace {
constexpr std::uint16_t kKeyNumber = 1;
}

CSignInPc::CSignInPc() {
  CoreTest::SetUpLocalAccounts(accounts, {&kTaro, &kHanako});
  m_trees.push_back(CoreTest::Plugged({}));
  usb.Use(m_trees.back().get());
}

CSignInPc::~CSignInPc() {
  CoreTest::RemoveDataFiles();
  CoreTest::RemoveMachineRecord();
}

CredentialProvider::CPlatform CSignInPc::Fakes() {
  CredentialProvider::CPlatform fakes{};
  PutInto(fakes);
  fakes.logon = &logon;
  return fakes;
}

bool CSignInPc::PrepareData(const std::vector<Quorvel::Setting::V2::CKeyData>& entries) {
  CoreTest::RemoveDataFiles();
  if (!CoreTest::PlantMachineRecord()) return false;
  Quorvel::Setting::V3::CData settings = CoreTest::SettingsWith(1, entries);
  settings.signIn.allowOther = 0;
  return CoreTest::SaveSettings(settings);
}

Quorvel::Setting::V2::CKeyData CSignInPc::KeyEntry(const CAccount& account, const char16_t* password) {
  const std::u16string stored = password != nullptr ? password : u"";
  return CoreTest::LocalEntry(account.sid, kKeySignsIn, CoreTest::KeyIds({kKeyNumber}),
                              password != nullptr ? &stored : nullptr);
}

CUsbInfoData CSignInPc::Key() { return CoreTest::KeyId(kKeyNumber); }

void CSignInPc::PlugKey(bool in) {
  m_trees.push_back(in ? CoreTest::Plugged({kKeyNumber}) : CoreTest::Plugged({}));
  usb.Use(m_trees.back().get());
  m_keyIn = in;
  CoreTest::RaiseDeviceChange();
}

}  // namespace Demo
