/*
 * Each routine zeroes the bytes before CoTaskMemFree takes the block and then nulls the pointer,
 * so that a second call returns at once instead of freeing twice.
 */
#include "foundation/secure/cotaskmem_wipe.h"

#include <objbase.h>

#include <cwchar>

#include "foundation/secure/wipe.h"

namespace Secure {

void WipeCoTaskMemString(wchar_t*& text) noexcept {
  if (text == nullptr) {
    return;
  }
  SecureZero(text, std::wcslen(text) * sizeof(wchar_t));
  ::CoTaskMemFree(text);
  text = nullptr;
}

void CWipingTaskMemory::Reset() noexcept {
  if (m_block == nullptr) {
    return;
  }
  SecureZero(m_block, m_bytes);
  ::CoTaskMemFree(m_block);
  m_block = nullptr;
  m_bytes = 0;
}

}  // namespace Secure
