// The walk over host controllers, their root hubs and every hub port below them. Subclasses
// decide what a device on a port becomes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/usb/connection_information.h"
#include "foundation/usb/device_io.h"
#include "foundation/usb/enumerator_data.h"
#include "foundation/usb/io_control.h"

namespace USB {

class CEnumeratorBase {
 public:
  // USB allows seven tiers; a looping or hostile topology must not recurse without end.
  static constexpr int kMaxHubDepth = 16;

  explicit CEnumeratorBase(std::uint32_t walkFlags, IDeviceIo& io = DefaultDeviceIo())
      : m_walkFlags(walkFlags), m_io(io) {}
  virtual ~CEnumeratorBase() = default;
  CEnumeratorBase(const CEnumeratorBase&) = delete;
  CEnumeratorBase& operator=(const CEnumeratorBase&) = delete;

  virtual void Enumerate();
  virtual void EnumerateHcdNames();
  virtual void EnumerateHostControllerInterfaces();
  virtual void EnumerateDeviceTree();
  virtual void OnDeviceTreeHostController(DevNode node);
  virtual void OnHostController(const std::string& path);
  virtual void OnRootHub(const std::string& name);
  virtual void OnPort(CIoControl& hub, std::uint32_t port);
  virtual void OnDeviceTreeHub(DevNode node);
  virtual void OnExternalHub(CIoControl& hub, std::uint32_t port);
  virtual void OnDeviceTreeDevice(DevNode node);
  virtual void OnDevice(CIoControl& hub, std::uint32_t port, const CConnectionInformation& info);
  virtual void WalkDeviceTree(DevNode node);

 protected:
  void EnumerateHub(const std::string& name);
  void OnHostControllerPath(const std::string& path);
  // Upper-cases the driver-key name and keeps it unless it is known; answers whether it was new.
  bool AddHostControllerIfNew(const std::string& driverKeyName);
  static bool IsHubNode(const std::string& service, const std::string& description);
  static bool IsHostControllerNode(const std::string& service, const std::string& description);

  void SetWalkFlags(std::uint32_t flags) { m_walkFlags = flags; }
  IDeviceIo& Io() { return m_io; }

 private:
  std::uint32_t m_walkFlags;
  IDeviceIo& m_io;
  std::vector<std::string> m_hostControllers;
  int m_hubDepth = 0;
  int m_treeDepth = 0;
};

}  // namespace USB
