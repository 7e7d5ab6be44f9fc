#include "framework/dialog.h"

#include <utility>

#include "framework/module.h"
#include "framework/ui_thread.h"

namespace Framework {

CDialog::CDialog(UINT templateId, HWND parent, HMODULE resources) noexcept
    : m_templateId(templateId), m_parent(parent), m_resources(resources ? resources : CurrentModule()) {}

CDialog::~CDialog() {
  // A modeless dialog still open: destroy it while the object can still hear about it.
  if (Handle() != nullptr) ::DestroyWindow(Handle());
}

void CDialog::InitIndirect(std::vector<std::uint8_t> dialogTemplate) { m_indirect = std::move(dialogTemplate); }

HWND CDialog::CreateFromTemplate() {
  m_ended = false;
  m_result = -1;
  const auto param = reinterpret_cast<LPARAM>(this);
  if (!m_indirect.empty()) {
    // The vector's storage is aligned for any type, as the template's words must be.
    const auto* memory = reinterpret_cast<const DLGTEMPLATE*>(m_indirect.data());
    return m_charSet == CharSet::Wide
               ? ::CreateDialogIndirectParamW(m_resources, memory, m_parent, &CDialog::DialogProc, param)
               : ::CreateDialogIndirectParamA(m_resources, memory, m_parent, &CDialog::DialogProc, param);
  }
  return m_charSet == CharSet::Wide
             ? ::CreateDialogParamW(m_resources, MAKEINTRESOURCEW(m_templateId), m_parent, &CDialog::DialogProc, param)
             : ::CreateDialogParamA(m_resources, MAKEINTRESOURCEA(m_templateId), m_parent, &CDialog::DialogProc, param);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  // From here on every message goes through the object first; the dialog manager's own
  // procedure becomes the default processing.
  auto* self = reinterpret_cast<CDialog*>(lParam);
  if (self == nullptr || !self->SubclassWindow(window)) return TRUE;
  try {
    return self->OnInitDialog() ? TRUE : FALSE;
  } catch (...) {
    self->EndDialog(IDCANCEL);
    return FALSE;
  }
}

INT_PTR CDialog::DoModal() {
  if (Handle() != nullptr) return -1;
  m_modal = true;
  const HWND window = CreateFromTemplate();
  if (window == nullptr) {
    m_modal = false;
    return -1;
  }
  const HWND parent = m_parent;
  const bool disableParent = parent != nullptr && parent != ::GetDesktopWindow() && ::IsWindowEnabled(parent);
  if (disableParent) ::EnableWindow(parent, FALSE);
  if (!m_ended) {
    ::ShowWindow(window, SW_SHOWNORMAL);
    RunModalLoop();
  }
  // The parent gets its input back before the dialog goes, so that activation returns to it.
  if (disableParent) ::EnableWindow(parent, TRUE);
  if (::IsWindow(window)) {
    if (parent != nullptr && ::GetActiveWindow() == window) ::SetActiveWindow(parent);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    ::DestroyWindow(window);
  }
  m_modal = false;
  return m_result;
}

void CDialog::RunModalLoop() {
  const bool wide = WideMessages();
  CUIThread* const thread = CUIThread::Current();
  MSG msg;
  while (!m_ended && Handle() != nullptr) {
    const BOOL got = wide ? ::GetMessageW(&msg, nullptr, 0, 0) : ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) {
      m_result = -1;
      break;
    }
    if (got == 0) {
      // The quit message belongs to the loop outside the dialog: hand it back.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      m_result = -1;
      break;
    }
    if (msg.hwnd == nullptr) {
      if (thread != nullptr) thread->DispatchThreadMessage(msg);
      continue;
    }
    const bool taken = thread != nullptr ? thread->PreTranslateMessage(msg) : CWindow::PreTranslateChain(msg);
    if (taken) continue;
    ::TranslateMessage(&msg);
    if (wide)
      ::DispatchMessageW(&msg);
    else
      ::DispatchMessageA(&msg);
  }
}

bool CDialog::CreateModeless() {
  if (Handle() != nullptr) return false;
  m_modal = false;
  return CreateFromTemplate() != nullptr && Handle() != nullptr;
}

void CDialog::EndDialog(INT_PTR result) noexcept {
  m_result = result;
  m_ended = true;
  if (Handle() == nullptr) return;
  if (m_modal) {
    // Wake the loop, which may be waiting for a message.
    PostMessage(WM_NULL);
  } else {
    ::DestroyWindow(Handle());
  }
}

bool CDialog::UpdateData(bool save) noexcept {
  if (Handle() == nullptr) return false;
  try {
    CDataExchange dx(Handle(), save);
    DoDataExchange(dx);
    return true;
  } catch (...) {
    return false;
  }
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::DoDataExchange(CDataExchange&) {}

void CDialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::PreTranslateMessage(MSG& msg) {
  if (Handle() == nullptr) return false;
  return (WideMessages() ? ::IsDialogMessageW(Handle(), &msg) : ::IsDialogMessageA(Handle(), &msg)) != FALSE;
}

bool CDialog::HandleUnhandled(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_COMMAND) return false;
  // Buttons send BN_CLICKED, which is also the 0 the dialog manager sends for Enter and
  // Escape and what owners send to close a dialog from outside.
  if (HIWORD(wParam) != BN_CLICKED) return false;
  (void)lParam;
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      result = 0;
      return true;
    case IDCANCEL:
      OnCancel();
      result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace Framework
