// One open host controller or hub and the USB requests the walk sends it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/usb/connection_information.h"
#include "foundation/usb/device_io.h"

namespace USB {

class CIoControl {
 public:
  CIoControl(IDeviceIo& io, std::string path) : m_io(io), m_path(std::move(path)) {}
  ~CIoControl() { Close(); }
  CIoControl(const CIoControl&) = delete;
  CIoControl& operator=(const CIoControl&) = delete;

  bool Open();
  void Close();
  bool IsOpen() const { return m_handle != IDeviceIo::kNoHandle; }
  const std::string& GetPath() const { return m_path; }

  bool GetHcdDriverKeyName(std::string& name);
  bool GetRootHubName(std::string& name);
  // The hub's port count from its hub descriptor.
  bool GetNodeInformation(std::uint8_t& portCount);
  // Falls back to the older request where the newer one fails.
  bool GetNodeConnectionInformation(std::uint32_t port, CConnectionInformation& info);
  bool GetNodeConnectionName(std::uint32_t port, std::string& name);
  bool GetNodeConnectionDriverKeyName(std::uint32_t port, std::string& name);
  // The list is emptied first.
  bool GetLanguageIds(std::uint32_t port, std::vector<std::uint16_t>& languages);
  bool GetStringDescriptor(std::uint32_t port, std::uint8_t index, std::uint16_t language, std::string& text);

 private:
  bool QueryName(std::uint32_t code, bool withPort, std::uint32_t port, std::string& name);
  // The descriptor part of a string-descriptor reply, or false when the reply is malformed.
  bool QueryStringDescriptor(std::uint32_t port, std::uint8_t index, std::uint16_t language,
                             std::vector<std::uint8_t>& reply, std::uint32_t& descriptorLength);

  IDeviceIo& m_io;
  std::string m_path;
  IDeviceIo::Handle m_handle = IDeviceIo::kNoHandle;
};

}  // namespace USB
