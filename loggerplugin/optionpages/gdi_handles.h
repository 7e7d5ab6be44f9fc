// Owners of the drawing objects the grid makes for itself.
#pragma once

#include <windows.h>

#include "framework/handle.h"

namespace QuorvelLogger {

using CGdiObject = Framework::CUniqueHandle<HGDIOBJ, &::DeleteObject>;
using CMemoryDc = Framework::CUniqueHandle<HDC, &::DeleteDC>;

// Puts an object into a device context and the previous one back at the end of the scope.
class CSelectObject {
 public:
  CSelectObject(HDC dc, HGDIOBJ object) noexcept : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : nullptr) {}
  ~CSelectObject() {
    if (m_old != nullptr) ::SelectObject(m_dc, m_old);
  }
  CSelectObject(const CSelectObject&) = delete;
  CSelectObject& operator=(const CSelectObject&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

}  // namespace QuorvelLogger
