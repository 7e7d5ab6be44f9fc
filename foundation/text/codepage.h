// Conversion between multibyte text in code page 932 and UTF-16. The product converts with the
// thread's ANSI code page (932 on the machines it runs on); the native build uses iconv's CP932.
#pragma once

#include <string>
#include <string_view>

namespace Text {

// Bytes that are not valid code page 932 become U+FFFD (Windows: the code page's own
// replacement character); the rest is converted as usual.
std::u16string MultiByteToWide(std::string_view cp932);

// Characters without an exact code page 932 form (and lone surrogates) become "?"; nothing is
// ever replaced by a look-alike ("best fit"), so a name or a path can never turn into another
// one. `usedDefaultChar`, when given, tells whether that happened.
std::string WideToMultiByte(std::u16string_view wide, bool* usedDefaultChar = nullptr);

}  // namespace Text
