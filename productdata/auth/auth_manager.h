// Whether the present keys and an optionally typed password satisfy the lock-password settings;
// the provider core asks before it opens the product's own settings dialogs.
#pragma once

#include <string>

#include "productdata/keys/usb_location_list.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::Auth {

class CManager {
 public:
  enum : int { kGranted = 0, kRefusedWithPassword = 1, kRefusedWithoutPassword = 2 };

  virtual ~CManager() = default;

  // `passwordOnly`, when given, becomes 1 only when the password alone granted access while no
  // registered key is present.
  int Authenticate(const Setting::V2::CData& settings, const CUsbInfoDataLocationExList& present,
                   const std::string* password, int* passwordOnly) const;

  // 1 when some entry in use has at least one identity and all its identities are present.
  int IsRegisteredKeyPresent(const Setting::V2::CData& settings, const CUsbInfoDataLocationExList& present) const;
};

}  // namespace Quorvel::Auth
