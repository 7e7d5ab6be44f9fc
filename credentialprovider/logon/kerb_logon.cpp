#include "credentialprovider/logon/kerb_logon.h"

#include <objbase.h>
#include <shlwapi.h>

#include <cstring>
#include <cwchar>

#include "foundation/secure/cotaskmem_wipe.h"
#include "framework/handle.h"

namespace CredentialProvider {
namespace {

constexpr std::size_t kMaxStringBytes = 0xFFFF;
constexpr char kNegotiate[] = "Negotiate";

bool Succeeded(NTSTATUS status) { return status >= 0; }

// A terminated copy of `length` characters of `text` in task memory.
HRESULT CopyToTaskMemory(const wchar_t* text, std::size_t length, Framework::CCoTaskMemory& out) {
  out.Reset(::CoTaskMemAlloc((length + 1) * sizeof(wchar_t)));
  if (!out) return E_OUTOFMEMORY;
  auto* copy = static_cast<wchar_t*>(out.Get());
  if (length != 0) std::wmemcpy(copy, text, length);
  copy[length] = L'\0';
  return S_OK;
}

// A UNICODE_STRING over a terminated text, or false when its length does not fit one.
bool Describe(PCWSTR text, UNICODE_STRING& out) {
  const std::size_t bytes = std::wcslen(text) * sizeof(wchar_t);
  if (bytes > kMaxStringBytes) return false;
  out.Length = static_cast<USHORT>(bytes);
  out.MaximumLength = static_cast<USHORT>(bytes);
  out.Buffer = const_cast<PWSTR>(text);
  return true;
}

// Copies the string's bytes to `at` and points the packed string there, as an offset from `start`.
void PackString(const UNICODE_STRING& source, BYTE* start, BYTE*& at, UNICODE_STRING& packed) {
  packed.Length = source.Length;
  packed.MaximumLength = source.Length;
  packed.Buffer = reinterpret_cast<PWSTR>(static_cast<ULONG_PTR>(at - start));
  if (source.Length != 0) std::memcpy(at, source.Buffer, source.Length);
  at += source.Length;
}

}  // namespace

HRESULT SplitDomainAndUsername(PCWSTR qualifiedName, PWSTR* domain, PWSTR* user) noexcept {
  if (domain == nullptr || user == nullptr) return E_INVALIDARG;
  *domain = nullptr;
  *user = nullptr;
  if (qualifiedName == nullptr) return E_UNEXPECTED;
  const wchar_t* separator = std::wcschr(qualifiedName, L'\\');
  if (separator == nullptr) return E_UNEXPECTED;
  Framework::CCoTaskMemory domainPart;
  Framework::CCoTaskMemory userPart;
  HRESULT hr = CopyToTaskMemory(qualifiedName, static_cast<std::size_t>(separator - qualifiedName), domainPart);
  if (SUCCEEDED(hr)) hr = CopyToTaskMemory(separator + 1, std::wcslen(separator + 1), userPart);
  if (FAILED(hr)) return hr;
  *domain = static_cast<PWSTR>(domainPart.Release());
  *user = static_cast<PWSTR>(userPart.Release());
  return S_OK;
}

HRESULT ProtectIfNecessaryAndCopyPassword(PCWSTR password, CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, PWSTR* copy,
                                          ILogonApi& api) noexcept {
  if (copy == nullptr || password == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  // The Cred functions only read the text; their declarations predate const.
  const auto text = const_cast<LPWSTR>(password);
  bool plainCopy = scenario == CPUS_CREDUI;
  if (!plainCopy) {
    CRED_PROTECTION_TYPE protection = CredUnprotected;
    plainCopy = api.CredIsProtectedW(text, &protection) && protection != CredUnprotected;
  }
  if (plainCopy) return ::SHStrDupW(password, copy);

  // The count the protection is asked for includes the terminator.
  const std::size_t length = std::wcslen(password) + 1;
  if (length > MAXDWORD) return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);
  DWORD protectedCount = 0;
  if (api.CredProtectW(FALSE, text, static_cast<DWORD>(length), nullptr, &protectedCount, nullptr)) {
    return E_UNEXPECTED;  // no protected text fits in no buffer
  }
  const DWORD sizeError = api.LastError();
  if (sizeError != ERROR_INSUFFICIENT_BUFFER) return HResultFromWin32Error(sizeError);
  if (protectedCount == 0 || protectedCount > MAXDWORD / sizeof(wchar_t)) return E_UNEXPECTED;

  const std::size_t bytes = protectedCount * sizeof(wchar_t);
  Secure::CWipingTaskMemory protectedText(::CoTaskMemAlloc(bytes), bytes);
  if (protectedText.Get() == nullptr) return E_OUTOFMEMORY;
  auto* protectedChars = static_cast<PWSTR>(protectedText.Get());
  DWORD written = protectedCount;
  if (!api.CredProtectW(FALSE, text, static_cast<DWORD>(length), protectedChars, &written, nullptr)) {
    return HResultFromWin32Error(api.LastError());
  }
  // Whatever is read from it later stops inside the block.
  protectedChars[protectedCount - 1] = L'\0';
  *copy = static_cast<PWSTR>(protectedText.Release());
  return S_OK;
}

HRESULT KerbInteractiveUnlockLogonInit(PCWSTR domain, PCWSTR user, PCWSTR password,
                                       CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                                       KERB_INTERACTIVE_UNLOCK_LOGON* logon) noexcept {
  if (domain == nullptr || user == nullptr || password == nullptr || logon == nullptr) return E_INVALIDARG;
  KERB_INTERACTIVE_UNLOCK_LOGON made;
  std::memset(&made, 0, sizeof made);
  switch (scenario) {
    case CPUS_LOGON:
      made.Logon.MessageType = KerbInteractiveLogon;
      break;
    case CPUS_UNLOCK_WORKSTATION:
      made.Logon.MessageType = KerbWorkstationUnlockLogon;
      break;
    case CPUS_CREDUI:
      made.Logon.MessageType = static_cast<KERB_LOGON_SUBMIT_TYPE>(0);
      break;
    default:
      return E_INVALIDARG;
  }
  if (!Describe(domain, made.Logon.LogonDomainName) || !Describe(user, made.Logon.UserName) ||
      !Describe(password, made.Logon.Password)) {
    return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);
  }
  *logon = made;
  return S_OK;
}

HRESULT KerbInteractiveUnlockLogonPack(const KERB_INTERACTIVE_UNLOCK_LOGON& logon, BYTE** packed,
                                       DWORD* size) noexcept {
  if (packed == nullptr || size == nullptr) return E_INVALIDARG;
  *packed = nullptr;
  *size = 0;
  const KERB_INTERACTIVE_LOGON& in = logon.Logon;
  // Three 16-bit lengths after the structure: the sum cannot overflow a DWORD.
  const DWORD total = static_cast<DWORD>(sizeof(KERB_INTERACTIVE_UNLOCK_LOGON)) + in.LogonDomainName.Length +
                      in.UserName.Length + in.Password.Length;
  auto* buffer = static_cast<BYTE*>(::CoTaskMemAlloc(total));
  if (buffer == nullptr) return E_OUTOFMEMORY;
  std::memset(buffer, 0, total);

  KERB_INTERACTIVE_UNLOCK_LOGON head;
  std::memset(&head, 0, sizeof head);
  head.Logon.MessageType = in.MessageType;
  head.LogonId = logon.LogonId;
  BYTE* at = buffer + sizeof(KERB_INTERACTIVE_UNLOCK_LOGON);
  PackString(in.LogonDomainName, buffer, at, head.Logon.LogonDomainName);
  PackString(in.UserName, buffer, at, head.Logon.UserName);
  PackString(in.Password, buffer, at, head.Logon.Password);
  std::memcpy(buffer, &head, sizeof head);

  *packed = buffer;
  *size = total;
  return S_OK;
}

HRESULT RetrieveNegotiateAuthPackage(ULONG* package, ILogonApi& api) noexcept {
  if (package == nullptr) return E_INVALIDARG;
  *package = 0;
  HANDLE lsa = nullptr;
  NTSTATUS status = api.LsaConnectUntrusted(&lsa);
  if (!Succeeded(status)) return HRESULT_FROM_NT(status);

  LSA_STRING name;
  name.Buffer = const_cast<PCHAR>(kNegotiate);
  name.Length = static_cast<USHORT>(sizeof kNegotiate - 1);
  name.MaximumLength = static_cast<USHORT>(sizeof kNegotiate);
  ULONG id = 0;
  status = api.LsaLookupAuthenticationPackage(lsa, &name, &id);
  api.LsaDeregisterLogonProcess(lsa);
  if (!Succeeded(status)) return HRESULT_FROM_NT(status);
  *package = id;
  return S_OK;
}

}  // namespace CredentialProvider
