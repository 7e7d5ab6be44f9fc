#include "framework/data_exchange.h"

namespace Framework {

HWND CDataExchange::Item(int id) const {
  const HWND item = ::GetDlgItem(m_dialog, id);
  if (item == nullptr) Fail(id);
  return item;
}

void CDataExchange::Text(int id, std::string& value) {
  const HWND item = Item(id);
  if (!m_save) {
    if (!::SetWindowTextA(item, value.c_str())) Fail(id);
    return;
  }
  const int length = ::GetWindowTextLengthA(item);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = length > 0 ? ::GetWindowTextA(item, text.data(), length + 1) : 0;
  text.resize(static_cast<size_t>(got < 0 ? 0 : got));
  value = std::move(text);
}

void CDataExchange::Text(int id, std::u16string& value) {
  const HWND item = Item(id);
  if (!m_save) {
    if (!::SetWindowTextW(item, reinterpret_cast<const wchar_t*>(value.c_str()))) Fail(id);
    return;
  }
  const int length = ::GetWindowTextLengthW(item);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = length > 0 ? ::GetWindowTextW(item, reinterpret_cast<wchar_t*>(text.data()), length + 1) : 0;
  text.resize(static_cast<size_t>(got < 0 ? 0 : got));
  value = std::move(text);
}

void CDataExchange::Check(int id, int& value) {
  const HWND item = Item(id);
  if (m_save) {
    value = static_cast<int>(::SendMessageA(item, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageA(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void CDataExchange::ComboIndex(int id, int& index) {
  const HWND item = Item(id);
  if (m_save) {
    index = static_cast<int>(::SendMessageA(item, CB_GETCURSEL, 0, 0));
  } else {
    // CB_ERR is also the answer to -1, which clears the selection on purpose.
    const LRESULT got = ::SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (got == CB_ERR && index != -1) Fail(id);
  }
}

void CDataExchange::Control(int id, CWindow& control) {
  if (control.Handle() != nullptr) return;
  if (!control.SubclassWindow(Item(id))) Fail(id);
}

}  // namespace Framework
