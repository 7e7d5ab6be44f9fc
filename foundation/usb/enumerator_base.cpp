#include "foundation/usb/enumerator_base.h"

#include <algorithm>
#include <string_view>

#include "foundation/text/cp932.h"
#include "foundation/usb/config_manager.h"

namespace USB {
namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Counts a level of recursion for as long as it lives.
class CDepth {
 public:
  explicit CDepth(int& depth) : m_depth(depth) { ++m_depth; }
  ~CDepth() { --m_depth; }
  CDepth(const CDepth&) = delete;
  CDepth& operator=(const CDepth&) = delete;

 private:
  int& m_depth;
};

// Code-page-932 spellings of the descriptions that Japanese Windows gives these nodes.
constexpr std::string_view kHostJa = "\x83\x7A\x83\x58\x83\x67";                               // ホスト
constexpr std::string_view kRootHubSpacedJa = "\x83\x8B\x81\x5B\x83\x67\x20\x83\x6E\x83\x75";  // ルート ハブ
constexpr std::string_view kRootHubJa = "\x83\x8B\x81\x5B\x83\x67\x83\x6E\x83\x75";            // ルートハブ
constexpr std::string_view kGenericHubJa = "\x94\xC4\x97\x70\x20USB\x20\x83\x6E\x83\x75";      // 汎用 USB ハブ

}  // namespace

void CEnumeratorBase::Enumerate() {
  m_hostControllers.clear();
  if (m_walkFlags & kWalkHcdNames) EnumerateHcdNames();
  if (m_walkFlags & kWalkHostControllerInterfaces) EnumerateHostControllerInterfaces();
  if (m_walkFlags & kWalkDeviceTree) EnumerateDeviceTree();
}

void CEnumeratorBase::EnumerateHcdNames() {
  for (int n = 0; n <= 9; ++n) {
    OnHostControllerPath("\\\\.\\HCD" + std::to_string(n));
  }
}

void CEnumeratorBase::EnumerateHostControllerInterfaces() {
  for (const std::string& path : m_io.HostControllerInterfacePaths()) {
    OnHostControllerPath(path);
  }
}

void CEnumeratorBase::OnHostControllerPath(const std::string& path) {
  std::string driverKey;
  bool read = false;
  {
    CIoControl controller(m_io, path);
    if (controller.Open()) {
      read = controller.GetHcdDriverKeyName(driverKey);
    }
  }
  if (read && AddHostControllerIfNew(driverKey)) {
    OnHostController(path);
  }
}

bool CEnumeratorBase::AddHostControllerIfNew(const std::string& driverKeyName) {
  std::string upper = Text::UpperSingleBytes(driverKeyName);
  if (std::find(m_hostControllers.begin(), m_hostControllers.end(), upper) != m_hostControllers.end()) {
    return false;
  }
  m_hostControllers.push_back(std::move(upper));
  return true;
}

void CEnumeratorBase::OnHostController(const std::string& path) {
  std::string rootHub;
  bool read = false;
  {
    CIoControl controller(m_io, path);
    if (controller.Open()) {
      read = controller.GetRootHubName(rootHub);
    }
  }
  if (read) {
    OnRootHub(rootHub);
  }
}

void CEnumeratorBase::OnRootHub(const std::string& name) { EnumerateHub(name); }

void CEnumeratorBase::EnumerateHub(const std::string& name) {
  if (m_hubDepth >= kMaxHubDepth) {
    return;
  }
  CDepth depth(m_hubDepth);
  CIoControl hub(m_io, "\\\\.\\" + name);
  if (!hub.Open()) {
    return;
  }
  std::uint8_t portCount = 0;
  if (!hub.GetNodeInformation(portCount)) {
    return;
  }
  for (std::uint32_t port = 1; port <= portCount; ++port) {
    OnPort(hub, port);
  }
}

void CEnumeratorBase::OnPort(CIoControl& hub, std::uint32_t port) {
  CConnectionInformation info;
  if (!hub.GetNodeConnectionInformation(port, info)) {
    return;
  }
  if (info.DeviceIsHub()) {
    OnExternalHub(hub, port);
  } else {
    OnDevice(hub, port, info);
  }
}

void CEnumeratorBase::OnExternalHub(CIoControl& hub, std::uint32_t port) {
  std::string name;
  if (hub.GetNodeConnectionName(port, name)) {
    EnumerateHub(name);
  }
}

void CEnumeratorBase::OnDevice(CIoControl&, std::uint32_t, const CConnectionInformation&) {}

bool CEnumeratorBase::IsHostControllerNode(const std::string& service, const std::string& description) {
  const std::string upperService = Text::UpperSingleBytes(service);
  const std::string upperDescription = Text::UpperSingleBytes(description);
  if (upperService == "UHCD") {
    return true;
  }
  return Contains(upperDescription, "USB") && (Contains(upperDescription, kHostJa) || Contains(upperDescription, "HOST"));
}

bool CEnumeratorBase::IsHubNode(const std::string& service, const std::string& description) {
  const std::string upperService = Text::UpperSingleBytes(service);
  const std::string upperDescription = Text::UpperSingleBytes(description);
  return upperService == "USBHUB" || upperService == "IUSB3HUB" || Contains(upperDescription, kRootHubSpacedJa) ||
         Contains(upperDescription, kRootHubJa) || Contains(upperDescription, "ROOT HUB") ||
         Contains(upperDescription, kGenericHubJa);
}

void CEnumeratorBase::EnumerateDeviceTree() {
  for (const DevNode node : m_io.PresentDeviceNodes()) {
    DevNode child = 0;
    if (!m_io.GetChild(node, &child) || child == 0) {
      continue;
    }
    std::string service;
    std::string description;
    GetDevNodeRegistryProperty(m_io, node, kPropertyService, service);
    GetDevNodeRegistryProperty(m_io, node, kPropertyDeviceDescription, description);
    if (!IsHostControllerNode(service, description)) {
      continue;
    }
    std::string driverKey;
    if (GetDevNodeRegistryProperty(m_io, node, kPropertyDriverKey, driverKey) && AddHostControllerIfNew(driverKey)) {
      OnDeviceTreeHostController(node);
    }
  }
}

void CEnumeratorBase::OnDeviceTreeHostController(DevNode node) {
  DevNode child = 0;
  if (m_io.GetChild(node, &child) && child != 0) {
    WalkDeviceTree(child);
  }
}

void CEnumeratorBase::WalkDeviceTree(DevNode node) {
  if (m_treeDepth >= kMaxHubDepth) {
    return;
  }
  CDepth depth(m_treeDepth);
  // Siblings in a loop rather than by recursion: a hub may carry many devices.
  while (node != 0) {
    std::string service;
    std::string description;
    GetDevNodeRegistryProperty(m_io, node, kPropertyService, service);
    GetDevNodeRegistryProperty(m_io, node, kPropertyDeviceDescription, description);
    if (IsHubNode(service, description)) {
      OnDeviceTreeHub(node);
      DevNode child = 0;
      if (m_io.GetChild(node, &child) && child != 0) {
        WalkDeviceTree(child);
      }
    } else {
      OnDeviceTreeDevice(node);
    }
    DevNode sibling = 0;
    if (!m_io.GetSibling(node, &sibling)) {
      break;
    }
    node = sibling;
  }
}

void CEnumeratorBase::OnDeviceTreeHub(DevNode) {}

void CEnumeratorBase::OnDeviceTreeDevice(DevNode) {}

}  // namespace USB
