#include "productdata/keys/usb_device_identities.h"

namespace Quorvel::USB {

void ToUsbInfoList(const std::vector<::USB::CEnumeratorData>& devices, CUsbInfoDataList& out) {
  out.RemoveAll();
  for (const ::USB::CEnumeratorData& device : devices) {
    out.AddTail(CUsbInfoData(device.vendorId, device.productId, device.serial));
  }
}

}  // namespace Quorvel::USB
