#include "productdata/keys/usb_info_data.h"

#include "foundation/text/cp932.h"

bool CUsbInfoData::operator==(const CUsbInfoData& other) const {
  return m_vendorId == other.m_vendorId && m_productId == other.m_productId &&
         Text::EqualsIgnoreCase(m_serial, other.m_serial);
}
