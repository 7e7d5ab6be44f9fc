// Short ways to write the devices and hubs of a fake topology.
#pragma once

#include <cstdint>
#include <string>

#include "testing/usbfake/fake_topology.h"

namespace UsbFake {

// A storage key with a serial-number string (index 3) in US English, unless serial is empty,
// in which case the descriptor names no serial.
inline Device Key(std::uint16_t vendorId, std::uint16_t productId, const std::u16string& serial,
                  const std::string& driverKey = {}, const std::string& instanceId = {}) {
  Device d;
  d.vendorId = vendorId;
  d.productId = productId;
  d.driverKey = driverKey;
  d.instanceId = instanceId;
  if (!serial.empty()) {
    d.serialNumberIndex = 3;
    d.strings.push_back({3, 0x0409, serial});
  }
  return d;
}

inline Port DeviceOn(std::uint32_t port, Device device) {
  Port p;
  p.number = port;
  p.device = std::move(device);
  return p;
}

inline Port HubOn(std::uint32_t port, std::string hub) {
  Port p;
  p.number = port;
  p.hub = std::move(hub);
  return p;
}

inline Controller ControllerAt(std::optional<int> hcd, std::string interfacePath, std::string driverKey, std::string rootHub) {
  Controller c;
  c.hcdNumber = hcd;
  c.interfacePath = std::move(interfacePath);
  c.driverKey = std::move(driverKey);
  c.rootHub = std::move(rootHub);
  return c;
}

}  // namespace UsbFake
