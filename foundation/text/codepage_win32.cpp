#include <windows.h>

#include <climits>
#include <stdexcept>

#include "foundation/text/codepage.h"

namespace Text {

namespace {

int CheckedLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("text too long to convert");
  }
  return static_cast<int>(length);
}

}  // namespace

std::u16string MultiByteToWide(std::string_view cp932) {
  if (cp932.empty()) {
    return {};
  }
  const int length = CheckedLength(cp932.size());
  const int units = MultiByteToWideChar(CP_THREAD_ACP, 0, cp932.data(), length, nullptr, 0);
  if (units <= 0) {
    throw std::runtime_error("MultiByteToWideChar failed");
  }
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(CP_THREAD_ACP, 0, cp932.data(), length, reinterpret_cast<wchar_t*>(wide.data()), units) != units) {
    throw std::runtime_error("MultiByteToWideChar failed");
  }
  return wide;
}

std::string WideToMultiByte(std::u16string_view wide, bool* usedDefaultChar) {
  if (usedDefaultChar != nullptr) {
    *usedDefaultChar = false;
  }
  if (wide.empty()) {
    return {};
  }
  const int length = CheckedLength(wide.size());
  const auto* source = reinterpret_cast<const wchar_t*>(wide.data());
  BOOL usedDefault = FALSE;
  const int bytes = WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, source, length, nullptr, 0, "?", &usedDefault);
  if (bytes <= 0) {
    throw std::runtime_error("WideCharToMultiByte failed");
  }
  std::string text(static_cast<std::size_t>(bytes), '\0');
  usedDefault = FALSE;
  if (WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, source, length, text.data(), bytes, "?", &usedDefault) != bytes) {
    throw std::runtime_error("WideCharToMultiByte failed");
  }
  if (usedDefaultChar != nullptr) {
    *usedDefaultChar = usedDefault != FALSE;
  }
  return text;
}

}  // namespace Text
