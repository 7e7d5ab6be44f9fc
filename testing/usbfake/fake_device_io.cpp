#include "testing/usbfake/fake_device_io.h"

#include <algorithm>
#include <cstring>

#include "foundation/usb/request_codes.h"

namespace UsbFake {
namespace {

namespace R = USB::Request;
namespace C = USB::Request::Connection;

void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// [port:32 when withPort][actual length:32][UTF-16 name with its terminating zero]
std::vector<std::uint8_t> NameReply(const std::string& ascii, bool withPort, std::uint32_t port) {
  const std::size_t offset = withPort ? R::kConnectionNameOffset : R::kNameOffset;
  std::vector<std::uint8_t> reply(offset + 2 * (ascii.size() + 1), 0);
  if (withPort) PutU32(reply, 0, port);
  PutU32(reply, offset - 4, static_cast<std::uint32_t>(reply.size()));
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    PutU16(reply, offset + 2 * i, static_cast<unsigned char>(ascii[i]));
  }
  return reply;
}

std::vector<std::uint8_t> ConnectionReply(std::uint32_t port, const Port* p, bool older) {
  std::vector<std::uint8_t> reply(35, 0);
  PutU32(reply, C::kPort, port);
  if (p == nullptr) {
    return reply;  // no device connected: status 0
  }
  if (!p->hub.empty()) {
    reply[C::kDeviceDescriptor] = 18;
    reply[C::kDeviceDescriptor + 1] = 1;
    reply[C::kDeviceDescriptor + 4] = 9;  // hub class
    reply[C::kDeviceIsHub] = 1;
    PutU32(reply, C::kConnectionStatus, 1);
    return reply;
  }
  const Device& d = *p->device;
  reply[C::kDeviceDescriptor] = 18;
  reply[C::kDeviceDescriptor + 1] = 1;
  PutU16(reply, C::kBcdUsb, d.bcdUsb);
  reply[C::kDeviceDescriptor + 7] = 64;  // bMaxPacketSize0
  PutU16(reply, C::kVendorId, d.vendorId);
  PutU16(reply, C::kProductId, d.productId);
  PutU16(reply, 16, 0x0100);  // bcdDevice
  reply[C::kManufacturerIndex] = d.manufacturerIndex;
  reply[C::kProductIndex] = d.productIndex;
  reply[C::kSerialNumberIndex] = d.serialNumberIndex;
  reply[21] = 1;  // bNumConfigurations
  reply[22] = 1;  // current configuration
  reply[C::kSpeed] = older ? (d.lowSpeed ? 1 : 0) : d.speed;
  PutU16(reply, 25, 2);  // device address
  PutU32(reply, C::kConnectionStatus, d.connectionStatus);
  return reply;
}

std::vector<std::uint8_t> StringReply(const std::u16string& text) {
  std::vector<std::uint8_t> d(2 + 2 * text.size(), 0);
  d[0] = static_cast<std::uint8_t>(d.size());
  d[1] = 3;
  for (std::size_t i = 0; i < text.size(); ++i) PutU16(d, 2 + 2 * i, text[i]);
  return d;
}

constexpr std::uint32_t kSubReturned = 0x80000000u;  // marks a stored returned-count override

}  // namespace

CFakeDeviceIo::CFakeDeviceIo(Topology topology) : m_topology(std::move(topology)) {
  for (std::size_t i = 0; i < m_topology.controllers.size(); ++i) {
    const Controller& c = m_topology.controllers[i];
    if (c.hcdNumber) m_paths["\\\\.\\HCD" + std::to_string(*c.hcdNumber)] = Target{false, i, "HCD"};
    if (!c.interfacePath.empty()) m_paths[c.interfacePath] = Target{false, i, c.interfacePath};
  }
  for (std::size_t i = 0; i < m_topology.hubs.size(); ++i) {
    m_paths["\\\\.\\" + m_topology.hubs[i].name] = Target{true, i, m_topology.hubs[i].name};
  }
  for (auto& [path, target] : m_paths) target.path = path;
  BuildReplies();
  BuildTree();
}

void CFakeDeviceIo::BuildReplies() {
  for (std::size_t i = 0; i < m_topology.controllers.size(); ++i) {
    const Controller& c = m_topology.controllers[i];
    const std::size_t id = TargetId(Target{false, i, {}});
    if (!c.driverKey.empty()) m_replies[{id, R::kGetHcdDriverKeyName, 0, 0}] = NameReply(c.driverKey, false, 0);
    if (!c.rootHub.empty()) m_replies[{id, R::kGetRootHubName, 0, 0}] = NameReply(c.rootHub, false, 0);
  }
  for (std::size_t h = 0; h < m_topology.hubs.size(); ++h) {
    const Hub& hub = m_topology.hubs[h];
    const std::size_t id = TargetId(Target{true, h, {}});
    std::vector<std::uint8_t> node(R::kNodeInformationSize, 0);
    node[4] = 9;     // bDescriptorLength
    node[5] = 0x29;  // hub descriptor
    node[R::kNodeInformationPortCount] = hub.portCount;
    m_replies[{id, R::kGetNodeInformation, 0, 0}] = node;
    for (std::uint32_t port = 1; port <= hub.portCount; ++port) {
      const auto it = std::find_if(hub.ports.begin(), hub.ports.end(), [port](const Port& p) { return p.number == port; });
      const Port* p = (it == hub.ports.end() || (!it->device && it->hub.empty())) ? nullptr : &*it;
      if (!m_topology.connectionInformationExFails) {
        m_replies[{id, R::kGetNodeConnectionInformationEx, port, 0}] = ConnectionReply(port, p, false);
      }
      m_replies[{id, R::kGetNodeConnectionInformation, port, 0}] = ConnectionReply(port, p, true);
      if (p == nullptr) continue;
      if (!p->hub.empty()) {
        m_replies[{id, R::kGetNodeConnectionName, port, 0}] = NameReply(p->hub, true, port);
        continue;
      }
      const Device& d = *p->device;
      if (!d.driverKey.empty()) {
        m_replies[{id, R::kGetNodeConnectionDriverKeyName, port, 0}] = NameReply(d.driverKey, true, port);
      }
      if (!d.languageRequestFails) {
        std::vector<std::uint8_t> langs(2 + 2 * d.languages.size(), 0);
        langs[0] = static_cast<std::uint8_t>(langs.size());
        langs[1] = 3;
        for (std::size_t k = 0; k < d.languages.size(); ++k) PutU16(langs, 2 + 2 * k, d.languages[k]);
        m_replies[{id, R::kGetDescriptorFromNodeConnection, port, 0}] = langs;
      }
      for (const StringDescriptor& s : d.strings) {
        m_replies[{id, R::kGetDescriptorFromNodeConnection, port, (std::uint32_t{s.index} << 16) | s.language}] =
            StringReply(s.text);
      }
      for (const RawStringReply& raw : d.rawStrings) {
        const std::uint32_t sub = (std::uint32_t{raw.index} << 16) | raw.language;
        m_replies[{id, R::kGetDescriptorFromNodeConnection, port, sub}] = raw.descriptor;
        if (raw.returned) {
          std::vector<std::uint8_t> count(4, 0);
          PutU32(count, 0, *raw.returned);
          m_replies[{id, R::kGetDescriptorFromNodeConnection, port, sub | kSubReturned}] = count;
        }
      }
    }
  }
}

USB::DevNode CFakeDeviceIo::AddNode(USB::DevNode parent, std::map<std::uint32_t, std::string> properties,
                                    std::string deviceId) {
  const USB::DevNode id = m_nextNode++;
  m_nodes[id] = Node{parent, {}, std::move(properties), std::move(deviceId)};
  if (parent != 0) m_nodes[parent].children.push_back(id);
  return id;
}

void CFakeDeviceIo::AddHubNode(USB::DevNode parent, std::size_t hubIndex, std::vector<bool>& visited) {
  if (visited[hubIndex]) return;
  visited[hubIndex] = true;
  const Hub& hub = m_topology.hubs[hubIndex];
  const USB::DevNode node = AddNode(parent, {{10, hub.driverKey}, {5, hub.service}, {1, hub.description}}, hub.instanceId);
  std::vector<Port> ports = hub.ports;
  std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) { return a.number < b.number; });
  for (const Port& p : ports) {
    if (!p.hub.empty()) {
      for (std::size_t k = 0; k < m_topology.hubs.size(); ++k) {
        if (m_topology.hubs[k].name == p.hub) AddHubNode(node, k, visited);
      }
    } else if (p.device && !p.device->driverKey.empty()) {
      const Device& d = *p.device;
      AddNode(node, {{10, d.driverKey}, {5, d.service}, {1, d.description}, {14, d.location}}, d.instanceId);
    }
  }
}

void CFakeDeviceIo::BuildTree() {
  const USB::DevNode root = AddNode(0, {}, "HTREE\\ROOT\\0");
  AddNode(root, {{5, "ACPI"}, {1, "ACPI x64-based PC"}, {10, "{4d36e966-e325-11ce-bfc1-08002be10318}\\0000"}}, "ACPI_HAL\\PNP0C08\\0");
  std::vector<bool> visited(m_topology.hubs.size(), false);
  for (const Controller& c : m_topology.controllers) {
    const USB::DevNode node = AddNode(root, {{10, c.driverKey}, {5, c.service}, {1, c.description}}, "PCI\\VEN_8086&DEV_A36D\\3&11583659&0&A0");
    for (std::size_t k = 0; k < m_topology.hubs.size(); ++k) {
      if (m_topology.hubs[k].name == c.rootHub) AddHubNode(node, k, visited);
    }
  }
}

USB::IDeviceIo::Handle CFakeDeviceIo::Open(const std::string& path) {
  const auto it = m_paths.find(path);
  if (it == m_paths.end()) return kNoHandle;
  if (it->second.isHub) ++m_hubOpens[m_topology.hubs[it->second.index].name];
  const Handle h = m_nextHandle++;
  m_open[h] = it->second;
  return h;
}

void CFakeDeviceIo::Close(Handle handle) {
  if (m_open.erase(handle) == 0) Violation("close of a handle that is not open");
}

int CFakeDeviceIo::HubOpens(const std::string& name) const {
  const auto it = m_hubOpens.find(name);
  return it == m_hubOpens.end() ? 0 : it->second;
}

std::uint64_t CFakeDeviceIo::RequestCount(std::uint32_t code) const {
  const auto it = m_requestsByCode.find(code);
  return it == m_requestsByCode.end() ? 0 : it->second;
}

void CFakeDeviceIo::ResetCounters() {
  m_requests = 0;
  m_requestsByCode.clear();
  m_hubOpens.clear();
}

bool CFakeDeviceIo::IoControl(Handle handle, std::uint32_t code, void* buffer, std::uint32_t inSize,
                              std::uint32_t outSize, std::uint32_t* returned) {
  ++m_requests;
  ++m_requestsByCode[code];
  *returned = 0;
  const auto it = m_open.find(handle);
  if (it == m_open.end()) {
    Violation("request on a handle that is not open");
    return false;
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::uint32_t count = 0;
  bool ok = Answer(it->second, code, bytes, inSize, outSize, count);
  if (m_override) m_override(it->second.path, code, bytes, outSize, ok, count);
  *returned = ok ? count : 0;
  return ok;
}

bool CFakeDeviceIo::Answer(const Target& t, std::uint32_t code, std::uint8_t* buffer, std::uint32_t inSize,
                           std::uint32_t outSize, std::uint32_t& returned) {
  const std::size_t id = TargetId(t);
  auto copy = [&](const std::vector<std::uint8_t>& reply) {
    const std::uint32_t n = std::min<std::uint32_t>(outSize, static_cast<std::uint32_t>(reply.size()));
    if (n != 0) std::memcpy(buffer, reply.data(), n);
    returned = n;
    return true;
  };
  // A name request: the first call's size is fixed, a second one uses the length the first reported.
  auto name = [&](std::uint32_t port, std::uint32_t firstSize, bool noInput) {
    const auto r = m_replies.find({id, code, port, 0});
    if (r == m_replies.end()) return false;
    const auto actual = static_cast<std::uint32_t>(r->second.size());
    if ((outSize != firstSize && outSize != actual) || inSize != (noInput ? 0 : outSize)) {
      Violation("name request 0x" + std::to_string(code) + " with sizes " + std::to_string(inSize) + "/" + std::to_string(outSize));
      return false;
    }
    return copy(r->second);
  };

  if (!t.isHub) {
    if (code == R::kGetHcdDriverKeyName) return name(0, R::kNameFirstCallSize, false);
    if (code == R::kGetRootHubName) return name(0, R::kNameFirstCallSize, true);
    return false;
  }
  switch (code) {
    case R::kGetNodeInformation: {
      if (inSize != R::kNodeInformationSize || outSize != R::kNodeInformationSize) {
        Violation("node information with sizes " + std::to_string(inSize) + "/" + std::to_string(outSize));
        return false;
      }
      return copy(m_replies.at({id, code, 0, 0}));
    }
    case R::kGetNodeConnectionInformationEx:
    case R::kGetNodeConnectionInformation: {
      if (inSize != R::kConnectionInformationSize || outSize != R::kConnectionInformationSize) {
        Violation("connection information with sizes " + std::to_string(inSize) + "/" + std::to_string(outSize));
        return false;
      }
      const auto r = m_replies.find({id, code, GetU32(buffer), 0});
      return r != m_replies.end() && copy(r->second);
    }
    case R::kGetNodeConnectionName:
    case R::kGetNodeConnectionDriverKeyName:
      if (inSize < 4) {
        Violation("connection name without a port");
        return false;
      }
      return name(GetU32(buffer), R::kConnectionNameFirstCallSize, false);
    case R::kGetDescriptorFromNodeConnection: {
      if (inSize != R::kDescriptorRequestSize || outSize != R::kDescriptorRequestSize) {
        Violation("descriptor request with sizes " + std::to_string(inSize) + "/" + std::to_string(outSize));
        return false;
      }
      const std::uint16_t value = GetU16(buffer + R::kDescriptorValue);
      if (buffer[4] != 0 || buffer[5] != 0 || (value >> 8) != 3 || GetU16(buffer + R::kDescriptorLengthField) != 255) {
        Violation("malformed descriptor request");
        return false;
      }
      const std::uint32_t sub = (std::uint32_t{static_cast<std::uint8_t>(value)} << 16) | GetU16(buffer + R::kDescriptorIndexField);
      const std::uint32_t port = GetU32(buffer);
      const auto r = m_replies.find({id, code, port, sub});
      if (r == m_replies.end()) return false;
      const std::size_t n = std::min<std::size_t>(r->second.size(), R::kDescriptorRequestSize - R::kDescriptorRequestHeader);
      if (n != 0) std::memcpy(buffer + R::kDescriptorRequestHeader, r->second.data(), n);
      returned = static_cast<std::uint32_t>(R::kDescriptorRequestHeader + n);
      const auto o = m_replies.find({id, code, port, sub | kSubReturned});
      if (o != m_replies.end()) returned = GetU32(o->second.data());
      return true;
    }
    default:
      return false;
  }
}

std::vector<std::string> CFakeDeviceIo::HostControllerInterfacePaths() {
  std::vector<std::string> paths;
  for (const Controller& c : m_topology.controllers) {
    if (!c.interfacePath.empty()) paths.push_back(c.interfacePath);
  }
  return paths;
}

std::vector<USB::DevNode> CFakeDeviceIo::PresentDeviceNodes() {
  std::vector<USB::DevNode> nodes;
  for (const auto& [id, node] : m_nodes) nodes.push_back(id);
  return nodes;
}

bool CFakeDeviceIo::LocateRoot(USB::DevNode* root) {
  if (m_nodes.empty()) return false;
  *root = m_nodes.begin()->first;
  return true;
}

bool CFakeDeviceIo::GetChild(USB::DevNode node, USB::DevNode* child) {
  const auto it = m_nodes.find(node);
  if (it == m_nodes.end() || it->second.children.empty()) return false;
  *child = it->second.children.front();
  return true;
}

bool CFakeDeviceIo::GetSibling(USB::DevNode node, USB::DevNode* sibling) {
  const auto it = m_nodes.find(node);
  if (it == m_nodes.end() || it->second.parent == 0) return false;
  const auto& siblings = m_nodes[it->second.parent].children;
  const auto pos = std::find(siblings.begin(), siblings.end(), node);
  if (pos == siblings.end() || pos + 1 == siblings.end()) return false;
  *sibling = *(pos + 1);
  return true;
}

bool CFakeDeviceIo::GetParent(USB::DevNode node, USB::DevNode* parent) {
  const auto it = m_nodes.find(node);
  if (it == m_nodes.end() || it->second.parent == 0) return false;
  *parent = it->second.parent;
  return true;
}

namespace {

// Like the configuration manager: the text with its zero when it fits, refused when it does not.
// A text of exactly the buffer's size comes back without a zero, as a hostile driver might leave it.
bool FillText(const std::string& text, char* buffer, std::uint32_t size) {
  if (text.size() > size) return false;
  std::memcpy(buffer, text.data(), text.size());
  if (text.size() < size) buffer[text.size()] = '\0';
  return true;
}

}  // namespace

bool CFakeDeviceIo::GetRegistryProperty(USB::DevNode node, std::uint32_t property, char* buffer, std::uint32_t size) {
  const auto it = m_nodes.find(node);
  if (it == m_nodes.end()) return false;
  const auto p = it->second.properties.find(property);
  if (p == it->second.properties.end() || p->second.empty()) return false;
  return FillText(p->second, buffer, size);
}

bool CFakeDeviceIo::GetDeviceId(USB::DevNode node, char* buffer, std::uint32_t size) {
  const auto it = m_nodes.find(node);
  if (it == m_nodes.end() || it->second.deviceId.empty()) return false;
  return FillText(it->second.deviceId, buffer, size);
}

}  // namespace UsbFake
