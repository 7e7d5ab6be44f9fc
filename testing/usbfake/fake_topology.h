// A USB topology described as a table: host controllers, hubs with their ports, and the devices
// on them, with everything the walk can ask about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace UsbFake {

struct StringDescriptor {
  std::uint8_t index = 0;
  std::uint16_t language = 0x0409;
  std::u16string text;
};

// A reply given as it stands, for descriptors a device gets wrong: the descriptor bytes after
// the 12-byte request header, and optionally a byte count other than 12 + their size.
struct RawStringReply {
  std::uint8_t index = 0;
  std::uint16_t language = 0;
  std::vector<std::uint8_t> descriptor;
  std::optional<std::uint32_t> returned;
};

struct Device {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t bcdUsb = 0x0200;
  std::uint8_t manufacturerIndex = 0;
  std::uint8_t productIndex = 0;
  std::uint8_t serialNumberIndex = 0;
  // The newer request's speed code; the older request reports lowSpeed instead.
  std::uint8_t speed = 1;
  bool lowSpeed = false;
  std::uint32_t connectionStatus = 1;
  std::vector<std::uint16_t> languages = {0x0409};
  bool languageRequestFails = false;
  std::vector<StringDescriptor> strings;
  std::vector<RawStringReply> rawStrings;
  // Device-tree side; an empty driver key leaves the device out of the tree.
  std::string driverKey;
  std::string instanceId;
  std::string location;
  std::string service = "USBSTOR";
  std::string description = "USB Mass Storage Device";
};

struct Port {
  std::uint32_t number = 0;
  std::optional<Device> device;
  // A downstream hub on this port, by name; empty for none.
  std::string hub;
};

struct Hub {
  std::string name;
  std::uint8_t portCount = 0;
  std::vector<Port> ports;
  std::string driverKey;
  std::string instanceId;
  std::string service = "USBHUB3";
  std::string description = "USB Root Hub";
};

struct Controller {
  // Reachable as \\.\HCD<n> when set, and by this interface path when not empty.
  std::optional<int> hcdNumber;
  std::string interfacePath;
  std::string driverKey;
  std::string rootHub;
  std::string service = "USBXHCI";
  std::string description = "USB xHCI Compliant Host Controller";
};

struct Topology {
  std::vector<Controller> controllers;
  std::vector<Hub> hubs;
  // Hubs that know only the older connection-information request.
  bool connectionInformationExFails = false;
};

}  // namespace UsbFake
