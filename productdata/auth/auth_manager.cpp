#include "productdata/auth/auth_manager.h"

namespace Quorvel::Auth {

int CManager::Authenticate(const Setting::V2::CData& settings, const CUsbInfoDataLocationExList& present,
                           const std::string* password, int* passwordOnly) const {
  if (passwordOnly != nullptr) {
    *passwordOnly = 0;
  }
  const Setting::V2::CPasswordData& lock = settings.password;
  const bool enabled = lock.enabled == 1;
  const bool passwordOk = password != nullptr && enabled && lock.Check(*password) == 1;
  const bool keyOk = IsRegisteredKeyPresent(settings, present) == 1;

  bool granted = false;
  if (!enabled) {
    granted = keyOk;
  } else if (lock.mode == Setting::V2::CPasswordData::kKeyOrPassword) {
    granted = passwordOk || keyOk;
    if (passwordOk && !keyOk && passwordOnly != nullptr) {
      *passwordOnly = 1;
    }
  } else if (lock.mode == Setting::V2::CPasswordData::kKeyAndPassword) {
    granted = passwordOk && keyOk;
  }
  if (granted) {
    return kGranted;
  }
  return password != nullptr ? kRefusedWithPassword : kRefusedWithoutPassword;
}

int CManager::IsRegisteredKeyPresent(const Setting::V2::CData& settings,
                                     const CUsbInfoDataLocationExList& present) const {
  for (const Setting::V2::CKeyData& entry : settings.keyList) {
    // An entry without identities would match any set of devices, none at all included.
    if (entry.kind != Setting::V2::CKeyData::kInUse || entry.keys.IsEmpty()) {
      continue;
    }
    if (MatchUsbInfoLists(present, entry.keys)) {
      return 1;
    }
  }
  return 0;
}

}  // namespace Quorvel::Auth
