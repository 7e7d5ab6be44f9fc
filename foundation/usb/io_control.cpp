#include "foundation/usb/io_control.h"

#include <cstring>

#include "foundation/usb/request_codes.h"
#include "foundation/text/codepage.h"

namespace USB {
namespace {

// A name is a counted UNICODE_STRING inside the stack, so no genuine reply is longer than this;
// a larger length is not worth an allocation.
constexpr std::uint32_t kLongestNameReply = 0x10000;

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void WriteU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::u16string ReadWide(const std::uint8_t* p, std::size_t count) {
  std::u16string text(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) {
    text[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
  }
  return text;
}

}  // namespace

bool CIoControl::Open() {
  Close();
  m_handle = m_io.Open(m_path);
  return IsOpen();
}

void CIoControl::Close() {
  if (IsOpen()) {
    m_io.Close(m_handle);
    m_handle = IDeviceIo::kNoHandle;
  }
}

bool CIoControl::QueryName(std::uint32_t code, bool withPort, std::uint32_t port, std::string& name) {
  if (!IsOpen()) {
    return false;
  }
  const std::uint32_t offset = withPort ? Request::kConnectionNameOffset : Request::kNameOffset;
  const std::uint32_t lengthField = offset - 4;
  // The root-hub name request takes no input; the others carry at least the port.
  const bool noInput = code == Request::kGetRootHubName && !withPort;

  std::uint8_t first[Request::kConnectionNameFirstCallSize] = {};
  const std::uint32_t firstSize = offset + 2;
  if (withPort) WriteU32(first, port);
  std::uint32_t returned = 0;
  if (!m_io.IoControl(m_handle, code, first, noInput ? 0 : firstSize, firstSize, &returned)) {
    return false;
  }
  const std::uint32_t actual = ReadU32(first + lengthField);
  if (actual <= firstSize || actual % 2 != 0 || actual > kLongestNameReply) {
    return false;
  }

  std::vector<std::uint8_t> full(actual, 0);
  if (withPort) WriteU32(full.data(), port);
  returned = 0;
  if (!m_io.IoControl(m_handle, code, full.data(), noInput ? 0 : actual, actual, &returned)) {
    return false;
  }
  // The second reply must still describe a name that fits the buffer it was written into.
  const std::uint32_t replied = ReadU32(full.data() + lengthField);
  if (replied < offset || replied > actual || replied % 2 != 0) {
    return false;
  }
  std::u16string wide = ReadWide(full.data() + offset, (replied - offset) / 2);
  if (const auto end = wide.find(u'\0'); end != std::u16string::npos) {
    wide.resize(end);
  }
  name = Text::WideToMultiByte(wide);
  return true;
}

bool CIoControl::GetHcdDriverKeyName(std::string& name) {
  return QueryName(Request::kGetHcdDriverKeyName, false, 0, name);
}

bool CIoControl::GetRootHubName(std::string& name) {
  return QueryName(Request::kGetRootHubName, false, 0, name);
}

bool CIoControl::GetNodeConnectionName(std::uint32_t port, std::string& name) {
  return QueryName(Request::kGetNodeConnectionName, true, port, name);
}

bool CIoControl::GetNodeConnectionDriverKeyName(std::uint32_t port, std::string& name) {
  return QueryName(Request::kGetNodeConnectionDriverKeyName, true, port, name);
}

bool CIoControl::GetNodeInformation(std::uint8_t& portCount) {
  if (!IsOpen()) {
    return false;
  }
  std::uint8_t record[Request::kNodeInformationSize] = {};
  std::uint32_t returned = 0;
  if (!m_io.IoControl(m_handle, Request::kGetNodeInformation, record, sizeof record, sizeof record, &returned)) {
    return false;
  }
  portCount = record[Request::kNodeInformationPortCount];
  return true;
}

bool CIoControl::GetNodeConnectionInformation(std::uint32_t port, CConnectionInformation& info) {
  if (!IsOpen()) {
    return false;
  }
  auto& bytes = info.Bytes();
  bytes.fill(0);
  WriteU32(bytes.data(), port);
  std::uint32_t returned = 0;
  constexpr auto size = static_cast<std::uint32_t>(Request::kConnectionInformationSize);
  if (m_io.IoControl(m_handle, Request::kGetNodeConnectionInformationEx, bytes.data(), size, size, &returned)) {
    return true;
  }
  bytes.fill(0);
  WriteU32(bytes.data(), port);
  if (!m_io.IoControl(m_handle, Request::kGetNodeConnectionInformation, bytes.data(), size, size, &returned)) {
    return false;
  }
  // The older record only knows "low speed or not".
  auto& speed = bytes[Request::Connection::kSpeed];
  speed = speed != 0 ? 0 : 1;
  return true;
}

bool CIoControl::QueryStringDescriptor(std::uint32_t port, std::uint8_t index, std::uint16_t language,
                                       std::vector<std::uint8_t>& reply, std::uint32_t& descriptorLength) {
  if (!IsOpen()) {
    return false;
  }
  reply.assign(Request::kDescriptorRequestSize, 0);
  WriteU32(reply.data(), port);
  WriteU16(reply.data() + Request::kDescriptorValue, static_cast<std::uint16_t>(0x0300 | index));
  WriteU16(reply.data() + Request::kDescriptorIndexField, language);
  WriteU16(reply.data() + Request::kDescriptorLengthField, 255);
  std::uint32_t returned = 0;
  if (!m_io.IoControl(m_handle, Request::kGetDescriptorFromNodeConnection, reply.data(),
                      Request::kDescriptorRequestSize, Request::kDescriptorRequestSize, &returned)) {
    return false;
  }
  constexpr std::uint32_t header = Request::kDescriptorRequestHeader;
  if (returned < header + 2 || returned > Request::kDescriptorRequestSize) {
    return false;
  }
  const std::uint8_t bLength = reply[header];
  const std::uint8_t bType = reply[header + 1];
  // A length below 2 would leave a negative character count.
  if (bType != Request::kStringDescriptorType || returned != bLength + header || bLength % 2 != 0 || bLength < 2) {
    return false;
  }
  descriptorLength = bLength;
  return true;
}

bool CIoControl::GetLanguageIds(std::uint32_t port, std::vector<std::uint16_t>& languages) {
  languages.clear();
  std::vector<std::uint8_t> reply;
  std::uint32_t length = 0;
  if (!QueryStringDescriptor(port, 0, 0, reply, length)) {
    return false;
  }
  const std::uint8_t* data = reply.data() + Request::kDescriptorRequestHeader + 2;
  for (std::uint32_t i = 0; i < (length - 2) / 2; ++i) {
    languages.push_back(static_cast<std::uint16_t>(data[2 * i] | data[2 * i + 1] << 8));
  }
  return true;
}

bool CIoControl::GetStringDescriptor(std::uint32_t port, std::uint8_t index, std::uint16_t language, std::string& text) {
  std::vector<std::uint8_t> reply;
  std::uint32_t length = 0;
  if (!QueryStringDescriptor(port, index, language, reply, length)) {
    return false;
  }
  text = Text::WideToMultiByte(ReadWide(reply.data() + Request::kDescriptorRequestHeader + 2, (length - 2) / 2));
  return true;
}

}  // namespace USB
