#include "foundation/usb/enumerator.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/usb/config_manager.h"
#include "foundation/usb/request_codes.h"
#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

using namespace UsbFake;
using USB::CEnumeratorData;

const char* const kRootHub = "USB#ROOT_HUB30#4&2f7e4a3c&0&0#{f18a0e88-c30c-11d0-8815-00a0c906bed8}";
const char* const kControllerKey = "{36fc9e60-c465-11cf-8056-444553540000}\\0001";

Topology OneRootHub(std::uint8_t portCount, std::vector<Port> ports) {
  Topology t;
  t.controllers.push_back(ControllerAt(0, {}, kControllerKey, kRootHub));
  t.hubs.push_back(Hub{kRootHub, portCount, std::move(ports)});
  return t;
}

// Runs the product's walk and checks that the fake saw only well-formed requests and that every
// handle was closed again.
std::vector<CEnumeratorData> Walk(CFakeDeviceIo& io) {
  std::vector<CEnumeratorData> devices = {CEnumeratorData{}};  // emptied by the walk
  Quorvel::USB::CEnumerator enumerator(&devices, io);
  enumerator.Enumerate();
  EXPECT_TRUE(io.Violations().empty()) << io.Violations().front();
  EXPECT_EQ(io.OpenHandles(), 0);
  return devices;
}

std::vector<CEnumeratorData> Walk(Topology t) {
  CFakeDeviceIo io(std::move(t));
  return Walk(io);
}

TEST(UsbEnumerator, ControllerFoundByNameAndByInterfaceIsWalkedOnce) {
  Topology t;
  // The same controller under both names (driver keys differ only in case), and a second one
  // reachable by interface alone.
  t.controllers.push_back(ControllerAt(0, "\\\\?\\pci#ven_8086&dev_a36d#3&11583659&0&a0#{3abf6f2d-71c4-462a-8a92-1e6861e6af27}",
                                       "{36fc9e60-c465-11cf-8056-444553540000}\\0001", "HUB_A"));
  t.controllers.push_back(ControllerAt(std::nullopt, "\\\\?\\pci#second#{3abf6f2d-71c4-462a-8a92-1e6861e6af27}",
                                       "{36FC9E60-C465-11CF-8056-444553540000}\\0002", "HUB_B"));
  t.hubs.push_back(Hub{"HUB_A", 1, {DeviceOn(1, Key(0x1111, 0x0001, u"A1"))}});
  t.hubs.push_back(Hub{"HUB_B", 1, {DeviceOn(1, Key(0x2222, 0x0002, u"B2"))}});
  CFakeDeviceIo io(t);
  const auto devices = Walk(io);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].vendorId, 0x1111);
  EXPECT_EQ(devices[1].vendorId, 0x2222);
  EXPECT_EQ(io.HubOpens("HUB_A"), 1);
  EXPECT_EQ(io.HubOpens("HUB_B"), 1);
}

TEST(UsbEnumerator, ControllersAreToldApartByDriverKeyWithoutRegardToCase) {
  Topology t;
  t.controllers.push_back(ControllerAt(0, {}, "{abc}\\0001", "HUB_A"));
  t.controllers.push_back(ControllerAt(1, {}, "{ABC}\\0001", "HUB_B"));
  t.hubs.push_back(Hub{"HUB_A", 1, {DeviceOn(1, Key(0x1111, 1, u"S"))}});
  t.hubs.push_back(Hub{"HUB_B", 1, {DeviceOn(1, Key(0x2222, 2, u"S"))}});
  const auto devices = Walk(t);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].vendorId, 0x1111);
}

TEST(UsbEnumerator, PortsRunFromOneToTheCount) {
  // Devices on port 1 and on the last port; one beyond the count is never asked for.
  auto t = OneRootHub(4, {DeviceOn(1, Key(0x0001, 1, u"P1")), DeviceOn(4, Key(0x0004, 4, u"P4")),
                          DeviceOn(5, Key(0x0005, 5, u"P5"))});
  const auto devices = Walk(t);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].serial, "P1");
  EXPECT_EQ(devices[1].serial, "P4");

  CFakeDeviceIo empty(OneRootHub(0, {}));
  EXPECT_TRUE(Walk(empty).empty());
  EXPECT_EQ(empty.RequestCount(USB::Request::kGetNodeConnectionInformationEx), 0u);
}

TEST(UsbEnumerator, DeviceBehindTwoLevelsOfExternalHubsIsFound) {
  auto t = OneRootHub(2, {HubOn(2, "EXT1")});
  t.hubs.push_back(Hub{"EXT1", 4, {HubOn(3, "EXT2"), DeviceOn(1, Key(0x0001, 1, u"LEVEL1"))}});
  t.hubs.push_back(Hub{"EXT2", 4, {DeviceOn(4, Key(0x0002, 2, u"LEVEL2"))}});
  const auto devices = Walk(t);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].serial, "LEVEL1");
  EXPECT_EQ(devices[1].serial, "LEVEL2");
}

TEST(UsbEnumerator, LoopingHubTopologyEndsAtTheDepthCap) {
  // A hub that names itself downstream: the walk must end, having opened it at most 16 times.
  auto t = OneRootHub(1, {HubOn(1, "LOOP")});
  t.hubs.push_back(Hub{"LOOP", 2, {HubOn(1, "LOOP"), DeviceOn(2, Key(0x0001, 1, u"X"))}});
  CFakeDeviceIo io(t);
  const auto devices = Walk(io);
  EXPECT_EQ(io.HubOpens("LOOP"), USB::CEnumeratorBase::kMaxHubDepth - 1);
  EXPECT_EQ(devices.size(), static_cast<std::size_t>(USB::CEnumeratorBase::kMaxHubDepth - 1));
}

TEST(UsbEnumerator, OnlyConnectedDevicesYieldRecords) {
  Device failed = Key(0x0002, 2, u"FAILED");
  failed.connectionStatus = 2;  // enumeration failed
  auto t = OneRootHub(3, {DeviceOn(1, Key(0x0001, 1, u"OK")), DeviceOn(2, failed)});
  const auto devices = Walk(t);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].serial, "OK");
}

TEST(UsbEnumerator, ProductWalkFillsIdsAndSerialOnly) {
  Device d = Key(0x0781, 0x5567, u"4C530001220528113343");
  d.manufacturerIndex = 1;
  d.productIndex = 2;
  d.strings.push_back({1, 0x0409, u"SanDisk"});
  d.strings.push_back({2, 0x0409, u"Cruzer Blade"});
  d.bcdUsb = 0x0210;
  d.speed = 2;
  const auto devices = Walk(OneRootHub(1, {DeviceOn(1, d)}));
  ASSERT_EQ(devices.size(), 1u);
  CEnumeratorData expected;
  expected.vendorId = 0x0781;
  expected.productId = 0x5567;
  expected.serial = "4C530001220528113343";
  EXPECT_TRUE(devices[0] == expected);
}

TEST(UsbEnumerator, SerialSources) {
  struct Case {
    const char* name;
    Device device;
    const char* serial;
  };
  Device noIndex = Key(0x1234, 0x5678, u"", "{usb}\\0007", "USB\\VID_1234&PID_5678\\SHOULDNOTBEUSED");
  Device noLanguages = Key(0x1234, 0x5678, u"IGNORED", "{usb}\\0007", "USB\\VID_1234&PID_5678\\0123ABC");
  noLanguages.languages.clear();
  Device languagesFail = noLanguages;
  languagesFail.languageRequestFails = true;
  Device generated = noLanguages;
  generated.instanceId = "USB\\VID_1234&PID_5678\\5&1A2B3C4D&0&1";
  Device serialUnreadable = Key(0x1234, 0x5678, u"", "{usb}\\0007", "USB\\VID_1234&PID_5678\\FROMID");
  serialUnreadable.serialNumberIndex = 3;  // names a string the device does not answer
  Device noDriverKey = noLanguages;
  noDriverKey.driverKey.clear();
  Device japanese = Key(0x1234, 0x5678, u"\u30a2\u30c2");  // アヂ
  const Case cases[] = {
      {"no serial index", noIndex, ""},
      {"empty language list takes the instance id", noLanguages, "0123ABC"},
      {"failed language request takes the instance id", languagesFail, "0123ABC"},
      {"generated instance id gives no serial", generated, ""},
      {"unreadable serial string takes the instance id", serialUnreadable, "FROMID"},
      {"no driver key leaves the serial empty", noDriverKey, ""},
      {"string converted to code page 932", japanese, "\x83\x41\x83\x61"},
  };
  for (const Case& c : cases) {
    const auto devices = Walk(OneRootHub(1, {DeviceOn(1, c.device)}));
    ASSERT_EQ(devices.size(), 1u) << c.name;
    EXPECT_EQ(devices[0].serial, c.serial) << c.name;
    EXPECT_EQ(devices[0].vendorId, 0x1234) << c.name;
  }
}

// Fills every field, to see the speed and release come through.
class CAllFieldsEnumerator : public USB::CEnumerator {
 public:
  CAllFieldsEnumerator(std::vector<CEnumeratorData>* devices, USB::IDeviceIo& io) : USB::CEnumerator(devices, io) {
    SetDataFlags(0x7F);
  }
  void UseDeviceTree() { SetWalkFlags(USB::kWalkDeviceTree); }
};

TEST(UsbEnumerator, OlderConnectionRequestSpeedRule) {
  Device slow = Key(0x0001, 1, u"SLOW");
  slow.lowSpeed = true;
  slow.speed = 0;
  Device fast = Key(0x0002, 2, u"FAST");
  fast.lowSpeed = false;
  fast.speed = 3;  // what the newer request would have said
  for (const bool older : {false, true}) {
    auto t = OneRootHub(2, {DeviceOn(1, slow), DeviceOn(2, fast)});
    t.connectionInformationExFails = older;
    CFakeDeviceIo io(t);
    std::vector<CEnumeratorData> devices;
    CAllFieldsEnumerator enumerator(&devices, io);
    enumerator.Enumerate();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].speed, 0) << older;
    EXPECT_EQ(devices[1].speed, older ? 1 : 3) << older;
    EXPECT_EQ(devices[1].usbRelease, 0x0200);
    EXPECT_EQ(io.RequestCount(USB::Request::kGetNodeConnectionInformation), older ? 2u : 0u);
  }
}

TEST(UsbEnumerator, ManufacturerProductAndSerialUseTheFirstLanguage) {
  Device d = Key(0x0001, 1, u"");
  d.languages = {0x0411, 0x0409};
  d.manufacturerIndex = 1;
  d.productIndex = 2;
  d.serialNumberIndex = 3;
  d.strings = {{1, 0x0411, u"M-ja"}, {2, 0x0411, u"P-ja"}, {3, 0x0411, u"S-ja"}, {3, 0x0409, u"S-en"}};
  CFakeDeviceIo io(OneRootHub(1, {DeviceOn(1, d)}));
  std::vector<CEnumeratorData> devices;
  CAllFieldsEnumerator enumerator(&devices, io);
  enumerator.Enumerate();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].manufacturer, "M-ja");
  EXPECT_EQ(devices[0].product, "P-ja");
  EXPECT_EQ(devices[0].serial, "S-ja");
}

TEST(UsbEnumerator, DeviceTreeWalk) {
  auto t = OneRootHub(3, {DeviceOn(1, Key(0, 0, u"", "{usb}\\0001", "USB\\VID_0781&PID_5567\\ABC")), HubOn(2, "EXT")});
  t.hubs[0].service = "USBHUB3";
  t.hubs[0].description = "USB Root Hub (USB 3.0)";
  Hub ext{"EXT", 2, {DeviceOn(1, Key(0, 0, u"", "{usb}\\0002", "USB\\VID_04BB&PID_0001\\5&1&0&1"))}};
  ext.service = "USBHUB";
  t.hubs.push_back(ext);
  t.hubs[0].ports[0].device->location = "Port_#0001.Hub_#0001";
  CFakeDeviceIo io(t);
  std::vector<CEnumeratorData> devices;
  CAllFieldsEnumerator enumerator(&devices, io);
  enumerator.UseDeviceTree();
  enumerator.Enumerate();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].vendorId, 0x0781);
  EXPECT_EQ(devices[0].productId, 0x5567);
  EXPECT_EQ(devices[0].serial, "ABC");
  EXPECT_EQ(devices[0].product, "Port_#0001.Hub_#0001");
  EXPECT_EQ(devices[1].vendorId, 0x04BB);
  EXPECT_EQ(devices[1].serial, "");
  EXPECT_EQ(io.RequestCount(), 0u);
}

TEST(UsbEnumerator, HubAndHostControllerNames) {
  struct Probe : USB::CEnumerator {
    using USB::CEnumerator::IsHostControllerNode;
    using USB::CEnumerator::IsHubNode;
  };
  EXPECT_TRUE(Probe::IsHubNode("usbhub", ""));
  EXPECT_TRUE(Probe::IsHubNode("iUsb3Hub", ""));
  EXPECT_FALSE(Probe::IsHubNode("USBHUB3", "USB Composite Device"));
  EXPECT_TRUE(Probe::IsHubNode("USBHUB3", "USB root hub (USB 3.0)"));
  EXPECT_TRUE(Probe::IsHubNode("x", "USB \x83\x8B\x81\x5B\x83\x67 \x83\x6E\x83\x75"));
  EXPECT_TRUE(Probe::IsHubNode("x", "\x94\xC4\x97\x70 USB \x83\x6E\x83\x75"));
  EXPECT_TRUE(Probe::IsHostControllerNode("uhcd", ""));
  EXPECT_TRUE(Probe::IsHostControllerNode("USBXHCI", "Intel USB 3.1 eXtensible host controller"));
  EXPECT_TRUE(Probe::IsHostControllerNode("USBXHCI", "USB \x83\x7A\x83\x58\x83\x67"));
  EXPECT_FALSE(Probe::IsHostControllerNode("USBSTOR", "USB Mass Storage Device"));
}

TEST(UsbEnumerator, DefaultDeviceIoWalkFindsNothingWithoutUsbStack) {
  // Off Windows, and under Wine, which has no USB host controllers: nothing, and no crash.
  std::vector<CEnumeratorData> devices(3);
  Quorvel::USB::CEnumerator enumerator(&devices);
  enumerator.Enumerate();
  EXPECT_TRUE(devices.empty());

  // The device tree is real under Wine: the whole of it is searched, and the other walk runs.
  EXPECT_EQ(USB::FindDevNodeByProperty(USB::DefaultDeviceIo(), "{no-such-driver-key}\\9999"), 0u);
  CAllFieldsEnumerator tree(&devices, USB::DefaultDeviceIo());
  tree.UseDeviceTree();
  tree.Enumerate();
  for (const auto& d : devices) EXPECT_LE(d.serial.size(), 200u);
}

}  // namespace
