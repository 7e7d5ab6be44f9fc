/*
 * Splits and joins code page 932 paths as raw bytes. Each separator search scans from the front,
 * because only a forward walk can tell a real backslash from the second byte of a double-byte
 * character.
 */
#include "loggerplugin/core/path_text.h"

#include <cstring>

#include "foundation/text/cp932.h"

namespace QuorvelLogger {

size_t LastSeparator(std::string_view path) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (Text::IsCp932LeadByte(c)) {
      // For the bytes 0x83 0x5C the 0x5C is skipped here and not taken as a backslash.
      ++i;  // the trail byte is never a separator
    } else if (c == '\\') {
      last = i;
    }
  }
  return last;
}

// The empty test comes first because size() - 1 would wrap to npos and match the "not found"
// result.
bool EndsWithSeparator(std::string_view path) { return !path.empty() && LastSeparator(path) == path.size() - 1; }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!EndsWithSeparator(path)) path += '\\';
  path += name;
  return path;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAbsolute(std::string_view path) {
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

}  // namespace

std::optional<std::string> SettingDirectoryFromBuffer(const char* buffer, size_t capacity) {
  if (buffer == nullptr) return std::nullopt;
  // The search stops at capacity, so a buffer without a terminator is not read past its end.
  const void* terminator = std::memchr(buffer, 0, capacity);
  if (terminator == nullptr) return std::nullopt;
  const std::string_view text(buffer, static_cast<size_t>(static_cast<const char*>(terminator) - buffer));
  if (text.empty() || !IsAbsolute(text)) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> SiblingPath(const char* modulePath, size_t length, size_t capacity, std::string_view name) {
  if (modulePath == nullptr || length == 0 || length >= capacity) return std::nullopt;
  const std::string_view path(modulePath, length);
  const size_t separator = LastSeparator(path);
  if (separator == std::string_view::npos) return std::nullopt;
  std::string sibling(path.substr(0, separator + 1));
  sibling += name;
  return sibling;
}

}  // namespace QuorvelLogger
