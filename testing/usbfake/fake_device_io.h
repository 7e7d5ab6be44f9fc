// Answers the walk's requests from a topology table with the byte layouts of the Windows USB
// stack. Every reply is built when the fake is made, so a request is a lookup. Request sizes
// that differ from the ones the stack expects are refused and recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/usb/device_io.h"
#include "testing/usbfake/fake_topology.h"

namespace UsbFake {

class CFakeDeviceIo final : public USB::IDeviceIo {
 public:
  explicit CFakeDeviceIo(Topology topology);

  Handle Open(const std::string& path) override;
  void Close(Handle handle) override;
  bool IoControl(Handle handle, std::uint32_t code, void* buffer, std::uint32_t inSize, std::uint32_t outSize,
                 std::uint32_t* returned) override;
  std::vector<std::string> HostControllerInterfacePaths() override;
  std::vector<USB::DevNode> PresentDeviceNodes() override;
  bool LocateRoot(USB::DevNode* root) override;
  bool GetChild(USB::DevNode node, USB::DevNode* child) override;
  bool GetSibling(USB::DevNode node, USB::DevNode* sibling) override;
  bool GetParent(USB::DevNode node, USB::DevNode* parent) override;
  bool GetRegistryProperty(USB::DevNode node, std::uint32_t property, char* buffer, std::uint32_t size) override;
  bool GetDeviceId(USB::DevNode node, char* buffer, std::uint32_t size) override;

  // Wrong request sizes and other misuse, in the order they happened.
  const std::vector<std::string>& Violations() const { return m_violations; }
  std::uint64_t RequestCount() const { return m_requests; }
  std::uint64_t RequestCount(std::uint32_t code) const;
  int OpenHandles() const { return static_cast<int>(m_open.size()); }
  // How often each hub was opened, by name.
  int HubOpens(const std::string& name) const;
  void ResetCounters();

  // Lets a test rewrite any reply after the table answered: target is the opened path.
  using Override = std::function<void(const std::string& target, std::uint32_t code, std::uint8_t* buffer,
                                      std::uint32_t outSize, bool& ok, std::uint32_t& returned)>;
  void SetOverride(Override hook) { m_override = std::move(hook); }

  // The device-tree side, so a test can make the tree's property buffers as it likes.
  struct Node {
    USB::DevNode parent = 0;
    std::vector<USB::DevNode> children;
    std::map<std::uint32_t, std::string> properties;
    std::string deviceId;
  };
  std::map<USB::DevNode, Node>& Nodes() { return m_nodes; }

 private:
  // A target is a controller (by index) or a hub (by index into the topology's hubs).
  struct Target {
    bool isHub = false;
    std::size_t index = 0;
    std::string path;
  };
  using Key = std::tuple<std::size_t /*target id*/, std::uint32_t /*code*/, std::uint32_t /*port*/, std::uint32_t /*sub*/>;

  void BuildReplies();
  void BuildTree();
  USB::DevNode AddNode(USB::DevNode parent, std::map<std::uint32_t, std::string> properties, std::string deviceId);
  void AddHubNode(USB::DevNode parent, std::size_t hubIndex, std::vector<bool>& visited);
  std::size_t TargetId(const Target& t) const { return t.isHub ? 1000 + t.index : t.index; }
  void Violation(std::string text) { m_violations.push_back(std::move(text)); }
  bool Answer(const Target& t, std::uint32_t code, std::uint8_t* buffer, std::uint32_t inSize, std::uint32_t outSize,
              std::uint32_t& returned);

  Topology m_topology;
  std::map<std::string, Target> m_paths;
  std::map<Key, std::vector<std::uint8_t>> m_replies;
  std::map<Handle, Target> m_open;
  Handle m_nextHandle = 1;
  std::map<std::string, int> m_hubOpens;
  std::map<std::uint32_t, std::uint64_t> m_requestsByCode;
  std::uint64_t m_requests = 0;
  std::vector<std::string> m_violations;
  Override m_override;
  std::map<USB::DevNode, Node> m_nodes;
  USB::DevNode m_nextNode = 1;
};

}  // namespace UsbFake
