// Request codes and record layouts of the Windows USB stack, as the walk uses them. Offsets are
// byte offsets into packed records.
#pragma once

#include <cstdint>

namespace USB::Request {

constexpr std::uint32_t kGetHcdDriverKeyName = 0x220424;
constexpr std::uint32_t kGetRootHubName = 0x220408;
// Same code as the root-hub name: a controller answers the one, a hub the other.
constexpr std::uint32_t kGetNodeInformation = 0x220408;
constexpr std::uint32_t kGetNodeConnectionInformationEx = 0x220448;
constexpr std::uint32_t kGetNodeConnectionInformation = 0x22040C;
constexpr std::uint32_t kGetNodeConnectionName = 0x220414;
constexpr std::uint32_t kGetNodeConnectionDriverKeyName = 0x220420;
constexpr std::uint32_t kGetDescriptorFromNodeConnection = 0x220410;

// Name replies: [actual length:32][UTF-16 name]; the connection forms put the port first.
constexpr std::uint32_t kNameFirstCallSize = 6;
constexpr std::uint32_t kConnectionNameFirstCallSize = 10;
constexpr std::uint32_t kNameOffset = 4;
constexpr std::uint32_t kConnectionNameOffset = 8;

// Node information: [node type:32][hub descriptor ...]; bNumberOfPorts at byte 6.
constexpr std::uint32_t kNodeInformationSize = 76;
constexpr std::uint32_t kNodeInformationPortCount = 6;

// Connection information: 35-byte header and room for 30 pipe entries of 11 bytes.
constexpr std::uint32_t kConnectionInformationSize = 35 + 30 * 11;
namespace Connection {
constexpr std::uint32_t kPort = 0;
constexpr std::uint32_t kDeviceDescriptor = 4;
constexpr std::uint32_t kBcdUsb = 6;
constexpr std::uint32_t kVendorId = 12;
constexpr std::uint32_t kProductId = 14;
constexpr std::uint32_t kManufacturerIndex = 18;
constexpr std::uint32_t kProductIndex = 19;
constexpr std::uint32_t kSerialNumberIndex = 20;
// The speed code of the newer request; the low-speed flag of the older one.
constexpr std::uint32_t kSpeed = 23;
constexpr std::uint32_t kDeviceIsHub = 24;
constexpr std::uint32_t kConnectionStatus = 31;
constexpr std::uint32_t kStatusDeviceConnected = 1;
}  // namespace Connection

// Descriptor request: [port:32][bmRequest][bRequest][wValue:16][wIndex:16][wLength:16][descriptor].
constexpr std::uint32_t kDescriptorRequestHeader = 12;
constexpr std::uint32_t kDescriptorRequestSize = kDescriptorRequestHeader + 255;
constexpr std::uint32_t kDescriptorValue = 6;
constexpr std::uint32_t kDescriptorIndexField = 8;
constexpr std::uint32_t kDescriptorLengthField = 10;
constexpr std::uint16_t kStringDescriptorType = 3;

}  // namespace USB::Request
