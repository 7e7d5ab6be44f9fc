// Whether the registered keys of one sign-in entry are plugged in: the newly inserted devices
// are looked at first, then all present ones.
#pragma once

#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel::SignIn::Auth {

class CManager {
 public:
  virtual ~CManager() = default;

  // 1 when every registered key pairs one to one with an inserted device, else when every one
  // pairs with a present device; else 0. `anyInserted` is 1 when some registered key pairs with
  // an inserted device.
  int MatchKeys(const CUsbInfoDataList& registered, const CUsbInfoDataList& inserted, const CUsbInfoDataList& present,
                int& anyInserted) const;

  // True when at least one registered element paired; `all` is 1 only when `registered` is not
  // empty and every element paired.
  bool MatchKeyList(const CUsbInfoDataList& searched, const CUsbInfoDataList& registered, int& all) const;
};

}  // namespace Quorvel::SignIn::Auth
