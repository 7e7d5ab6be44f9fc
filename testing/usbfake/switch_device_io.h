// Lets a test plug keys in and out while an enumerator thread walks: every request goes to
// whichever fake topology is current, and the walks are counted.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/usbfake/fake_device_io.h"

namespace UsbFake {

class CSwitchIo final : public USB::IDeviceIo {
 public:
  // Takes effect at the next request; the fake must outlive every walk that may still use it.
  void Use(CFakeDeviceIo* io) { m_io = io; }
  // How many walks began (each one asks for the host controllers first).
  int Walks() const { return m_walks; }

  Handle Open(const std::string& p) override { return m_io.load()->Open(p); }
  void Close(Handle h) override { m_io.load()->Close(h); }
  bool IoControl(Handle h, std::uint32_t c, void* b, std::uint32_t i, std::uint32_t o, std::uint32_t* r) override {
    return m_io.load()->IoControl(h, c, b, i, o, r);
  }
  std::vector<std::string> HostControllerInterfacePaths() override {
    ++m_walks;
    return m_io.load()->HostControllerInterfacePaths();
  }
  std::vector<USB::DevNode> PresentDeviceNodes() override { return m_io.load()->PresentDeviceNodes(); }
  bool LocateRoot(USB::DevNode* r) override { return m_io.load()->LocateRoot(r); }
  bool GetChild(USB::DevNode n, USB::DevNode* c) override { return m_io.load()->GetChild(n, c); }
  bool GetSibling(USB::DevNode n, USB::DevNode* s) override { return m_io.load()->GetSibling(n, s); }
  bool GetParent(USB::DevNode n, USB::DevNode* p) override { return m_io.load()->GetParent(n, p); }
  bool GetRegistryProperty(USB::DevNode n, std::uint32_t p, char* b, std::uint32_t s) override {
    return m_io.load()->GetRegistryProperty(n, p, b, s);
  }
  bool GetDeviceId(USB::DevNode n, char* b, std::uint32_t s) override { return m_io.load()->GetDeviceId(n, b, s); }

 private:
  std::atomic<CFakeDeviceIo*> m_io{nullptr};
  std::atomic<int> m_walks{0};
};

}  // namespace UsbFake
