// Folder and file paths in code page 932, where the byte 0x5C can be the second byte of a
// double-byte character and then is not a path separator.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace QuorvelLogger {

// Index of the last "\" that is a separator, or npos.
size_t LastSeparator(std::string_view path);
bool EndsWithSeparator(std::string_view path);
// folder, then "\" unless the folder already ends with one, then name.
std::string JoinPath(std::string_view folder, std::string_view name);

// The host's setting directory from the buffer it filled: nullopt when the text is empty,
// has no terminator within capacity bytes, or is not an absolute path ("X:\..." or "\\...").
std::optional<std::string> SettingDirectoryFromBuffer(const char* buffer, size_t capacity);

// The path of a library next to a module, from the module path the system gave. nullopt when
// the path filled the buffer (it may be truncated), is empty or has no separator.
std::optional<std::string> SiblingPath(const char* modulePath, size_t length, size_t capacity, std::string_view name);

}  // namespace QuorvelLogger
