// The module (exe or dll) whose code is running, for resources and window classes. Inside a
// dll this is the dll, not the program that loaded it.
#pragma once

#include <windows.h>

#include <string>

namespace Framework {

HMODULE CurrentModule() noexcept;

// The module's full path, however long; empty when the system cannot tell it.
std::wstring ModuleFileNameWide(HMODULE module);

}  // namespace Framework
