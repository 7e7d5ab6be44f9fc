// The core's settings and records: the sign-in options, stored passwords, access to the
// product's settings, the one-time record and the last sign-in.
#include <utility>

#include "credentialprovider/core/core_impl.h"
#include "credentialprovider/platform/platform.h"
#include "foundation/secure/wiping_containers.h"
#include "productdata/accounts/accounts.h"
#include "productdata/keys/usb_location_list.h"
#include "productdata/signin/last_signin.h"

namespace CredentialProvider {

namespace {

using Quorvel::Setting::V2::CKeyData;
using Quorvel::Setting::V2::CKeySignInData;
using SettingsRecord = Quorvel::Setting::V3::CData;

// setting.dat as it is now, or none when it cannot be read.
std::unique_ptr<SettingsRecord> LoadFresh(Quorvel::Setting::CManager& manager) {
  auto fresh = std::make_unique<SettingsRecord>();
  const int migrate = 1;
  if (manager.Load(*fresh, &migrate) != 1) return nullptr;
  return fresh;
}

// Sets the field to the wanted value only where the caller changed it.
bool ApplyChange(std::int32_t started, std::int32_t wanted, std::int32_t& field) {
  if (wanted == started || field == wanted) return false;
  field = wanted;
  return true;
}

// Whether the entry's stored password is the text; compared inside the buffer, never as a copy.
bool StoredPasswordEquals(const Secure::CPasswordBufferImpl<>& stored, const Secure::STL::WString& text) {
  return stored.IsEqual(std::u16string_view(text.data(), text.size()));
}

}  // namespace

void CCoreImpl::GetSignInData(SignInData& out) {
  Framework::CScopeLock lock(m_settingsLock);
  out = m_settings->signIn;
}

int CCoreImpl::SetSignInData(const SignInData& started, const SignInData& wanted) {
  try {
    Framework::CScopeLock lock(m_settingsLock);
    std::unique_ptr<SettingsRecord> fresh = LoadFresh(m_settingManager);
    if (!fresh) return 0;
    // Only what the caller changed: the file may hold newer values than the caller showed
    // (imported by the service meanwhile), and those must stay.
    bool changed = ApplyChange(started.keySignIn, wanted.keySignIn, fresh->signIn.keySignIn);
    changed = ApplyChange(started.option, wanted.option, fresh->signIn.option) || changed;
    changed = ApplyChange(started.allowOther, wanted.allowOther, fresh->signIn.allowOther) || changed;
    if (changed && m_settingManager.Save(*fresh) != 1) return 0;
    m_settings = std::move(fresh);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CCoreImpl::UpdateStoredPassword(const Account& account, std::int64_t index, const Secure::CPasswordBuffer& password,
                                    int onlyReplace) {
  try {
    Framework::CScopeLock lock(m_settingsLock);
    std::unique_ptr<SettingsRecord> fresh = LoadFresh(m_settingManager);
    if (!fresh || index < 0 || static_cast<std::uint64_t>(index) >= account.authData.size()) return 0;
    const Quorvel::SignIn::Account::CAuthData& auth = account.authData[static_cast<std::size_t>(index)];

    Secure::STL::WString typed;
    password.Get(typed);
    std::size_t position = 0;
    const CKeyData* match = nullptr;
    for (const CKeyData& entry : fresh->keyList) {
      const CKeySignInData& signIn = entry.signIn;
      if (signIn.accountType == account.type && signIn.sid == account.sid && signIn.domain == account.domain &&
          signIn.user == account.user && entry.keys.IsEqual(auth.keys) && signIn.signInMode == auth.kind &&
          signIn.signInMode == CKeySignInData::kKeyAloneSignsIn && signIn.enabled == 1 &&
          !StoredPasswordEquals(signIn.password, typed)) {
        match = &entry;
        break;
      }
      ++position;
    }
    if (match == nullptr) return 1;
    if (onlyReplace == 1 && !Quorvel::Setting::V2::HasStoredPassword(match->signIn.password)) return 1;

    CKeyData updated = *match;
    updated.signIn.password = password;
    if (!fresh->keyList.SetAt(position, updated) || m_settingManager.Save(*fresh) != 1) return 0;
    m_settings = std::move(fresh);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CCoreImpl::AuthorizeSettingsAccess(const std::string* password) {
  try {
    CUsbInfoDataLocationExList present;
    {
      Framework::CScopeLock lock(m_keyLock);
      present = CUsbInfoDataLocationExList(m_presentKeys);
    }
    Framework::CScopeLock lock(m_settingsLock);
    return m_authManager.Authenticate(*m_settings, present, password, nullptr);
  } catch (...) {
    return password != nullptr ? Quorvel::Auth::CManager::kRefusedWithPassword
                               : Quorvel::Auth::CManager::kRefusedWithoutPassword;
  }
}

int CCoreImpl::MatchRegisteredKeys(const CUsbInfoDataList& keys) {
  Framework::CScopeLock lock(m_keyLock);
  int anyInserted = 0;
  return m_keyMatcher.MatchKeys(keys, m_insertedKeys, m_presentKeys, anyInserted);
}

void CCoreImpl::TakeOneTimeData(OneTimeData& data) {
  data = m_oneTimeData;
  m_oneTimeData.Clear();
}

int CCoreImpl::SaveOneTimeData(const OneTimeData& data) { return m_oneTimeManager.Write(data); }

int CCoreImpl::DeleteOneTimeData() { return m_oneTimeManager.Delete(); }

void CCoreImpl::RecordLastSignIn(const Account& account, std::int64_t index) {
  try {
    if (index < 0 || static_cast<std::uint64_t>(index) >= account.authData.size()) return;
    Quorvel::LastSignIn::CRecord record;
    record.keys = account.authData[static_cast<std::size_t>(index)].keys;
    if (account.type == Account::kLocalAccount) {
      record.account = account.sid;
    } else if (account.type == Account::kDomainAccount) {
      if (Accounts::LookupSidByName(account.domain + "\\" + account.user, record.account, nullptr,
                                    *Platform().accounts) != 1) {
        return;
      }
    } else {
      return;
    }
    Quorvel::LastSignIn::Write(m_machineRecord, record);
  } catch (...) {
  }
}

int CCoreImpl::DeleteLastSignIn() { return Quorvel::LastSignIn::Delete(); }

}  // namespace CredentialProvider
