#include "productdata/keys/usb_info_data_list.h"

#include "productdata/keys/one_to_one.h"

bool CUsbInfoDataList::IsEqual(const CUsbInfoDataList& other) const {
  if (GetCount() != other.GetCount()) {
    return false;
  }
  return Quorvel::Keys::PairOneToOne(*this, other, false, [](const CUsbInfoData&) {});
}

bool CUsbInfoDataList::Contains(const CUsbInfoDataList& other) const {
  if (GetCount() < other.GetCount()) {
    return false;
  }
  return Quorvel::Keys::PairOneToOne(*this, other, false, [](const CUsbInfoData&) {});
}
