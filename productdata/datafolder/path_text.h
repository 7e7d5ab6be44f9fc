// Path text in code page 932: a byte 0x5C that is the trail byte of a double-byte character is
// not a backslash.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/text/cp932.h"

// The offset of the last real backslash or slash, or npos.
std::size_t FindLastSeparator(const std::string& path);

// Appends a backslash unless the path already ends with one.
std::string AddTrailingBackslash(const std::string& path);
// Removes one backslash when it is the last character.
std::string RemoveTrailingBackslash(const std::string& path);
// `levels` folders up, keeping drive and directory; a bare drive keeps its backslash.
std::string GetAncestorFolderPath(const std::string& path, int levels);
