#include "productdata/keys/usb_info_data.h"

#include "productdata/keys/serial_compare.h"

bool CUsbInfoData::operator==(const CUsbInfoData& other) const {
  return m_vendorId == other.m_vendorId && m_productId == other.m_productId &&
         Quorvel::Keys::SerialEqualsIgnoreCase(m_serial, other.m_serial);
}
