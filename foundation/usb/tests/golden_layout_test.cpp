// The byte layouts against records packed by golden/make_golden_requests.py from the documented
// structures: what the walk sends, what the fake answers, and how the walk reads a record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/usb/connection_information.h"
#include "foundation/usb/io_control.h"
#include "foundation/usb/request_codes.h"
#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

#include "foundation/usb/tests/golden/golden_requests.inc"

// Keeps the bytes of every request as it was sent, and fails it.
class CRecordingIo final : public USB::IDeviceIo {
 public:
  struct Request {
    std::uint32_t code;
    std::uint32_t inSize;
    std::uint32_t outSize;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Request> requests;

  Handle Open(const std::string&) override { return 1; }
  void Close(Handle) override {}
  bool IoControl(Handle, std::uint32_t code, void* buffer, std::uint32_t inSize, std::uint32_t outSize,
                 std::uint32_t*) override {
    const auto* b = static_cast<const std::uint8_t*>(buffer);
    requests.push_back({code, inSize, outSize, std::vector<std::uint8_t>(b, b + std::max(inSize, outSize))});
    return false;
  }
  std::vector<std::string> HostControllerInterfacePaths() override { return {}; }
  std::vector<USB::DevNode> PresentDeviceNodes() override { return {}; }
  bool LocateRoot(USB::DevNode*) override { return false; }
  bool GetChild(USB::DevNode, USB::DevNode*) override { return false; }
  bool GetSibling(USB::DevNode, USB::DevNode*) override { return false; }
  bool GetParent(USB::DevNode, USB::DevNode*) override { return false; }
  bool GetRegistryProperty(USB::DevNode, std::uint32_t, char*, std::uint32_t) override { return false; }
  bool GetDeviceId(USB::DevNode, char*, std::uint32_t) override { return false; }
};

std::vector<std::uint8_t> Bytes(const unsigned char* data, std::size_t size) { return {data, data + size}; }

TEST(UsbGoldenLayout, DescriptorRequestsAsSent) {
  CRecordingIo io;
  USB::CIoControl hub(io, "\\\\.\\HUB");
  ASSERT_TRUE(hub.Open());
  std::string text;
  std::vector<std::uint16_t> languages;
  EXPECT_FALSE(hub.GetStringDescriptor(3, 2, 0x0409, text));
  EXPECT_FALSE(hub.GetLanguageIds(1, languages));
  ASSERT_EQ(io.requests.size(), 2u);
  EXPECT_EQ(io.requests[0].code, 0x220410u);
  EXPECT_EQ(io.requests[0].inSize, 267u);
  EXPECT_EQ(io.requests[0].outSize, 267u);
  EXPECT_EQ(io.requests[0].bytes, Bytes(kStringRequestPort3Index2, sizeof kStringRequestPort3Index2));
  EXPECT_EQ(io.requests[1].bytes, Bytes(kLanguageRequestPort1, sizeof kLanguageRequestPort1));
}

TEST(UsbGoldenLayout, ConnectionAndNodeRecords) {
  UsbFake::Device d = UsbFake::Key(0x0781, 0x5567, u"");
  d.bcdUsb = 0x0210;
  d.manufacturerIndex = 1;
  d.productIndex = 2;
  d.serialNumberIndex = 3;
  d.speed = 2;
  UsbFake::Topology t;
  t.hubs.push_back(UsbFake::Hub{"HUB", 7, {UsbFake::DeviceOn(4, d)}});
  UsbFake::CFakeDeviceIo fake(t);
  const auto h = fake.Open("\\\\.\\HUB");
  ASSERT_NE(h, USB::IDeviceIo::kNoHandle);

  std::vector<std::uint8_t> buffer(365, 0);
  buffer[0] = 4;
  std::uint32_t returned = 0;
  ASSERT_TRUE(fake.IoControl(h, 0x220448, buffer.data(), 365, 365, &returned));
  EXPECT_EQ(returned, sizeof kConnectionInformationPort4);
  std::vector<std::uint8_t> expected = Bytes(kConnectionInformationPort4, sizeof kConnectionInformationPort4);
  expected.resize(365, 0);
  EXPECT_EQ(buffer, expected);

  std::vector<std::uint8_t> node(76, 0);
  ASSERT_TRUE(fake.IoControl(h, 0x220408, node.data(), 76, 76, &returned));
  EXPECT_EQ(node, Bytes(kNodeInformation7Ports, sizeof kNodeInformation7Ports));
  fake.Close(h);

  // The walk's reading of the golden record.
  USB::CConnectionInformation info;
  std::memcpy(info.Bytes().data(), kConnectionInformationPort4, sizeof kConnectionInformationPort4);
  EXPECT_EQ(info.VendorId(), 0x0781);
  EXPECT_EQ(info.ProductId(), 0x5567);
  EXPECT_EQ(info.BcdUsb(), 0x0210);
  EXPECT_EQ(info.ManufacturerIndex(), 1);
  EXPECT_EQ(info.ProductIndex(), 2);
  EXPECT_EQ(info.SerialNumberIndex(), 3);
  EXPECT_EQ(info.Speed(), 2);
  EXPECT_FALSE(info.DeviceIsHub());
  EXPECT_EQ(info.ConnectionStatus(), 1u);
}

TEST(UsbGoldenLayout, FakeRefusesWrongFirstCallSizes) {
  UsbFake::Topology t;
  t.controllers.push_back(UsbFake::ControllerAt(0, {}, "{key}\\0001", "HUB"));
  t.hubs.push_back(UsbFake::Hub{"HUB", 1, {UsbFake::DeviceOn(1, UsbFake::Key(1, 1, u"S", "{usb}\\0001"))}});
  struct Case {
    const char* name;
    const char* path;
    std::uint32_t code;
    std::uint32_t in;
    std::uint32_t out;
  };
  const Case cases[] = {
      {"driver-key name with 8 bytes", "\\\\.\\HCD0", 0x220424, 8, 8},
      {"root-hub name with input", "\\\\.\\HCD0", 0x220408, 6, 6},
      {"node information with 72 bytes", "\\\\.\\HUB", 0x220408, 72, 72},
      {"connection information with 35 bytes", "\\\\.\\HUB", 0x220448, 35, 35},
      {"connection driver-key name with 12 bytes", "\\\\.\\HUB", 0x220420, 12, 12},
      {"descriptor request with 255 bytes", "\\\\.\\HUB", 0x220410, 255, 255},
  };
  for (const Case& c : cases) {
    UsbFake::CFakeDeviceIo fake(t);
    const auto h = fake.Open(c.path);
    std::vector<std::uint8_t> buffer(400, 0);
    buffer[0] = 1;
    std::uint32_t returned = 0;
    EXPECT_FALSE(fake.IoControl(h, c.code, buffer.data(), c.in, c.out, &returned)) << c.name;
    EXPECT_EQ(fake.Violations().size(), 1u) << c.name;
    fake.Close(h);
  }
}

}  // namespace
