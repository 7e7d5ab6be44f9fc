// Registration of the type library that a server carries as its resource "1 TYPELIB" (see
// framework_add_type_library in framework/com/CMakeLists.txt).
#pragma once

#include <windows.h>

namespace Framework {

// Registers the module's type library under the module's full path.
HRESULT RegisterModuleTypeLibrary(HMODULE module) noexcept;
// Removes the registration of the module's type library; one that is not registered is no
// failure.
HRESULT UnregisterModuleTypeLibrary(HMODULE module) noexcept;

}  // namespace Framework
