// One device that a walk found.
#pragma once

#include <cstdint>
#include <string>

namespace USB {

class CEnumeratorData {
 public:
  CEnumeratorData() = default;
  CEnumeratorData(const CEnumeratorData&) = default;
  CEnumeratorData& operator=(const CEnumeratorData&) = default;
  CEnumeratorData(CEnumeratorData&&) = default;
  CEnumeratorData& operator=(CEnumeratorData&&) = default;
  virtual ~CEnumeratorData() = default;

  // All seven fields, the strings byte for byte. A serial that changed only in letter case is a
  // different record; key identities compare differently.
  bool operator==(const CEnumeratorData& other) const {
    return vendorId == other.vendorId && productId == other.productId && manufacturer == other.manufacturer &&
           product == other.product && serial == other.serial && usbRelease == other.usbRelease && speed == other.speed;
  }
  bool operator!=(const CEnumeratorData& other) const { return !(*this == other); }

  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  // Code-page-932 text.
  std::string manufacturer;
  std::string product;
  std::string serial;
  std::uint16_t usbRelease = 0;
  std::int32_t speed = 0;
};

// Which fields a walk fills.
enum DataFlag : std::uint32_t {
  kDataVendorId = 0x01,
  kDataProductId = 0x02,
  kDataManufacturer = 0x04,
  kDataProduct = 0x08,
  kDataSerial = 0x10,
  kDataUsbRelease = 0x20,
  kDataSpeed = 0x40,
};

// How host controllers are found.
enum WalkFlag : std::uint32_t {
  kWalkHcdNames = 0x1,
  kWalkHostControllerInterfaces = 0x2,
  kWalkDeviceTree = 0x4,
};

}  // namespace USB
