#include "framework/com/registrar.h"

#include <new>
#include <string>

#include "framework/handle.h"
#include "framework/module.h"

namespace Framework {
namespace {

using RegistryScript::COperation;
using RegistryScript::Mode;
using RegistryScript::OperationKind;

// Scripts are UTF-8 (ASCII in practice); the registry is written with the wide functions so a
// module path in any language reaches it unchanged.
bool Utf8ToWide(const std::string& text, std::wstring& out) {
  out.clear();
  if (text.empty()) return true;
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0);
  if (length <= 0) return false;
  out.resize(static_cast<std::size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(),
                               length) == length;
}

bool WideToUtf8(const std::wstring& text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  out.resize(static_cast<std::size_t>(length));
  return ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(),
                               length, nullptr, nullptr) == length;
}

HKEY RootKey(RegistryScript::Root root) {
  return root == RegistryScript::Root::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CLASSES_ROOT;
}

HRESULT LastErrorResult() {
  const DWORD error = ::GetLastError();
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

bool IsMissing(LONG status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

LONG Apply(const COperation& op, const std::wstring& path) {
  const HKEY root = RootKey(op.root);
  switch (op.kind) {
    case OperationKind::kCreateKey: {
      CRegKey key;
      return ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE, nullptr,
                               key.Put(), nullptr);
    }
    case OperationKind::kSetValue: {
      std::wstring name;
      std::wstring data;
      if (!Utf8ToWide(op.valueName, name) || !Utf8ToWide(op.data, data)) return ERROR_INVALID_DATA;
      CRegKey key;
      const LONG opened = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, key.Put());
      if (opened != ERROR_SUCCESS) return opened;
      const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
      return ::RegSetValueExW(key.Get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    }
    case OperationKind::kDeleteTree: {
      const LONG status = ::RegDeleteTreeW(root, path.c_str());
      return IsMissing(status) ? ERROR_SUCCESS : status;
    }
    case OperationKind::kDeleteKeyIfNoSubkeys: {
      DWORD subkeys = 0;
      {
        CRegKey key;
        const LONG opened = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, key.Put());
        if (IsMissing(opened)) return ERROR_SUCCESS;
        if (opened != ERROR_SUCCESS) return opened;
        const LONG queried = ::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        if (queried != ERROR_SUCCESS) return queried;
      }
      if (subkeys != 0) return ERROR_SUCCESS;
      const LONG status = ::RegDeleteKeyW(root, path.c_str());
      return IsMissing(status) ? ERROR_SUCCESS : status;
    }
  }
  return ERROR_INVALID_FUNCTION;
}

}  // namespace

HRESULT UpdateRegistryFromScript(std::string_view script, Mode mode, HMODULE module,
                                 const RegistryScript::Replacements& replacements) noexcept {
  try {
    std::string modulePath;
    if (!WideToUtf8(ModuleFileNameWide(module), modulePath) || modulePath.empty()) return E_FAIL;
    RegistryScript::Replacements all = replacements;
    all.emplace_back("MODULE", modulePath);

    RegistryScript::CScript parsed;
    if (!RegistryScript::Parse(script, all, parsed)) return kInvalidRegistryScript;

    HRESULT first = S_OK;
    for (const COperation& op : RegistryScript::Plan(parsed, mode)) {
      std::wstring path;
      const LONG status = Utf8ToWide(op.path, path) ? Apply(op, path) : ERROR_INVALID_DATA;
      if (status == ERROR_SUCCESS) continue;
      if (mode == Mode::kRegister) return HRESULT_FROM_WIN32(status);
      if (SUCCEEDED(first)) first = HRESULT_FROM_WIN32(status);
    }
    return first;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT UpdateRegistryFromResource(HMODULE module, UINT id, Mode mode,
                                   const RegistryScript::Replacements& replacements) noexcept {
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
  if (resource == nullptr) return LastErrorResult();
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return LastErrorResult();
  const DWORD size = ::SizeofResource(module, resource);
  return UpdateRegistryFromScript(std::string_view(static_cast<const char*>(data), size), mode, module, replacements);
}

}  // namespace Framework
