#include "testing/logonfake/fake_logon_api.h"

#include <cstring>

namespace Testing {
namespace {

// Any value that is not a real handle; the fake only checks that it comes back.
HANDLE FakeLsaHandle() { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x15A)); }

}  // namespace

NTSTATUS CFakeLogonApi::LsaConnectUntrusted(HANDLE* lsa) {
  *lsa = nullptr;
  if (connectStatus < 0) return connectStatus;
  ++connects;
  *lsa = FakeLsaHandle();
  return 0;
}

NTSTATUS CFakeLogonApi::LsaLookupAuthenticationPackage(HANDLE lsa, LSA_STRING* packageName, ULONG* package) {
  if (lsa != FakeLsaHandle()) return static_cast<NTSTATUS>(0xC0000008L);  // STATUS_INVALID_HANDLE
  lookedUpPackages.emplace_back(packageName->Buffer, packageName->Length);
  if (lookupStatus < 0) return lookupStatus;
  *package = negotiatePackage;
  return 0;
}

NTSTATUS CFakeLogonApi::LsaDeregisterLogonProcess(HANDLE lsa) {
  if (lsa != FakeLsaHandle()) return static_cast<NTSTATUS>(0xC0000008L);
  ++deregisters;
  return 0;
}

BOOL CFakeLogonApi::CredIsProtectedW(LPWSTR, CRED_PROTECTION_TYPE* protection) {
  ++isProtectedCalls;
  if (isProtectedFails) {
    m_lastError = ERROR_INVALID_PARAMETER;
    return FALSE;
  }
  *protection = reportedProtection;
  return TRUE;
}

BOOL CFakeLogonApi::CredProtectW(BOOL asSelf, LPWSTR text, DWORD textCount, LPWSTR protectedText,
                                 DWORD* protectedCount, CRED_PROTECTION_TYPE* protection) {
  protectCounts.push_back(textCount);
  protectAsSelf.push_back(asSelf != FALSE);
  // The count includes the terminator: the text proper is one shorter.
  const std::wstring plain(text, textCount == 0 ? 0 : textCount - 1);
  const std::wstring made = ProtectedForm(plain);
  const auto needed = static_cast<DWORD>(made.size() + 1);
  if (protectedText == nullptr) {
    *protectedCount = needed;
    if (protectSizeQuerySucceeds) return TRUE;
    m_lastError = protectSizeError;
    return FALSE;
  }
  if (protectError != ERROR_SUCCESS) {
    // A failing protection may leave part of its work behind in the buffer.
    std::memcpy(protectedText, made.c_str(), sizeof(wchar_t) * (*protectedCount < needed ? *protectedCount : needed));
    m_lastError = protectError;
    return FALSE;
  }
  if (*protectedCount < needed) {
    *protectedCount = needed;
    m_lastError = ERROR_INSUFFICIENT_BUFFER;
    return FALSE;
  }
  std::memcpy(protectedText, made.c_str(), sizeof(wchar_t) * needed);
  *protectedCount = needed;
  if (protection != nullptr) *protection = CredUserProtection;
  return TRUE;
}

BOOL CFakeLogonApi::CredPackAuthenticationBufferW(DWORD flags, LPWSTR userName, LPWSTR password, BYTE* packed,
                                                  DWORD* packedSize) {
  packFlags.push_back(flags);
  const std::wstring made = PackedForm(userName, password);
  const auto needed = static_cast<DWORD>(made.size() * sizeof(wchar_t));
  if (packed == nullptr) {
    *packedSize = needed;
    if (packSizeQuerySucceeds) return TRUE;
    m_lastError = packSizeError;
    return FALSE;
  }
  if (*packedSize < needed) {
    m_lastError = ERROR_INSUFFICIENT_BUFFER;
    return FALSE;
  }
  std::memcpy(packed, made.data(), needed);
  if (packError != ERROR_SUCCESS) {
    m_lastError = packError;
    return FALSE;
  }
  *packedSize = needed;
  return TRUE;
}

}  // namespace Testing
