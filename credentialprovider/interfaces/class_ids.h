// The COM identities of this product's credential provider: its two classes and its type
// library, which is also the module's application id.
#pragma once

#include <windows.h>

namespace CredentialProvider {

// {54d6dfa3-f466-4a9c-9613-92ecb44d4f2a}: the provider, whose tiles sign in with a key.
inline constexpr CLSID kProviderClassId = {
    0x54d6dfa3, 0xf466, 0x4a9c, {0x96, 0x13, 0x92, 0xec, 0xb4, 0x4d, 0x4f, 0x2a}};
// {dc26c0fa-357e-4ec3-9e01-ab487bb9db75}: the filter over the other providers.
inline constexpr CLSID kFilterClassId = {
    0xdc26c0fa, 0x357e, 0x4ec3, {0x9e, 0x01, 0xab, 0x48, 0x7b, 0xb9, 0xdb, 0x75}};
// "CredentialProviderLib" {3765546a-979e-4916-bbdc-a1097ca6601d}, version 1.0.
inline constexpr GUID kTypeLibraryId = {
    0x3765546a, 0x979e, 0x4916, {0xbb, 0xdc, 0xa1, 0x09, 0x7c, 0xa6, 0x60, 0x1d}};
inline constexpr char kApplicationIdText[] = "{3765546a-979e-4916-bbdc-a1097ca6601d}";

}  // namespace CredentialProvider
