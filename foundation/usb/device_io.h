// The narrow door through which the USB walk reaches the system: device paths, I/O control
// requests, the host-controller interface list and the configuration manager's device tree.
// The product uses the Win32 implementation; tests hand in a fake topology.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace USB {

// A configuration-manager device-instance handle; 0 means none.
using DevNode = std::uint32_t;

// Registry properties of a device node that the walk reads.
enum DevNodeProperty : std::uint32_t {
  kPropertyDeviceDescription = 1,
  kPropertyService = 5,
  kPropertyDriverKey = 10,
  kPropertyLocationInformation = 14,
};

class IDeviceIo {
 public:
  using Handle = std::uintptr_t;
  static constexpr Handle kNoHandle = 0;

  virtual ~IDeviceIo() = default;

  // Opens a device path for I/O control; kNoHandle when it cannot be opened.
  virtual Handle Open(const std::string& path) = 0;
  virtual void Close(Handle handle) = 0;
  // One synchronous request; input and output share the buffer, which holds at least
  // max(inSize, outSize) bytes. Answers the request's success and the bytes it returned.
  virtual bool IoControl(Handle handle, std::uint32_t code, void* buffer, std::uint32_t inSize,
                         std::uint32_t outSize, std::uint32_t* returned) = 0;

  // Device paths of the present host-controller interfaces, in the order the system lists them;
  // an interface whose path cannot be read is left out.
  virtual std::vector<std::string> HostControllerInterfacePaths() = 0;
  // Every present device node of every class, for the device-tree walk.
  virtual std::vector<DevNode> PresentDeviceNodes() = 0;

  virtual bool LocateRoot(DevNode* root) = 0;
  virtual bool GetChild(DevNode node, DevNode* child) = 0;
  virtual bool GetSibling(DevNode node, DevNode* sibling) = 0;
  virtual bool GetParent(DevNode node, DevNode* parent) = 0;
  // Fills at most size bytes; the text need not be terminated.
  virtual bool GetRegistryProperty(DevNode node, std::uint32_t property, char* buffer, std::uint32_t size) = 0;
  virtual bool GetDeviceId(DevNode node, char* buffer, std::uint32_t size) = 0;
};

// The Win32 implementation on Windows; elsewhere one that finds nothing.
IDeviceIo& DefaultDeviceIo();

}  // namespace USB
