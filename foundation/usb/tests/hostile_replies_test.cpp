// Every reply of the USB stack and the configuration manager is outside input. Here each one is
// random, from a fixed seed: the walk must end, close what it opened and stay inside its buffers
// (the native build runs this under the address sanitizer).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "foundation/usb/config_manager.h"
#include "foundation/usb/enumerator.h"
#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

class CHostileDeviceIo final : public USB::IDeviceIo {
 public:
  explicit CHostileDeviceIo(unsigned seed) : m_random(seed) {}

  Handle Open(const std::string&) override {
    if (Chance(4)) return kNoHandle;
    const Handle h = m_next++;
    m_open.insert(h);
    return h;
  }
  void Close(Handle h) override { EXPECT_EQ(m_open.erase(h), 1u); }
  bool IoControl(Handle h, std::uint32_t, void* buffer, std::uint32_t inSize, std::uint32_t outSize,
                 std::uint32_t* returned) override {
    EXPECT_EQ(m_open.count(h), 1u);
    ++requests;
    if (Chance(8)) return false;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const std::uint32_t size = std::max(inSize, outSize);
    for (std::uint32_t i = 4; i < size; ++i) {
      // Mostly small values, so that lengths and counts look plausible now and then.
      bytes[i] = static_cast<std::uint8_t>(Chance(2) ? m_random() % 16 : m_random());
    }
    if (size >= 8 && Chance(3)) {
      // A length field that claims more (or less) than the buffer holds.
      const std::uint32_t length = static_cast<std::uint32_t>(m_random() % (2 * size + 8));
      std::memcpy(bytes + (Chance(2) ? 0 : 4), &length, 4);
    }
    *returned = Chance(3) ? static_cast<std::uint32_t>(m_random() % (size + 16)) : size;
    return true;
  }
  std::vector<std::string> HostControllerInterfacePaths() override {
    return std::vector<std::string>(m_random() % 4, "\\\\?\\hostile");
  }
  std::vector<USB::DevNode> PresentDeviceNodes() override {
    std::vector<USB::DevNode> nodes;
    for (int i = 0; i < 20; ++i) nodes.push_back(RandomNode());
    return nodes;
  }
  bool LocateRoot(USB::DevNode* root) override {
    *root = 1;
    return true;
  }
  // The tree is a random walk that may loop; a step count ends it for the pre-order search.
  bool GetChild(USB::DevNode, USB::DevNode* next) override { return Step(next); }
  bool GetSibling(USB::DevNode, USB::DevNode* next) override { return Step(next); }
  bool GetParent(USB::DevNode, USB::DevNode* next) override {
    *next = Chance(4) ? 1 : RandomNode();
    return true;
  }
  bool GetRegistryProperty(USB::DevNode, std::uint32_t, char* buffer, std::uint32_t size) override {
    return FillText(buffer, size);
  }
  bool GetDeviceId(USB::DevNode, char* buffer, std::uint32_t size) override { return FillText(buffer, size); }

  int requests = 0;
  int openHandles() const { return static_cast<int>(m_open.size()); }

 private:
  bool Chance(unsigned oneIn) { return m_random() % oneIn == 0; }
  USB::DevNode RandomNode() { return static_cast<USB::DevNode>(m_random() % 50); }
  bool Step(USB::DevNode* next) {
    if (++m_steps > 400 || Chance(3)) return false;
    *next = RandomNode();
    return true;
  }
  bool FillText(char* buffer, std::uint32_t size) {
    if (Chance(5)) return false;
    static const char kAlphabet[] = "USB\\VID_&PID_0123456789abcdefXYZ \x83\x41";
    // Often the whole buffer without a terminating zero.
    const std::uint32_t n = Chance(2) ? size : static_cast<std::uint32_t>(m_random() % size);
    for (std::uint32_t i = 0; i < n; ++i) buffer[i] = kAlphabet[m_random() % (sizeof kAlphabet - 1)];
    if (n < size) buffer[n] = '\0';
    return true;
  }

  std::mt19937 m_random;
  std::set<Handle> m_open;
  Handle m_next = 1;
  int m_steps = 0;
};

class CEveryWalk : public USB::CEnumerator {
 public:
  CEveryWalk(std::vector<USB::CEnumeratorData>* devices, USB::IDeviceIo& io) : USB::CEnumerator(devices, io) {
    SetDataFlags(0x7F);
    SetWalkFlags(USB::kWalkHcdNames | USB::kWalkHostControllerInterfaces | USB::kWalkDeviceTree);
  }
};

TEST(UsbHostileReplies, RandomTreeAndRepliesEndAndCloseEverything) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    CHostileDeviceIo io(seed);
    std::vector<USB::CEnumeratorData> devices;
    CEveryWalk walk(&devices, io);
    walk.Enumerate();
    ASSERT_EQ(io.openHandles(), 0) << "seed " << seed;
    for (const auto& d : devices) {
      ASSERT_LE(d.serial.size(), 2u * 255) << "seed " << seed;
    }
  }
}

// A plausible tree whose replies are damaged at random: closer to a device that lies than to
// noise, so that the walk gets past the first checks.
UsbFake::Topology PlausibleTree() {
  using namespace UsbFake;
  Topology t;
  t.controllers.push_back(ControllerAt(0, "\\\\?\\pci#a", "{36fc9e60-c465-11cf-8056-444553540000}\\0000", "ROOT"));
  t.controllers.push_back(ControllerAt(1, {}, "{36fc9e60-c465-11cf-8056-444553540000}\\0001", "ROOT2"));
  Device japanese = Key(0x0411, 0x0001, u"\u30a2\u30c2123", "{usb}\\0001", "USB\\VID_0411&PID_0001\\X1");
  japanese.manufacturerIndex = 1;
  japanese.strings.push_back({1, 0x0409, u"\u30e1\u30fc\u30ab\u30fc"});
  Device noLanguages = Key(0x0781, 0x5567, u"IGNORED", "{usb}\\0002", "USB\\VID_0781&PID_5567\\0123ABC");
  noLanguages.languages.clear();
  t.hubs.push_back(Hub{"ROOT", 4, {DeviceOn(1, japanese), HubOn(2, "EXT"), DeviceOn(3, noLanguages)}});
  t.hubs.push_back(Hub{"EXT", 7, {DeviceOn(1, Key(1, 2, u"abc")), HubOn(7, "ROOT"), DeviceOn(4, Key(3, 4, u""))}});
  t.hubs.push_back(Hub{"ROOT2", 2, {DeviceOn(2, Key(5, 6, u"S"))}});
  return t;
}

TEST(UsbHostileReplies, DamagedRepliesOfAPlausibleTree) {
  std::size_t found = 0;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    UsbFake::CFakeDeviceIo io(PlausibleTree());
    std::mt19937 random(seed);
    io.SetOverride([&random](const std::string&, std::uint32_t, std::uint8_t* buffer, std::uint32_t outSize, bool& ok,
                             std::uint32_t& returned) {
      if (random() % 10 == 0) ok = !ok;
      if (outSize != 0 && random() % 3 == 0) {
        for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i) {
          buffer[random() % outSize] = static_cast<std::uint8_t>(random());
        }
      }
      if (random() % 6 == 0) returned = static_cast<std::uint32_t>(random() % (outSize + 16));
    });
    std::vector<USB::CEnumeratorData> devices;
    CEveryWalk walk(&devices, io);
    walk.Enumerate();
    ASSERT_EQ(io.OpenHandles(), 0) << "seed " << seed;
    found += devices.size();
  }
  // The damage must leave the walk reaching devices often, or this proves nothing.
  EXPECT_GT(found, 500u);
}

}  // namespace
