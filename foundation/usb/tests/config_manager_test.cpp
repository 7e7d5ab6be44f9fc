#include "foundation/usb/config_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

using namespace UsbFake;

TEST(UsbInstanceId, Scan) {
  struct Case {
    const char* id;
    int matched;
    std::uint16_t vendorId;
    std::uint16_t productId;
    const char* serial;
  };
  const Case cases[] = {
      {"USB\\VID_1234&PID_5678\\0123ABC", 3, 0x1234, 0x5678, "0123ABC"},
      {"USB\\VID_abcd&PID_EF01\\serial with space", 3, 0xABCD, 0xEF01, "serial"},
      {"USB\\VID_1234&PID_5678\\5&1A2B3C4D&0&1", 3, 0x1234, 0x5678, "5&1A2B3C4D&0&1"},
      {"USB\\VID_12345&PID_5678\\X", 3, 0x2345, 0x5678, "X"},  // 16 bits kept
      {"USB\\VID_1234&PID_5678\\", 2, 0, 0, ""},
      {"USB\\VID_1234&PID_5678", 2, 0, 0, ""},
      {"USB\\VID_1234&MI_00\\X", 1, 0, 0, ""},
      {"USB\\VID_&PID_5678\\X", 0, 0, 0, ""},
      {"usb\\vid_1234&pid_5678\\X", 0, 0, 0, ""},
      {"HID\\VID_1234&PID_5678\\X", 0, 0, 0, ""},
      {"", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string serial;
    EXPECT_EQ(USB::ScanUsbInstanceId(c.id, vendor, product, serial), c.matched) << c.id;
    EXPECT_EQ(vendor, c.vendorId) << c.id;
    EXPECT_EQ(product, c.productId) << c.id;
    EXPECT_EQ(serial, c.serial) << c.id;
  }
}

class DeviceTree : public ::testing::Test {
 protected:
  DeviceTree() : io(MakeTopology()) {}

  static Topology MakeTopology() {
    Topology t;
    t.controllers.push_back(ControllerAt(0, {}, "{36fc9e60-c465-11cf-8056-444553540000}\\0000", "ROOT"));
    t.hubs.push_back(Hub{"ROOT", 2, {DeviceOn(1, Key(1, 1, u"", "{usb}\\0001", "USB\\VID_1234&PID_5678\\0123ABC")),
                                     HubOn(2, "EXT")}});
    t.hubs[0].driverKey = "{hub}\\0000";
    t.hubs.push_back(Hub{"EXT", 1, {DeviceOn(1, Key(1, 1, u"", "{usb}\\0002", "USB\\VID_1234&PID_5678\\5&1&0&1"))}});
    t.hubs[1].driverKey = "{hub}\\0001";
    t.hubs[0].ports[0].device->location = "Port_#0001.Hub_#0001";
    return t;
  }

  CFakeDeviceIo io;
};

TEST_F(DeviceTree, FindDevNodeByDriverKeyWithoutRegardToCase) {
  const USB::DevNode node = USB::FindDevNodeByProperty(io, "{USB}\\0002");
  ASSERT_NE(node, 0u);
  std::string id;
  ASSERT_TRUE(USB::GetDevNodeDeviceId(io, node, id));
  EXPECT_EQ(id, "USB\\VID_1234&PID_5678\\5&1&0&1");
  // The deepest node comes after its hub, which comes after the root hub's first device.
  EXPECT_NE(USB::FindDevNodeByProperty(io, "{usb}\\0001"), 0u);
  EXPECT_EQ(USB::FindDevNodeByProperty(io, "{usb}\\0003"), 0u);
  EXPECT_EQ(USB::FindDevNodeByProperty(io, ""), 0u);
}

TEST_F(DeviceTree, ParseUsbInstanceId) {
  std::uint16_t vendor = 9;
  std::uint16_t product = 9;
  std::string serial = "x";
  std::string location = "unchanged";
  EXPECT_EQ(USB::ParseUsbInstanceId(io, 0, vendor, product, serial, location), 0);
  EXPECT_EQ(serial, "x");

  const USB::DevNode key = USB::FindDevNodeByProperty(io, "{usb}\\0001");
  EXPECT_EQ(USB::ParseUsbInstanceId(io, key, vendor, product, serial, location), 1);
  EXPECT_EQ(vendor, 0x1234);
  EXPECT_EQ(product, 0x5678);
  EXPECT_EQ(serial, "0123ABC");
  EXPECT_EQ(location, "Port_#0001.Hub_#0001");

  location = "unchanged";
  const USB::DevNode generated = USB::FindDevNodeByProperty(io, "{usb}\\0002");
  EXPECT_EQ(USB::ParseUsbInstanceId(io, generated, vendor, product, serial, location), 1);
  EXPECT_EQ(serial, "");
  EXPECT_EQ(location, "unchanged");

  // An id that does not match still answers 1 and leaves the ids alone.
  vendor = 7;
  io.Nodes()[generated].deviceId = "HID\\VID_0001";
  EXPECT_EQ(USB::ParseUsbInstanceId(io, generated, vendor, product, serial, location), 1);
  EXPECT_EQ(vendor, 7);
}

TEST_F(DeviceTree, PropertyBuffersAreReadWithABoundedLength) {
  const USB::DevNode key = USB::FindDevNodeByProperty(io, "{usb}\\0001");
  // 200 bytes with no terminating zero: the text stops at the buffer's end.
  io.Nodes()[key].properties[USB::kPropertyLocationInformation] = std::string(200, 'L');
  io.Nodes()[key].deviceId = "USB\\VID_1234&PID_5678\\" + std::string(200 - 22, 'S');
  std::string text;
  ASSERT_TRUE(USB::GetDevNodeRegistryProperty(io, key, USB::kPropertyLocationInformation, text));
  EXPECT_EQ(text, std::string(200, 'L'));
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::string serial;
  std::string location;
  EXPECT_EQ(USB::ParseUsbInstanceId(io, key, vendor, product, serial, location), 1);
  EXPECT_EQ(serial, std::string(200 - 22, 'S'));
  EXPECT_EQ(vendor, 0x1234);

  // Too long for the buffer: the read fails and the text is left alone.
  io.Nodes()[key].properties[USB::kPropertyLocationInformation] = std::string(201, 'L');
  text = "kept";
  EXPECT_FALSE(USB::GetDevNodeRegistryProperty(io, key, USB::kPropertyLocationInformation, text));
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(USB::GetDevNodeRegistryProperty(io, 0, USB::kPropertyDriverKey, text));
}

}  // namespace
