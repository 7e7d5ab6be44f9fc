#include "foundation/usb/config_manager.h"

#include <cstring>

#include "foundation/text/cp932.h"

namespace USB {
namespace {

constexpr std::uint32_t kBufferSize = 200;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One %x conversion: optional white space, sign and 0x prefix, then at least one digit.
bool ScanHex(std::string_view id, std::size_t& pos, std::uint32_t& value) {
  while (pos < id.size() && IsSpace(id[pos])) ++pos;
  bool negative = false;
  if (pos < id.size() && (id[pos] == '+' || id[pos] == '-')) {
    negative = id[pos] == '-';
    ++pos;
  }
  if (pos + 2 < id.size() && id[pos] == '0' && (id[pos + 1] == 'x' || id[pos + 1] == 'X') && HexValue(id[pos + 2]) >= 0) {
    pos += 2;
  }
  if (pos >= id.size() || HexValue(id[pos]) < 0) {
    return false;
  }
  std::uint32_t v = 0;
  while (pos < id.size() && HexValue(id[pos]) >= 0) {
    v = v * 16 + static_cast<std::uint32_t>(HexValue(id[pos]));
    ++pos;
  }
  value = negative ? 0u - v : v;
  return true;
}

bool ScanLiteral(std::string_view id, std::size_t& pos, std::string_view literal) {
  if (id.substr(pos, literal.size()) != literal) {
    return false;
  }
  pos += literal.size();
  return true;
}

}  // namespace

bool GetDevNodeRegistryProperty(IDeviceIo& io, DevNode node, std::uint32_t property, std::string& text) {
  if (node == 0) {
    return false;
  }
  char buffer[kBufferSize] = {};
  if (!io.GetRegistryProperty(node, property, buffer, kBufferSize)) {
    return false;
  }
  text.assign(buffer, strnlen(buffer, kBufferSize));
  return true;
}

bool GetDevNodeDeviceId(IDeviceIo& io, DevNode node, std::string& text) {
  if (node == 0) {
    return false;
  }
  char buffer[kBufferSize] = {};
  if (!io.GetDeviceId(node, buffer, kBufferSize)) {
    return false;
  }
  text.assign(buffer, strnlen(buffer, kBufferSize));
  return true;
}

DevNode FindDevNodeByProperty(IDeviceIo& io, std::string_view driverKeyName) {
  DevNode root = 0;
  if (!io.LocateRoot(&root) || root == 0) {
    return 0;
  }
  DevNode node = root;
  for (;;) {
    std::string key;
    if (GetDevNodeRegistryProperty(io, node, kPropertyDriverKey, key) && Text::EqualsIgnoreCase(key, driverKeyName)) {
      return node;
    }
    DevNode next = 0;
    if (io.GetChild(node, &next) && next != 0) {
      node = next;
      continue;
    }
    // No child: the next sibling, else the nearest ancestor's next sibling.
    for (;;) {
      if (node == root) {
        return 0;
      }
      if (io.GetSibling(node, &next) && next != 0) {
        node = next;
        break;
      }
      if (!io.GetParent(node, &next) || next == 0) {
        return 0;
      }
      node = next;
    }
  }
}

int ScanUsbInstanceId(std::string_view id, std::uint16_t& vendorId, std::uint16_t& productId, std::string& serial) {
  std::size_t pos = 0;
  std::uint32_t vendor = 0;
  std::uint32_t product = 0;
  if (!ScanLiteral(id, pos, "USB\\VID_") || !ScanHex(id, pos, vendor)) {
    return 0;
  }
  if (!ScanLiteral(id, pos, "&PID_") || !ScanHex(id, pos, product)) {
    return 1;
  }
  if (!ScanLiteral(id, pos, "\\")) {
    return 2;
  }
  while (pos < id.size() && IsSpace(id[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < id.size() && !IsSpace(id[pos])) ++pos;
  if (pos == start) {
    return 2;
  }
  vendorId = static_cast<std::uint16_t>(vendor);
  productId = static_cast<std::uint16_t>(product);
  serial.assign(id.substr(start, pos - start));
  return 3;
}

int ParseUsbInstanceId(IDeviceIo& io, DevNode node, std::uint16_t& vendorId, std::uint16_t& productId,
                       std::string& serial, std::string& location) {
  if (node == 0) {
    return 0;
  }
  std::string id;
  if (GetDevNodeDeviceId(io, node, id)) {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string scanned;
    if (ScanUsbInstanceId(id, vendor, product, scanned) == 3) {
      vendorId = vendor;
      productId = product;
    }
    serial = scanned.find('&') == std::string::npos ? scanned : std::string();
  }
  std::string info;
  if (GetDevNodeRegistryProperty(io, node, kPropertyLocationInformation, info)) {
    location = info;
  }
  return 1;
}

}  // namespace USB
