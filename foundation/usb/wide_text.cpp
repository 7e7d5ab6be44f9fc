#include "foundation/usb/wide_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#include <vector>
#endif

namespace USB {

#ifdef _WIN32

std::string WideToMultiByte(std::u16string_view text) {
  if (text.empty()) {
    return {};
  }
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) {
    return {};
  }
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, wide, length, out.data(), needed, nullptr, nullptr);
  return out;
}

#else

std::string WideToMultiByte(std::u16string_view text) {
  if (text.empty()) {
    return {};
  }
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return {};
  }
  std::vector<char> in(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    in[2 * i] = static_cast<char>(text[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  std::string out;
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // As Windows does without best fit: an unmappable character becomes '?'.
      out.push_back('?');
      src += 2;
      srcLeft = srcLeft >= 2 ? srcLeft - 2 : 0;
    }
  }
  iconv_close(cd);
  return out;
}

#endif

}  // namespace USB
