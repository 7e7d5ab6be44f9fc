// The native stand-in for the Win32 conversion, over glibc's iconv. It converts one character at
// a time so that an unconvertible character is replaced and the rest still converted, and it
// keeps only characters that convert back to themselves, which is what refusing best fit means.
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "foundation/text/codepage.h"
#include "foundation/text/cp932.h"

namespace Text {

namespace {

class CConverter {
 public:
  CConverter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {
    if (m_handle == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert code page 932");
    }
  }
  ~CConverter() { iconv_close(m_handle); }
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  // Converts the whole input or answers false; `out` gets the converted bytes.
  bool Convert(const void* input, std::size_t length, std::string& out) {
    iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char buffer[16];
    auto* in = const_cast<char*>(static_cast<const char*>(input));
    std::size_t inLeft = length;
    while (inLeft > 0) {
      char* to = buffer;
      std::size_t toLeft = sizeof buffer;
      const std::size_t result = iconv(m_handle, &in, &inLeft, &to, &toLeft);
      out.append(buffer, static_cast<std::size_t>(to - buffer));
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        return false;
      }
    }
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    if (iconv(m_handle, nullptr, nullptr, &to, &toLeft) == static_cast<std::size_t>(-1)) {
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    return true;
  }

 private:
  iconv_t m_handle;
};

void AppendUtf16(std::u16string& wide, const std::string& utf16le) {
  for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) | (static_cast<unsigned char>(utf16le[i + 1]) << 8)));
  }
}

}  // namespace

std::u16string MultiByteToWide(std::string_view cp932) {
  CConverter toWide("UTF-16LE", "CP932");
  std::u16string wide;
  std::string units;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const std::size_t take = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
    if (toWide.Convert(cp932.data() + i, take, units) && !units.empty()) {
      AppendUtf16(wide, units);
    } else {
      wide.push_back(u'\uFFFD');
    }
    i += take;
  }
  return wide;
}

std::string WideToMultiByte(std::u16string_view wide, bool* usedDefaultChar) {
  if (usedDefaultChar != nullptr) {
    *usedDefaultChar = false;
  }
  CConverter toBytes("CP932", "UTF-16LE");
  CConverter back("UTF-16LE", "CP932");
  std::string text;
  std::string bytes;
  std::string roundTrip;
  for (const char16_t unit : wide) {
    // Code page 932 has no character outside the basic plane, so a surrogate never converts.
    const unsigned char le[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
    const bool exact = unit < 0xD800 || unit > 0xDFFF ? toBytes.Convert(le, 2, bytes) && !bytes.empty() &&
                                                            back.Convert(bytes.data(), bytes.size(), roundTrip) &&
                                                            roundTrip.size() == 2 && roundTrip[0] == static_cast<char>(le[0]) &&
                                                            roundTrip[1] == static_cast<char>(le[1])
                                                      : false;
    if (exact) {
      text += bytes;
    } else {
      text += '?';
      if (usedDefaultChar != nullptr) {
        *usedDefaultChar = true;
      }
    }
  }
  return text;
}

}  // namespace Text
