// The walk that turns every connected device into a record in the caller's vector.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/usb/enumerator_base.h"

namespace USB {

class CEnumerator : public CEnumeratorBase {
 public:
  // The vector is the caller's; it is emptied at the start of each walk.
  explicit CEnumerator(std::vector<CEnumeratorData>* devices, IDeviceIo& io = DefaultDeviceIo())
      : CEnumeratorBase(kWalkHcdNames | kWalkHostControllerInterfaces, io), m_devices(devices) {}

  void Enumerate() override;
  void OnDeviceTreeDevice(DevNode node) override;
  void OnDevice(CIoControl& hub, std::uint32_t port, const CConnectionInformation& info) override;
  virtual void AddData(const CEnumeratorData& record);

 protected:
  void SetDataFlags(std::uint32_t flags) { m_dataFlags = flags; }

 private:
  std::vector<CEnumeratorData>* m_devices;
  std::uint32_t m_dataFlags = 0;
};

}  // namespace USB

namespace Quorvel::USB {

// The walk the product runs: vendor id, product id and serial.
class CEnumerator : public ::USB::CEnumerator {
 public:
  explicit CEnumerator(std::vector<::USB::CEnumeratorData>* devices, ::USB::IDeviceIo& io = ::USB::DefaultDeviceIo())
      : ::USB::CEnumerator(devices, io) {
    SetDataFlags(::USB::kDataVendorId | ::USB::kDataProductId | ::USB::kDataSerial);
  }
};

}  // namespace Quorvel::USB
