// A key's identity: the vendor id, product id and serial-number string that the USB walk reads
// from a device.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class CUsbInfoData {
 public:
  CUsbInfoData() = default;
  CUsbInfoData(std::uint16_t vendorId, std::uint16_t productId, std::string serial)
      : m_vendorId(vendorId), m_productId(productId), m_serial(std::move(serial)) {}
  CUsbInfoData(const CUsbInfoData&) = default;
  CUsbInfoData& operator=(const CUsbInfoData&) = default;
  CUsbInfoData(CUsbInfoData&&) = default;
  CUsbInfoData& operator=(CUsbInfoData&&) = default;
  virtual ~CUsbInfoData() = default;

  std::uint16_t GetVendorId() const { return m_vendorId; }
  std::uint16_t GetProductId() const { return m_productId; }
  // Code-page-932 bytes.
  const std::string& GetSerial() const { return m_serial; }

  void SetVendorId(std::uint16_t id) { m_vendorId = id; }
  void SetProductId(std::uint16_t id) { m_productId = id; }
  void SetSerial(std::string serial) { m_serial = std::move(serial); }

  // Ids equal and serials equal without regard to the case of their single-byte letters.
  bool operator==(const CUsbInfoData& other) const;
  bool operator!=(const CUsbInfoData& other) const { return !(*this == other); }

 private:
  std::uint16_t m_vendorId = 0;
  std::uint16_t m_productId = 0;
  std::string m_serial;
};
