// The module (exe or dll) whose code is running, for resources and window classes. Inside a
// dll this is the dll, not the program that loaded it.
#pragma once

#include <windows.h>

namespace Framework {

HMODULE CurrentModule() noexcept;

}  // namespace Framework
