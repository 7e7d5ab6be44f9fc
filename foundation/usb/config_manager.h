// Device-node lookups in the configuration manager's tree: properties, instance ids, and the
// device node that belongs to a driver key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/usb/device_io.h"

namespace USB {

// Both read into a zeroed 200-byte buffer and take the text up to its first zero byte, or the
// whole buffer when the system filled it without one. False for node 0 or any error.
bool GetDevNodeRegistryProperty(IDeviceIo& io, DevNode node, std::uint32_t property, std::string& text);
bool GetDevNodeDeviceId(IDeviceIo& io, DevNode node, std::string& text);

// The first node, in pre-order from the root, whose driver key equals the name without regard
// to case; 0 when there is none.
DevNode FindDevNodeByProperty(IDeviceIo& io, std::string_view driverKeyName);

// The ids and serial of an instance id of the form USB\VID_<hex>&PID_<hex>\<serial>, read like
// the scan pattern "USB\VID_%x&PID_%x\%s" but never past the id's own bytes. Answers 0 for node
// 0, else 1. The ids are set only when the whole pattern matched; the serial is what the last
// item matched (empty when it did not), emptied when it holds '&' (an id the system made up for
// a device without a serial). The location is the location-information property when readable.
int ParseUsbInstanceId(IDeviceIo& io, DevNode node, std::uint16_t& vendorId, std::uint16_t& productId,
                       std::string& serial, std::string& location);

// The scan on its own, for an id already read. Answers how many of the three items matched.
int ScanUsbInstanceId(std::string_view id, std::uint16_t& vendorId, std::uint16_t& productId, std::string& serial);

}  // namespace USB
