#include "productdata/keys/usb_location_list.h"

#include "productdata/keys/one_to_one.h"

CUsbInfoDataLocationExList::CUsbInfoDataLocationExList(const CUsbInfoDataList& identities) {
  for (const CUsbInfoData& identity : identities) {
    AddTail(CUsbInfoDataLocationEx(identity));
  }
}

bool MatchUsbInfoLists(const CUsbInfoDataLocationExList& present, const CUsbInfoDataList& wanted,
                       CUsbInfoDataList* matched) {
  if (matched == nullptr) {
    return Quorvel::Keys::PairOneToOne(present, wanted, false, [](const CUsbInfoData&) {});
  }
  matched->RemoveAll();
  return Quorvel::Keys::PairOneToOne(present, wanted, true, [matched](const CUsbInfoData& device) {
    // Only the identity travels on; the location stays with the present list.
    matched->AddTail(CUsbInfoData(device.GetVendorId(), device.GetProductId(), device.GetSerial()));
  });
}
