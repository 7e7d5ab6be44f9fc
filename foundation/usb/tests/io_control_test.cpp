#include "foundation/usb/io_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/usb/request_codes.h"
#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

using namespace UsbFake;
namespace R = USB::Request;

Topology OneHubWithKey(Device key) {
  Topology t;
  t.controllers.push_back(ControllerAt(0, {}, "{36fc9e60-c465-11cf-8056-444553540000}\\0001", "ROOT"));
  t.hubs.push_back(Hub{"ROOT", 2, {DeviceOn(1, std::move(key)), HubOn(2, "DOWNSTREAM")}});
  t.hubs.push_back(Hub{"DOWNSTREAM", 4, {}});
  return t;
}

TEST(UsbIoControl, NamesTakeTwoCallsAndComeBackAsMultibyte) {
  CFakeDeviceIo io(OneHubWithKey(Key(1, 1, u"S", "{36fc9e60-c465-11cf-8056-444553540000}\\0042")));
  USB::CIoControl controller(io, "\\\\.\\HCD0");
  ASSERT_TRUE(controller.Open());
  std::string name;
  ASSERT_TRUE(controller.GetHcdDriverKeyName(name));
  EXPECT_EQ(name, "{36fc9e60-c465-11cf-8056-444553540000}\\0001");
  ASSERT_TRUE(controller.GetRootHubName(name));
  EXPECT_EQ(name, "ROOT");
  EXPECT_EQ(io.RequestCount(), 4u);

  USB::CIoControl hub(io, "\\\\.\\ROOT");
  ASSERT_TRUE(hub.Open());
  ASSERT_TRUE(hub.GetNodeConnectionName(2, name));
  EXPECT_EQ(name, "DOWNSTREAM");
  ASSERT_TRUE(hub.GetNodeConnectionDriverKeyName(1, name));
  EXPECT_EQ(name, "{36fc9e60-c465-11cf-8056-444553540000}\\0042");
  EXPECT_FALSE(hub.GetNodeConnectionName(1, name));
  std::uint8_t ports = 0;
  ASSERT_TRUE(hub.GetNodeInformation(ports));
  EXPECT_EQ(ports, 2);
  EXPECT_TRUE(io.Violations().empty()) << io.Violations().front();
  controller.Close();
  hub.Close();
  EXPECT_EQ(io.OpenHandles(), 0);
}

// Rewrites the reply of one name request: the first call's length field, or the second's.
struct NameCase {
  const char* name;
  std::uint32_t firstLength;   // 0: leave the fake's reply
  std::uint32_t secondLength;  // 0: leave the fake's reply
};

TEST(UsbIoControl, MalformedNameRepliesAreRefused) {
  const NameCase cases[] = {
      {"first length equals the first buffer", 6, 0},
      {"first length below the first buffer", 2, 0},
      {"odd first length", 13, 0},
      {"absurd first length", 0x7FFFFFFF, 0},
      {"second reply longer than its buffer", 0, 0x1000},
      {"odd second length", 0, 11},
      {"second length below the header", 0, 2},
  };
  for (const NameCase& c : cases) {
    CFakeDeviceIo io(OneHubWithKey(Key(1, 1, u"S")));
    int call = 0;
    io.SetOverride([&](const std::string&, std::uint32_t code, std::uint8_t* buffer, std::uint32_t, bool&, std::uint32_t&) {
      if (code != R::kGetHcdDriverKeyName) return;
      const std::uint32_t v = ++call == 1 ? c.firstLength : c.secondLength;
      if (v != 0) std::memcpy(buffer, &v, 4);  // little-endian host and target
    });
    USB::CIoControl controller(io, "\\\\.\\HCD0");
    ASSERT_TRUE(controller.Open());
    std::string name = "untouched";
    EXPECT_FALSE(controller.GetHcdDriverKeyName(name)) << c.name;
    EXPECT_EQ(name, "untouched") << c.name;
  }
}

std::vector<std::uint8_t> Descriptor(std::initializer_list<std::uint8_t> bytes) { return bytes; }

TEST(UsbIoControl, StringDescriptorReplies) {
  struct Case {
    const char* name;
    RawStringReply reply;
    bool accepted;
    std::string text;
  };
  const Case cases[] = {
      {"well formed", {3, 0x0409, Descriptor({6, 3, 'A', 0, 'b', 0})}, true, "Ab"},
      {"empty string", {3, 0x0409, Descriptor({2, 3})}, true, ""},
      {"odd length", {3, 0x0409, Descriptor({5, 3, 'A', 0, 'b'})}, false, ""},
      {"not a string descriptor", {3, 0x0409, Descriptor({6, 1, 'A', 0, 'b', 0})}, false, ""},
      {"length zero", {3, 0x0409, Descriptor({0, 3})}, false, ""},
      {"length byte says more than came back", {3, 0x0409, Descriptor({8, 3, 'A', 0, 'b', 0})}, false, ""},
      {"byte count beyond the length byte", {3, 0x0409, Descriptor({4, 3, 'A', 0, 'b', 0})}, false, ""},
      {"fewer than two bytes", {3, 0x0409, Descriptor({}), 13}, false, ""},
      {"count beyond the buffer", {3, 0x0409, Descriptor({6, 3, 'A', 0, 'b', 0}), 400}, false, ""},
  };
  for (const Case& c : cases) {
    Device d = Key(1, 1, u"");
    d.serialNumberIndex = 3;
    d.rawStrings.push_back(c.reply);
    CFakeDeviceIo io(OneHubWithKey(d));
    USB::CIoControl hub(io, "\\\\.\\ROOT");
    ASSERT_TRUE(hub.Open());
    std::string text = "untouched";
    EXPECT_EQ(hub.GetStringDescriptor(1, 3, 0x0409, text), c.accepted) << c.name;
    EXPECT_EQ(text, c.accepted ? c.text : "untouched") << c.name;
    EXPECT_TRUE(io.Violations().empty()) << c.name;
  }
}

TEST(UsbIoControl, LanguageIdsInOrderAndEmptiedFirst) {
  Device d = Key(1, 1, u"S");
  d.languages = {0x0411, 0x0409, 0x0407};
  CFakeDeviceIo io(OneHubWithKey(d));
  USB::CIoControl hub(io, "\\\\.\\ROOT");
  ASSERT_TRUE(hub.Open());
  std::vector<std::uint16_t> languages = {1, 2};
  ASSERT_TRUE(hub.GetLanguageIds(1, languages));
  EXPECT_EQ(languages, (std::vector<std::uint16_t>{0x0411, 0x0409, 0x0407}));

  languages = {1};
  EXPECT_FALSE(hub.GetLanguageIds(2, languages));  // a hub port: no descriptor
  EXPECT_TRUE(languages.empty());
}

TEST(UsbIoControl, RequestsOnAClosedControlFail) {
  CFakeDeviceIo io(OneHubWithKey(Key(1, 1, u"S")));
  USB::CIoControl missing(io, "\\\\.\\NO_SUCH_HUB");
  EXPECT_FALSE(missing.Open());
  std::string name;
  std::uint8_t ports = 0;
  EXPECT_FALSE(missing.GetRootHubName(name));
  EXPECT_FALSE(missing.GetNodeInformation(ports));
  EXPECT_EQ(io.RequestCount(), 0u);

  // Opening again closes the handle it still holds.
  USB::CIoControl hub(io, "\\\\.\\ROOT");
  ASSERT_TRUE(hub.Open());
  ASSERT_TRUE(hub.Open());
  EXPECT_EQ(io.OpenHandles(), 1);
}

}  // namespace
