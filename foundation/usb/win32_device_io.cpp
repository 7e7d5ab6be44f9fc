// The USB walk's door on Windows: SetupDi for the interface and device lists, CM_* for the
// device tree, CreateFileA and DeviceIoControl for the requests.
#include <windows.h>
// windows.h first: the setup and configuration-manager headers build on it.
#include <cfgmgr32.h>
#include <setupapi.h>

#include <memory>
#include <vector>

#include "foundation/usb/device_io.h"

namespace USB {
namespace {

// {3ABF6F2D-71C4-462A-8A92-1E6861E6AF27}
constexpr GUID kHostControllerInterface = {0x3abf6f2d, 0x71c4, 0x462a, {0x8a, 0x92, 0x1e, 0x68, 0x61, 0xe6, 0xaf, 0x27}};

struct DeviceInfoSetCloser {
  void operator()(void* set) const { SetupDiDestroyDeviceInfoList(static_cast<HDEVINFO>(set)); }
};
using UniqueDeviceInfoSet = std::unique_ptr<void, DeviceInfoSetCloser>;

UniqueDeviceInfoSet OpenSet(const GUID* guid, DWORD flags) {
  HDEVINFO set = SetupDiGetClassDevsA(guid, nullptr, nullptr, flags);
  if (set == INVALID_HANDLE_VALUE) {
    return nullptr;
  }
  return UniqueDeviceInfoSet(set);
}

class CWin32DeviceIo final : public IDeviceIo {
 public:
  Handle Open(const std::string& path) override {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) {
      return kNoHandle;
    }
    return reinterpret_cast<Handle>(h);
  }

  void Close(Handle handle) override { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

  bool IoControl(Handle handle, std::uint32_t code, void* buffer, std::uint32_t inSize, std::uint32_t outSize,
                 std::uint32_t* returned) override {
    DWORD bytes = 0;
    const BOOL ok = DeviceIoControl(reinterpret_cast<HANDLE>(handle), code, inSize ? buffer : nullptr, inSize, buffer,
                                    outSize, &bytes, nullptr);
    *returned = bytes;
    return ok != FALSE;
  }

  std::vector<std::string> HostControllerInterfacePaths() override {
    std::vector<std::string> paths;
    UniqueDeviceInfoSet set = OpenSet(&kHostControllerInterface, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    if (!set) {
      return paths;
    }
    for (DWORD index = 0;; ++index) {
      SP_DEVICE_INTERFACE_DATA data = {};
      data.cbSize = sizeof data;
      if (!SetupDiEnumDeviceInterfaces(set.get(), nullptr, &kHostControllerInterface, index, &data)) {
        break;
      }
      DWORD size = 0;
      SetupDiGetDeviceInterfaceDetailA(set.get(), &data, nullptr, 0, &size, nullptr);
      if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
        continue;
      }
      std::vector<std::uint8_t> buffer(size, 0);
      auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
      detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
      if (!SetupDiGetDeviceInterfaceDetailA(set.get(), &data, detail, size, nullptr, nullptr)) {
        continue;
      }
      const std::size_t offset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
      paths.emplace_back(detail->DevicePath, strnlen(detail->DevicePath, size - offset));
    }
    return paths;
  }

  std::vector<DevNode> PresentDeviceNodes() override {
    std::vector<DevNode> nodes;
    UniqueDeviceInfoSet set = OpenSet(nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (!set) {
      return nodes;
    }
    for (DWORD index = 0;; ++index) {
      SP_DEVINFO_DATA data = {};
      data.cbSize = sizeof data;
      if (!SetupDiEnumDeviceInfo(set.get(), index, &data)) {
        break;
      }
      nodes.push_back(data.DevInst);
    }
    return nodes;
  }

  bool LocateRoot(DevNode* root) override {
    DEVINST node = 0;
    if (CM_Locate_DevNodeA(&node, nullptr, CM_LOCATE_DEVNODE_NORMAL) != CR_SUCCESS) {
      return false;
    }
    *root = node;
    return true;
  }

  bool GetChild(DevNode node, DevNode* child) override { return Step(CM_Get_Child, node, child); }
  bool GetSibling(DevNode node, DevNode* sibling) override { return Step(CM_Get_Sibling, node, sibling); }
  bool GetParent(DevNode node, DevNode* parent) override { return Step(CM_Get_Parent, node, parent); }

  bool GetRegistryProperty(DevNode node, std::uint32_t property, char* buffer, std::uint32_t size) override {
    ULONG length = size;
    return CM_Get_DevNode_Registry_PropertyA(node, property, nullptr, buffer, &length, 0) == CR_SUCCESS;
  }

  bool GetDeviceId(DevNode node, char* buffer, std::uint32_t size) override {
    return CM_Get_Device_IDA(node, buffer, size, 0) == CR_SUCCESS;
  }

 private:
  static bool Step(CONFIGRET(WINAPI* step)(PDEVINST, DEVINST, ULONG), DevNode node, DevNode* next) {
    DEVINST result = 0;
    if (step(&result, node, 0) != CR_SUCCESS) {
      return false;
    }
    *next = result;
    return true;
  }
};

}  // namespace

IDeviceIo& DefaultDeviceIo() {
  static CWin32DeviceIo io;
  return io;
}

}  // namespace USB
