// The full path of a loaded module's file, on Windows, however long it is.
#pragma once

#include <windows.h>

#include <string>

namespace Path {

// The file name of `module` (null: the program's own), read into a buffer of 512 characters
// that doubles until the name fits. False when it cannot be read, or would pass 2^30
// characters.
bool GetModulePath(HMODULE module, std::string& path);

}  // namespace Path
