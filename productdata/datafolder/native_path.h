// Natively the product's backslash paths name POSIX paths: every real backslash becomes a slash
// (a trail byte 0x5C of a double-byte character stays).
#pragma once

#include <string>

namespace Quorvel::DataFolder {

std::string ToNativePath(const std::string& path);

}  // namespace Quorvel::DataFolder
