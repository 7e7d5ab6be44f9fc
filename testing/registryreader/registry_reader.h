// Reading back what a registration wrote. `view` is 0 for this process's own registry view, or
// KEY_WOW64_64KEY / KEY_WOW64_32KEY for one of the two views.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/handle.h"

namespace Testing {

inline bool KeyExists(HKEY root, const std::wstring& path, REGSAM view = 0) {
  Framework::CRegKey key;
  return ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) == ERROR_SUCCESS;
}

// A string value; an empty name is the key's default value.
inline std::optional<std::wstring> StringValue(HKEY root, const std::wstring& path, const std::wstring& name = L"",
                                               REGSAM view = 0) {
  Framework::CRegKey key;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return std::nullopt;
  wchar_t buffer[2048] = {};
  DWORD bytes = sizeof buffer - sizeof(wchar_t);
  DWORD type = 0;
  if (::RegQueryValueExW(key.Get(), name.empty() ? nullptr : name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  return std::wstring(buffer);
}

// The names of a key's subkeys, or of its values (the default value, when set, is the empty name).
inline std::vector<std::wstring> Names(HKEY root, const std::wstring& path, bool values, REGSAM view) {
  std::vector<std::wstring> names;
  Framework::CRegKey key;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    const LONG status = values ? ::RegEnumValueW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr)
                               : ::RegEnumKeyExW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

inline std::vector<std::wstring> Subkeys(HKEY root, const std::wstring& path, REGSAM view = 0) {
  return Names(root, path, false, view);
}

inline std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& path, REGSAM view = 0) {
  return Names(root, path, true, view);
}

// Deletes a key with everything below it, in the given view; a missing key is fine.
inline void DeleteTree(HKEY root, const std::wstring& path, REGSAM view = 0) {
  Framework::CRegKey parent;
  const std::size_t cut = path.rfind(L'\\');
  const std::wstring parentPath = cut == std::wstring::npos ? L"" : path.substr(0, cut);
  const std::wstring leaf = cut == std::wstring::npos ? path : path.substr(cut + 1);
  if (::RegOpenKeyExW(root, parentPath.c_str(), 0, KEY_ALL_ACCESS | view, parent.Put()) != ERROR_SUCCESS) return;
  ::RegDeleteTreeW(parent.Get(), leaf.c_str());
}

// Creates the key (and its parents) with a string value; an empty name is the default value.
inline bool WriteString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& data,
                        REGSAM view = 0) {
  Framework::CRegKey key;
  if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, key.Put(), nullptr) !=
      ERROR_SUCCESS)
    return false;
  return ::RegSetValueExW(key.Get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace Testing
