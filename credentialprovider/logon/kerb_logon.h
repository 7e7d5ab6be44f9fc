// The steps that build an interactive logon for the "Negotiate" package: the package id, the
// split of a qualified name, the password's protection, and the KERB_INTERACTIVE_UNLOCK_LOGON
// in the packed form the logon UI hands on (strings after the structure, offsets for pointers).
//
// Every text handed out is allocated with CoTaskMemAlloc and belongs to the caller; a
// password copy must be zeroed before it is freed.
#pragma once

#include <windows.h>
#include <ntsecapi.h>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "credentialprovider/logon/logon_api.h"

namespace CredentialProvider {

// The texts before and after the first backslash; no backslash (an empty or missing name
// included) gives E_UNEXPECTED.
HRESULT SplitDomainAndUsername(PCWSTR qualifiedName, PWSTR* domain, PWSTR* user) noexcept;

// A plain copy for CredUI and for a password that is protected already; else the password
// protected for the current user (CredProtectW, asked for the size first).
HRESULT ProtectIfNecessaryAndCopyPassword(PCWSTR password, CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, PWSTR* copy,
                                          ILogonApi& api) noexcept;

// The structure for the scenario (message type 2 for logon, 7 for unlock, 0 for CredUI), its
// strings pointing at the given texts. A text over 0xFFFF bytes gives
// HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW).
HRESULT KerbInteractiveUnlockLogonInit(PCWSTR domain, PCWSTR user, PCWSTR password,
                                       CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario,
                                       KERB_INTERACTIVE_UNLOCK_LOGON* logon) noexcept;

// One buffer: the structure, then the domain, user and password bytes (no terminators), each
// string's Buffer replaced by its offset from the start of the buffer.
HRESULT KerbInteractiveUnlockLogonPack(const KERB_INTERACTIVE_UNLOCK_LOGON& logon, BYTE** packed,
                                       DWORD* size) noexcept;

// The id of the "Negotiate" package; an LSA failure comes back as HRESULT_FROM_NT.
HRESULT RetrieveNegotiateAuthPackage(ULONG* package, ILogonApi& api) noexcept;

}  // namespace CredentialProvider
