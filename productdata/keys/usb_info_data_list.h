// A list of key identities in insertion order: the keys of a settings entry, of a sign-in record
// or the devices that are present.
#pragma once

#include "productdata/keys/typed_list.h"
#include "productdata/keys/usb_info_data.h"

class CUsbInfoDataList : public Quorvel::Keys::CTypedList<CUsbInfoData> {
 public:
  // Same count, and the elements pair one to one by identity equality; order does not matter.
  bool IsEqual(const CUsbInfoDataList& other) const;
  // Every element of other pairs with a distinct equal element of this list.
  bool Contains(const CUsbInfoDataList& other) const;
};
