#include "credentialprovider/core/tests/core_test_support.h"

#include <dbt.h>

#include <fstream>
#include <iterator>

#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/settings/settings_manager.h"
#include "testing/machinerecord/plant_machine_record.h"
#include "testing/usbfake/topology_builders.h"

namespace CoreTest {

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  while (!done()) {
    if (::GetTickCount64() > end) return false;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void PumpFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  PumpUntil([end] { return ::GetTickCount64() >= end; }, ms + 1000);
}

CUsbInfoData KeyId(std::uint16_t n) { return CUsbInfoData(0x0781, n, "KEY" + std::to_string(n)); }

CUsbInfoDataList KeyIds(const std::vector<std::uint16_t>& ns) {
  CUsbInfoDataList list;
  for (std::uint16_t n : ns) list.AddTail(KeyId(n));
  return list;
}

std::unique_ptr<UsbFake::CFakeDeviceIo> Plugged(const std::vector<std::uint16_t>& ns) {
  using namespace UsbFake;
  Topology t;
  t.controllers.push_back(ControllerAt(0, {}, "{36fc9e60-c465-11cf-8056-444553540000}\\0001", "ROOT"));
  Hub root{"ROOT", 8, {}};
  std::uint32_t port = 1;
  for (std::uint16_t n : ns) {
    const std::string serial = "KEY" + std::to_string(n);
    root.ports.push_back(DeviceOn(port++, Key(0x0781, n, std::u16string(serial.begin(), serial.end()))));
  }
  t.hubs.push_back(root);
  return std::make_unique<CFakeDeviceIo>(t);
}

void RaiseDeviceChange() {
  DWORD recipients = BSM_APPLICATIONS;
  ::BroadcastSystemMessageA(BSF_POSTMESSAGE, &recipients, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
}

Quorvel::MachineID::CData TestMachine() {
  Quorvel::MachineID::CData record;
  record.words = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10};
  return record;
}

bool PlantMachineRecord() { return Testing::PlantMachineRecord(TestMachine()); }

void RemoveMachineRecord() { Testing::RemoveMachineRecord(); }

void RemoveDataFiles() {
  const CQuorvelPathMgr paths;
  for (const std::string& f : {paths.GetSettingFilePath(), paths.GetInstallSettingFilePath(),
                               paths.GetDownLoadSettingFilePath(), paths.GetImportedFilePath(),
                               paths.GetOneTimeFilePath(), paths.GetSignInFilePath()}) {
    ::DeleteFileA(f.c_str());
  }
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  Quorvel::DataFolder::CreateDataFolder();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

bool SaveSettings(const Quorvel::Setting::V3::CData& settings) {
  Quorvel::Setting::CManager manager;
  manager.SetMachineRecord(TestMachine());
  return manager.Save(settings) == 1;
}

bool LoadSettings(Quorvel::Setting::V3::CData& settings) {
  Quorvel::Setting::CManager manager;
  manager.SetMachineRecord(TestMachine());
  const int noMigration = 0;
  return manager.Load(settings, &noMigration) == 1;
}

Quorvel::Setting::V3::CData SettingsWith(std::int32_t keySignIn,
                                         const std::vector<Quorvel::Setting::V2::CKeyData>& keys) {
  Quorvel::Setting::V3::CData settings;
  Quorvel::Setting::CManager().SetDefaults(settings);
  settings.signIn.keySignIn = keySignIn;
  for (const auto& key : keys) settings.keyList.Add(key);
  return settings;
}

namespace {

Quorvel::Setting::V2::CKeyData Entry(std::int32_t type, std::int32_t mode, const CUsbInfoDataList& keys,
                                     const std::u16string* password, std::int32_t enabled) {
  Quorvel::Setting::V2::CKeyData entry;
  entry.name = "key";
  entry.kind = Quorvel::Setting::V2::CKeyData::kInUse;
  entry.keys = keys;
  entry.signIn.enabled = enabled;
  entry.signIn.accountType = type;
  entry.signIn.signInMode = mode;
  if (password != nullptr) entry.signIn.password.Set(*password);
  return entry;
}

}  // namespace

Quorvel::Setting::V2::CKeyData LocalEntry(const std::string& sid, std::int32_t mode, const CUsbInfoDataList& keys,
                                          const std::u16string* password, std::int32_t enabled) {
  Quorvel::Setting::V2::CKeyData entry = Entry(1, mode, keys, password, enabled);
  entry.signIn.sid = sid;
  return entry;
}

Quorvel::Setting::V2::CKeyData DomainEntry(const std::string& domain, const std::string& user, std::int32_t mode,
                                           const CUsbInfoDataList& keys, const std::u16string* password) {
  Quorvel::Setting::V2::CKeyData entry = Entry(2, mode, keys, password, 1);
  entry.signIn.domain = domain;
  entry.signIn.user = user;
  return entry;
}

std::u16string PasswordOf(const Secure::CPasswordBufferImpl<>& buffer) {
  Secure::STL::WString text;
  buffer.Get(text);
  return std::u16string(text.begin(), text.end());
}

void CRecordingListener::OnMouseLButtonDownControlShift() {
  lastThread = ::GetCurrentThreadId();
  ++gestures;
}

void CRecordingListener::OnUsbChange() {
  lastThread = ::GetCurrentThreadId();
  ++usbChanges;
}

void CRecordingListener::OnEnableChange(const int* enabled) {
  lastThread = ::GetCurrentThreadId();
  lastEnabled = enabled != nullptr ? *enabled : -1;
  ++enableChanges;
  if (onEnableChange) onEnableChange();
}

std::string QualifiedName(const CLocalAccount& account) { return std::string(kComputer) + "\\" + account.user; }

void SetUpLocalAccounts(Testing::CFakeAccountApi& fake, std::initializer_list<const CLocalAccount*> accounts) {
  for (const CLocalAccount* account : accounts) {
    fake.accounts.push_back({account->wideUser, account->fullName, UF_NORMAL_ACCOUNT, account->sid});
    fake.names[QualifiedName(*account)] = {account->sid, kComputer, SidTypeUser};
  }
  fake.computerName = kComputer;
  if (accounts.size() != 0) fake.sessions = {{1, (*accounts.begin())->user, kComputer, WTSActive}};
  fake.currentSession = 1;
}

void CCoreSeamFakes::PutInto(CredentialProvider::CPlatform& platform) {
  platform.accounts = &accounts;
  platform.usbDevices = &usb;
  platform.sessionNotification = &sessions;
  platform.termService = &termService;
  platform.windowsVersion = &version;
  platform.windowHooks = &hooks;
}

CFakePlatform::CFakePlatform() : m_saved(CredentialProvider::Platform()) {
  // Under Wine level 24 fails; the fake answers it unless told otherwise.
  accounts.level24Fails = false;
  PutInto(CredentialProvider::Platform());
}

CFakePlatform::~CFakePlatform() { CredentialProvider::Platform() = m_saved; }

void CoreFixture::SetUp() {
  RemoveDataFiles();
  ASSERT_TRUE(PlantMachineRecord());
  Plug({});
}

void CoreFixture::TearDown() {
  if (core) {
    core->StopEverything();
    core->Finalize();
  }
  core.Reset();
  PumpFor(20);
  RemoveDataFiles();
  RemoveMachineRecord();
}

CredentialProvider::CCoreImpl& CoreFixture::NewCore() {
  if (core) {
    core->StopEverything();
    core->Finalize();
  }
  core.Reset();
  core.Reset(new CredentialProvider::CCoreImpl());
  core->Initialize();
  return *core;
}

void CoreFixture::Plug(const std::vector<std::uint16_t>& ns) {
  topologies.push_back(Plugged(ns));
  platform.usb.Use(topologies.back().get());
  if (core && core->ChangeWindow() != nullptr) RaiseDeviceChange();
}

bool CoreFixture::PlugAndWait(const std::vector<std::uint16_t>& ns) {
  Plug(ns);
  const CUsbInfoDataList wanted = KeyIds(ns);
  return PumpUntil([&] { return Present().IsEqual(wanted); });
}

CUsbInfoDataList CoreFixture::Present() {
  CUsbInfoDataList present, inserted;
  core->GetKeyLists(present, inserted);
  return present;
}

CUsbInfoDataList CoreFixture::Inserted() {
  CUsbInfoDataList present, inserted;
  core->GetKeyLists(present, inserted);
  return inserted;
}

}  // namespace CoreTest
