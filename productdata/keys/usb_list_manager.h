// The comparisons that key registration runs between two identity lists, in one place.
#pragma once

#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel {

class CUsbListManager {
 public:
  virtual ~CUsbListManager() = default;

  bool IsEqual(const CUsbInfoDataList& a, const CUsbInfoDataList& b) const { return a.IsEqual(b); }
  bool Contains(const CUsbInfoDataList& container, const CUsbInfoDataList& part) const {
    return container.Contains(part);
  }
  // Two identity lists conflict when they are equal or either is a part of the other; such
  // lists cannot both be registered as keys.
  bool Conflicts(const CUsbInfoDataList& existing, const CUsbInfoDataList& candidate) const {
    return existing.IsEqual(candidate) || existing.Contains(candidate) || candidate.Contains(existing);
  }
};

}  // namespace Quorvel
