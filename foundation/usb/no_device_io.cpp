// Off Windows there is no USB stack to ask: every walk finds nothing.
#include "foundation/usb/device_io.h"

namespace USB {
namespace {

class CNoDeviceIo final : public IDeviceIo {
 public:
  Handle Open(const std::string&) override { return kNoHandle; }
  void Close(Handle) override {}
  bool IoControl(Handle, std::uint32_t, void*, std::uint32_t, std::uint32_t, std::uint32_t*) override { return false; }
  std::vector<std::string> HostControllerInterfacePaths() override { return {}; }
  std::vector<DevNode> PresentDeviceNodes() override { return {}; }
  bool LocateRoot(DevNode*) override { return false; }
  bool GetChild(DevNode, DevNode*) override { return false; }
  bool GetSibling(DevNode, DevNode*) override { return false; }
  bool GetParent(DevNode, DevNode*) override { return false; }
  bool GetRegistryProperty(DevNode, std::uint32_t, char*, std::uint32_t) override { return false; }
  bool GetDeviceId(DevNode, char*, std::uint32_t) override { return false; }
};

}  // namespace

IDeviceIo& DefaultDeviceIo() {
  static CNoDeviceIo io;
  return io;
}

}  // namespace USB
