// One scan of the product's walk over a fake tree of four host controllers, each with a root hub
// of 7 ports, two 7-port hubs on it and a 4-port hub on each of those; 32 devices, half of them
// with serial strings. The fake's replies are built before timing starts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/usb/enumerator.h"
#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/topology_builders.h"

namespace {

using namespace UsbFake;

constexpr int kControllers = 4;

Topology BenchmarkTree() {
  Topology t;
  int device = 0;
  auto next = [&device] {
    ++device;
    const bool withSerial = device % 2 == 0;
    std::u16string serial;
    for (char c : "SERIAL" + std::to_string(1000 + device)) serial.push_back(static_cast<char16_t>(c));
    return Key(0x0781, static_cast<std::uint16_t>(device), withSerial ? serial : u"");
  };
  for (int c = 0; c < kControllers; ++c) {
    const std::string n = std::to_string(c);
    const std::string root = "USB#ROOT_HUB30#" + n + "#{f18a0e88-c30c-11d0-8815-00a0c906bed8}";
    t.controllers.push_back(ControllerAt(c, "\\\\?\\pci#ven_8086&dev_a36d#" + n + "#{3abf6f2d-71c4-462a-8a92-1e6861e6af27}",
                                         "{36fc9e60-c465-11cf-8056-444553540000}\\000" + n, root));
    Hub rootHub{root, 7, {HubOn(2, "EXT_A" + n), HubOn(5, "EXT_B" + n), DeviceOn(1, next()), DeviceOn(7, next())}};
    t.hubs.push_back(rootHub);
    for (const char* side : {"A", "B"}) {
      const std::string ext = std::string("EXT_") + side + n;
      const std::string third = std::string("THIRD_") + side + n;
      t.hubs.push_back(Hub{ext, 7, {HubOn(4, third), DeviceOn(1, next()), DeviceOn(6, next())}});
      t.hubs.push_back(Hub{third, 4, {DeviceOn(3, next())}});
    }
  }
  return t;
}

// The requests that the walk as designed issues for this tree, counted by hand from the walk:
// per controller name found by HCD number, two driver-key calls and two root-hub-name calls;
// per interface path, two driver-key calls (and no second walk); per hub one node-information
// request and one connection request per port; two connection-name calls per downstream hub;
// a language request and a string request per device with a serial index.
constexpr int kExpectedRequests = kControllers * (2 + 2)       // by HCD number
                                  + kControllers * 2           // by interface, known already
                                  + kControllers * (1 + 7)     // root hubs
                                  + kControllers * 2 * (1 + 7) // external hubs
                                  + kControllers * 2 * (1 + 4) // third-level hubs
                                  + kControllers * 4 * 2       // downstream hub names
                                  + 16 * 2;                    // serial strings

void BM_ProductScan(benchmark::State& state) {
  CFakeDeviceIo io(BenchmarkTree());
  std::vector<USB::CEnumeratorData> devices;
  io.ResetCounters();
  std::uint64_t scans = 0;
  for (auto _ : state) {
    Quorvel::USB::CEnumerator enumerator(&devices, io);
    enumerator.Enumerate();
    benchmark::DoNotOptimize(devices.data());
    ++scans;
  }
  if (devices.size() != 32 || !io.Violations().empty()) {
    state.SkipWithError("the walk did not find the 32 devices with well-formed requests");
  }
  state.counters["devices"] = static_cast<double>(devices.size());
  state.counters["requests_per_scan"] = static_cast<double>(io.RequestCount()) / static_cast<double>(scans);
  state.counters["requests_by_design"] = kExpectedRequests;
}
BENCHMARK(BM_ProductScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
