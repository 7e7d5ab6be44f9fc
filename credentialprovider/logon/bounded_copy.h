// Copying a wide text into a buffer of a known number of characters.
#pragma once

#include <windows.h>

#include <cstddef>

namespace CredentialProvider {

// Copies `source` into `destination`, at most `count` characters with the terminator. A text
// that does not fit is cut and terminated, with STRSAFE_E_INSUFFICIENT_BUFFER; a count of 0 or
// above STRSAFE_MAX_CCH (the largest signed 32-bit count), or a null pointer, gives
// E_INVALIDARG and leaves the destination untouched.
HRESULT CopyWideStringBounded(wchar_t* destination, std::size_t count, const wchar_t* source) noexcept;

}  // namespace CredentialProvider
