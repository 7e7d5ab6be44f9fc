// Strings of a module's string table. Tables are stored in UTF-16; the multibyte form is in
// the thread's code page, as the system's own multibyte loader gives it.
#pragma once

#include <windows.h>

#include <string>

namespace Framework {

// False when the module has no string with that id (an empty string counts as none).
bool TryLoadResourceString(HMODULE module, UINT id, std::string& text);
bool TryLoadResourceString(HMODULE module, UINT id, std::u16string& text);

// The string, or an empty one when there is none.
std::string LoadResourceString(HMODULE module, UINT id);
std::u16string LoadResourceStringWide(HMODULE module, UINT id);

}  // namespace Framework
