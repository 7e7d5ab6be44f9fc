#include "credentialprovider/logon/field_descriptor_copy.h"

#include <objbase.h>
#include <shlwapi.h>

#include <string>

#include "framework/handle.h"
#include "framework/module.h"
#include "framework/string_resource.h"

namespace CredentialProvider {

HRESULT GetFieldDescriptorCopy(const CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR& descriptor, UINT labelId,
                               CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** copy) noexcept {
  if (copy == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  try {
    const std::u16string label = Framework::LoadResourceStringWide(Framework::CurrentModule(), labelId);
    Framework::CCoTaskMemory block(::CoTaskMemAlloc(sizeof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR)));
    if (!block) return E_OUTOFMEMORY;
    auto* made = static_cast<CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR*>(block.Get());
    *made = descriptor;
    made->pszLabel = nullptr;
    const HRESULT hr = ::SHStrDupW(reinterpret_cast<const wchar_t*>(label.c_str()), &made->pszLabel);
    if (FAILED(hr)) return hr;
    *copy = static_cast<CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR*>(block.Release());
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace CredentialProvider
