// The path of a special folder of the shell (CSIDL), on Windows.
#pragma once

#include <string>

namespace Path {

// True when the folder's item list and its file-system path could both be had.
bool GetSpecialFolderPath(int csidl, std::string& path);

}  // namespace Path
