#include "credentialprovider/logon/logon_serialization.h"

#include <objbase.h>

#include <cwchar>

#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/logon/kerb_logon.h"
#include "foundation/secure/cotaskmem_wipe.h"
#include "framework/handle.h"

namespace CredentialProvider {
namespace {

// CRED_PACK_PROTECTED_CREDENTIALS | CRED_PACK_ID_PROVIDER_CREDENTIALS.
constexpr DWORD kMicrosoftAccountPackFlags = CRED_PACK_PROTECTED_CREDENTIALS | CRED_PACK_ID_PROVIDER_CREDENTIALS;

// The packed logon for a local or domain account, in a block that is wiped if it is dropped.
HRESULT PackLocalOrDomainLogon(PCWSTR password, PCWSTR qualifiedName, CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                               ILogonApi& api, Secure::CWipingTaskMemory& packed) {
  PWSTR domainText = nullptr;
  PWSTR userText = nullptr;
  HRESULT hr = SplitDomainAndUsername(qualifiedName, &domainText, &userText);
  const Framework::CCoTaskMemory domain(domainText);
  const Framework::CCoTaskMemory user(userText);
  if (FAILED(hr)) return hr;

  PWSTR protectedText = nullptr;
  hr = ProtectIfNecessaryAndCopyPassword(password, scenario, &protectedText, api);
  if (FAILED(hr)) return hr;
  const Secure::CWipingTaskMemory protectedPassword(protectedText, (std::wcslen(protectedText) + 1) * sizeof(wchar_t));

  KERB_INTERACTIVE_UNLOCK_LOGON logon;
  hr = KerbInteractiveUnlockLogonInit(domainText, userText, protectedText, scenario, &logon);
  if (FAILED(hr)) return hr;
  BYTE* buffer = nullptr;
  DWORD size = 0;
  hr = KerbInteractiveUnlockLogonPack(logon, &buffer, &size);
  if (FAILED(hr)) return hr;
  packed = Secure::CWipingTaskMemory(buffer, size);
  return S_OK;
}

// The packed credentials of a Microsoft account: the size first, then the packing itself.
HRESULT PackMicrosoftAccountLogon(PCWSTR password, PCWSTR qualifiedName, ILogonApi& api,
                                  Secure::CWipingTaskMemory& packed) {
  // The function only reads both texts; its declaration predates const.
  const auto user = const_cast<LPWSTR>(qualifiedName);
  const auto secret = const_cast<LPWSTR>(password);
  DWORD size = 0;
  if (api.CredPackAuthenticationBufferW(kMicrosoftAccountPackFlags, user, secret, nullptr, &size)) {
    return E_UNEXPECTED;  // packed credentials never fit in no buffer
  }
  const DWORD sizeError = api.LastError();
  if (sizeError != ERROR_INSUFFICIENT_BUFFER) return HResultFromWin32Error(sizeError);

  Secure::CWipingTaskMemory buffer(::CoTaskMemAlloc(size), size);
  if (buffer.Get() == nullptr) return E_OUTOFMEMORY;
  DWORD written = size;
  if (!api.CredPackAuthenticationBufferW(kMicrosoftAccountPackFlags, user, secret, static_cast<BYTE*>(buffer.Get()),
                                         &written)) {
    return HResultFromWin32Error(api.LastError());
  }
  if (written > size) return E_UNEXPECTED;
  void* block = buffer.Release();
  packed = Secure::CWipingTaskMemory(block, written);
  return S_OK;
}

}  // namespace

HRESULT BuildLogonSerialization(PCWSTR password, PCWSTR qualifiedName, CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                                int localAccount, CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                                CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization, ILogonApi& api) noexcept {
  if (response == nullptr || serialization == nullptr || password == nullptr) return E_INVALIDARG;
  if (qualifiedName == nullptr || *qualifiedName == L'\0') return E_UNEXPECTED;
  try {
    ULONG package = 0;
    HRESULT hr = RetrieveNegotiateAuthPackage(&package, api);
    if (FAILED(hr)) return hr;

    Secure::CWipingTaskMemory packed;
    hr = localAccount == 1 ? PackLocalOrDomainLogon(password, qualifiedName, scenario, api, packed)
                           : PackMicrosoftAccountLogon(password, qualifiedName, api, packed);
    if (FAILED(hr)) return hr;

    serialization->ulAuthenticationPackage = package;
    serialization->clsidCredentialProvider = kProviderClassId;
    serialization->cbSerialization = static_cast<ULONG>(packed.Size());
    serialization->rgbSerialization = static_cast<byte*>(packed.Release());
    *response = CPGSR_RETURN_CREDENTIAL_FINISHED;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace CredentialProvider
