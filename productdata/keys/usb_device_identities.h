// The devices that the USB walk found, as key identities: vendor id, product id and serial of
// each, in list order.
#pragma once

#include <vector>

#include "foundation/usb/enumerator_data.h"
#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel::USB {

// `out` is emptied first.
void ToUsbInfoList(const std::vector<::USB::CEnumeratorData>& devices, CUsbInfoDataList& out);

// The present devices of an enumerator thread (anything with GetDeviceList, the product's
// CEnumeratorUIThread among them) as key identities.
template <class EnumeratorThread>
void GetUsbInfoList(EnumeratorThread& thread, CUsbInfoDataList& out) {
  ToUsbInfoList(thread.GetDeviceList(), out);
}

}  // namespace Quorvel::USB
