// Runs a registry script (registry_script.h) against this process's registry view: a
// server's "REGISTRY" resources when it is registered and unregistered.
#pragma once

#include <windows.h>

#include <string_view>

#include "framework/com/registry_script.h"

namespace Framework {

// The answer for a script that is not valid; nothing of it was applied
// (HRESULT_FROM_WIN32(ERROR_INVALID_DATA)).
inline constexpr HRESULT kInvalidRegistryScript = static_cast<HRESULT>(0x8007000DL);

// Applies the script in the given mode. %MODULE% is the module's full path; `replacements`
// adds others. Registering stops at the first failure; unregistering carries on and answers
// its first failure. A key that is already gone is no failure when unregistering.
HRESULT UpdateRegistryFromScript(std::string_view script, RegistryScript::Mode mode, HMODULE module,
                                 const RegistryScript::Replacements& replacements = {}) noexcept;

// The same for the module's "REGISTRY" resource `id`.
HRESULT UpdateRegistryFromResource(HMODULE module, UINT id, RegistryScript::Mode mode,
                                   const RegistryScript::Replacements& replacements = {}) noexcept;

}  // namespace Framework
