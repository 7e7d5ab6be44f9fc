// Loading Tarnix.dll or its test build into a test program and reaching its exports. The test
// program defines TARNIX_DLL and TARNIX_TEST_BUILD_DLL as the build-tree paths of the two.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

#include "framework/handle.h"
#include "testing/providertestbuild/test_platform_export.h"

namespace TarnixTest {

// A build-tree path as this program under Wine sees it (drive Z: is the build machine's root).
inline std::wstring WindowsPath(const char* unixPath) {
  std::wstring path = L"Z:";
  for (const char* p = unixPath; *p != '\0'; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

inline std::wstring TarnixPath() { return WindowsPath(TARNIX_DLL); }
inline std::wstring TestBuildPath() { return WindowsPath(TARNIX_TEST_BUILD_DLL); }

class CLoadedDll {
 public:
  using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  using HresultFunction = HRESULT(STDAPICALLTYPE*)();
  using InstallFunction = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);

  explicit CLoadedDll(const std::wstring& path) : m_module(::LoadLibraryW(path.c_str())) {}

  bool IsLoaded() const { return m_module.IsValid(); }
  HMODULE Handle() const { return m_module.Get(); }
  void Free() { m_module.Reset(); }
  // Hands the module over to a caller that frees it itself.
  HMODULE Detach() { return m_module.Release(); }

  template <class Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(m_module.Get(), name)));
  }

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) const {
    return Export<GetClassObjectFunction>("DllGetClassObject")(clsid, iid, out);
  }
  HRESULT CanUnloadNow() const { return Export<HresultFunction>("DllCanUnloadNow")(); }
  HRESULT RegisterServer() const { return Export<HresultFunction>("DllRegisterServer")(); }
  HRESULT UnregisterServer() const { return Export<HresultFunction>("DllUnregisterServer")(); }
  HRESULT Install(BOOL install) const { return Export<InstallFunction>("DllInstall")(install, L"ignored"); }
  // The test build only.
  HRESULT SetUpTestPlatform(const CredentialProvider::CPlatform& platform) const {
    return Export<Testing::SetUpTestPlatformFunction>(Testing::kSetUpTestPlatformExport)(&platform);
  }

 private:
  Framework::CModule m_module;
};

}  // namespace TarnixTest
