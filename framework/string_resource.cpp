#include "framework/string_resource.h"

namespace Framework {

bool TryLoadResourceString(HMODULE module, UINT id, std::u16string& text) {
  // With no buffer the loader answers a pointer into the resource itself, not terminated.
  const wchar_t* resource = nullptr;
  const int length = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0 || resource == nullptr) return false;
  text.assign(reinterpret_cast<const char16_t*>(resource), static_cast<size_t>(length));
  return true;
}

bool TryLoadResourceString(HMODULE module, UINT id, std::string& text) {
  std::u16string wide;
  if (!TryLoadResourceString(module, id, wide)) return false;
  const auto* source = reinterpret_cast<const wchar_t*>(wide.data());
  const int length = static_cast<int>(wide.size());
  const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, source, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::string converted(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_THREAD_ACP, 0, source, length, converted.data(), bytes, nullptr, nullptr);
  text = std::move(converted);
  return true;
}

std::string LoadResourceString(HMODULE module, UINT id) {
  std::string text;
  TryLoadResourceString(module, id, text);
  return text;
}

std::u16string LoadResourceStringWide(HMODULE module, UINT id) {
  std::u16string text;
  TryLoadResourceString(module, id, text);
  return text;
}

}  // namespace Framework
