// The texts a tile hands to the logon UI: from the DLL's string table, and each handed out as a
// copy of the logon UI's own (SHStrDupW, which allocates with CoTaskMemAlloc).
#pragma once

#include <windows.h>

#include <string>

namespace CredentialProvider {

// The text of the string, empty when the table has none.
std::u16string TileText(UINT id);

// A copy for the logon UI in *out; its failure is returned as its HRESULT, and *out is then null.
HRESULT CopyTextOut(const std::u16string& text, LPWSTR* out) noexcept;

}  // namespace CredentialProvider
