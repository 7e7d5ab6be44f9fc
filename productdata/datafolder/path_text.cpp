#include "productdata/datafolder/path_text.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsBareDrive(const std::string& path) { return path.size() == 2 && path[1] == ':'; }

// Offset of the last character that is a real backslash (not a trail byte), or npos.
std::size_t LastCharacterIfBackslash(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    last = i;
    if (Text::IsCp932LeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
    }
  }
  if (last != std::string::npos && path[last] == '\\' && last == path.size() - 1) {
    return last;
  }
  return std::string::npos;
}

// Drive and directory, as standard path splitting gives them: everything up to and including the
// last separator.
std::string DriveAndDirectory(const std::string& path) {
  const std::size_t separator = FindLastSeparator(path);
  if (separator == std::string::npos) {
    return IsBareDrive(path.substr(0, 2)) ? path.substr(0, 2) : std::string();
  }
  return path.substr(0, separator + 1);
}

}  // namespace

std::size_t FindLastSeparator(const std::string& path) {
  std::size_t found = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (Text::IsCp932LeadByte(byte)) {
      ++i;
      continue;
    }
    if (IsSeparator(path[i])) {
      found = i;
    }
  }
  return found;
}

std::string AddTrailingBackslash(const std::string& path) {
  if (LastCharacterIfBackslash(path) != std::string::npos) {
    return path;
  }
  return path + '\\';
}

std::string RemoveTrailingBackslash(const std::string& path) {
  if (LastCharacterIfBackslash(path) == std::string::npos) {
    return path;
  }
  return path.substr(0, path.size() - 1);
}

std::string GetAncestorFolderPath(const std::string& path, int levels) {
  std::string result = RemoveTrailingBackslash(path);
  for (int i = 0; i < levels && !result.empty(); ++i) {
    result = RemoveTrailingBackslash(DriveAndDirectory(result));
  }
  if (IsBareDrive(result)) {
    result += '\\';
  }
  return result;
}
