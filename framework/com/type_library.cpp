#include "framework/com/type_library.h"

#include <oleauto.h>

#include <cwchar>
#include <string>

#include "framework/handle.h"
#include "framework/module.h"

namespace Framework {
namespace {

// The type library's own interface, released when the scope ends.
class CTypeLibrary {
 public:
  CTypeLibrary() = default;
  CTypeLibrary(const CTypeLibrary&) = delete;
  CTypeLibrary& operator=(const CTypeLibrary&) = delete;
  ~CTypeLibrary() {
    if (m_library != nullptr) m_library->Release();
  }
  ITypeLib** Put() noexcept { return &m_library; }
  ITypeLib* Get() const noexcept { return m_library; }

 private:
  ITypeLib* m_library = nullptr;
};

HRESULT Load(const std::wstring& path, CTypeLibrary& library) {
  if (path.empty()) return E_FAIL;
  return ::LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put());
}

// Whether TypeLib\{id}\major.minor is registered at all.
bool IsRegistered(const TLIBATTR& attributes) {
  wchar_t* text = nullptr;
  if (FAILED(::StringFromCLSID(attributes.guid, &text))) return true;
  wchar_t version[32];
  std::swprintf(version, sizeof version / sizeof version[0], L"\\%x.%x", attributes.wMajorVerNum,
                attributes.wMinorVerNum);
  const std::wstring path = std::wstring(L"TypeLib\\") + text + version;
  ::CoTaskMemFree(text);
  CRegKey key;
  return ::RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_FILE_NOT_FOUND;
}

}  // namespace

HRESULT RegisterModuleTypeLibrary(HMODULE module) noexcept {
  try {
    const std::wstring path = ModuleFileNameWide(module);
    CTypeLibrary library;
    const HRESULT loaded = Load(path, library);
    if (FAILED(loaded)) return loaded;
    // RegisterTypeLib only reads the path; its declaration is older than const.
    return ::RegisterTypeLib(library.Get(), const_cast<OLECHAR*>(path.c_str()), nullptr);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT UnregisterModuleTypeLibrary(HMODULE module) noexcept {
  try {
    CTypeLibrary library;
    const HRESULT loaded = Load(ModuleFileNameWide(module), library);
    if (FAILED(loaded)) return loaded;
    TLIBATTR* attributes = nullptr;
    const HRESULT described = library.Get()->GetLibAttr(&attributes);
    if (FAILED(described)) return described;
    const TLIBATTR copy = *attributes;
    library.Get()->ReleaseTLibAttr(attributes);
    if (!IsRegistered(copy)) return S_OK;
    return ::UnRegisterTypeLib(copy.guid, copy.wMajorVerNum, copy.wMinorVerNum, copy.lcid, copy.syskind);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace Framework
