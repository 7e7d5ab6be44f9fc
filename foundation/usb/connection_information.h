// The connection-information record of one hub port, as the newer request returns it (the older
// request's low-speed flag is already turned into a speed code).
#pragma once

#include <array>
#include <cstdint>

#include "foundation/usb/request_codes.h"

namespace USB {

class CConnectionInformation {
 public:
  std::array<std::uint8_t, Request::kConnectionInformationSize>& Bytes() { return m_bytes; }
  const std::array<std::uint8_t, Request::kConnectionInformationSize>& Bytes() const { return m_bytes; }

  std::uint16_t VendorId() const { return Word(Request::Connection::kVendorId); }
  std::uint16_t ProductId() const { return Word(Request::Connection::kProductId); }
  std::uint16_t BcdUsb() const { return Word(Request::Connection::kBcdUsb); }
  std::uint8_t ManufacturerIndex() const { return m_bytes[Request::Connection::kManufacturerIndex]; }
  std::uint8_t ProductIndex() const { return m_bytes[Request::Connection::kProductIndex]; }
  std::uint8_t SerialNumberIndex() const { return m_bytes[Request::Connection::kSerialNumberIndex]; }
  std::uint8_t Speed() const { return m_bytes[Request::Connection::kSpeed]; }
  bool DeviceIsHub() const { return m_bytes[Request::Connection::kDeviceIsHub] != 0; }
  std::uint32_t ConnectionStatus() const {
    const auto* p = &m_bytes[Request::Connection::kConnectionStatus];
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }

 private:
  std::uint16_t Word(std::uint32_t offset) const {
    return static_cast<std::uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8);
  }

  std::array<std::uint8_t, Request::kConnectionInformationSize> m_bytes{};
};

}  // namespace USB
