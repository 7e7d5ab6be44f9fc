// Wiping of the wide strings that COM hands over in CoTaskMemAlloc memory (texts given to and
// taken from the logon user interface). Windows only.
#pragma once

namespace Secure {

// When text is not null: zero its characters, free it with CoTaskMemFree and set it to null.
void WipeCoTaskMemString(wchar_t*& text) noexcept;

}  // namespace Secure
