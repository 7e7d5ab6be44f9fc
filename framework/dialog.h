// The dialog base for templates built into a module's resources, or given in memory. DoModal
// runs its own loop, so the thread's own messages keep working while the dialog is open, and
// a quit message ends the dialog and is passed on to the loop outside it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/data_exchange.h"
#include "framework/window.h"

namespace Framework {

class CDialog : public CWindow {
 public:
  // resources: the module that holds the template; this module when none is given.
  explicit CDialog(UINT templateId, HWND parent = nullptr, HMODULE resources = nullptr) noexcept;
  ~CDialog() override;

  // Shows the dialog and returns the result given to EndDialog, or -1 when it could not be
  // made or a quit message ended it. A parent other than the desktop is disabled meanwhile.
  INT_PTR DoModal();
  // Makes the dialog without a loop of its own; EndDialog then destroys it.
  bool CreateModeless();
  // Ends the dialog with the result; safe to call from OnInitDialog and from any handler.
  void EndDialog(INT_PTR result) noexcept;
  // Runs the data exchange: save true from controls to members. False when it failed.
  bool UpdateData(bool save = true) noexcept;

  // From now on the dialog is made from this template (a DLGTEMPLATE or DLGTEMPLATEEX with
  // its items) instead of the resource; the bytes are copied. Controls and the template's
  // strings are still looked up in the resource module.
  void InitIndirect(std::vector<std::uint8_t> dialogTemplate);
  bool HasIndirectTemplate() const noexcept { return !m_indirect.empty(); }

  // The modal loop and the dialog keys take messages with the wide functions (GetMessageW,
  // IsDialogMessageW, DispatchMessageW) even for a multibyte dialog. The multibyte functions
  // hand a double-byte character over as two messages, and the dialog manager may then see a
  // lead byte on its own; with the wide ones a multibyte control still gets both bytes in one
  // dispatch. A wide dialog always uses the wide functions.
  void SetWideMessages(bool wide) noexcept { m_wideMessages = wide; }
  bool WideMessages() const noexcept { return m_wideMessages || m_charSet == CharSet::Wide; }

  UINT TemplateId() const noexcept { return m_templateId; }
  HMODULE Resources() const noexcept { return m_resources; }
  void SetParent(HWND parent) noexcept { m_parent = parent; }
  bool IsModal() const noexcept { return m_modal; }

 protected:
  // After the controls exist. True lets the system put the focus on the first control. An
  // exception ends the dialog with IDCANCEL.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(CDataExchange& dx);
  // IDOK: the data exchange, and on success the end with IDOK.
  virtual void OnOK();
  // IDCANCEL (also Escape and the close box).
  virtual void OnCancel();

  // Dialog keys (Tab, Enter, Escape) of this dialog. Overrides should call it.
  bool PreTranslateMessage(MSG& msg) override;
  bool HandleUnhandled(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
  HWND CreateFromTemplate();
  void RunModalLoop();

  UINT m_templateId;
  HWND m_parent;
  HMODULE m_resources;
  std::vector<std::uint8_t> m_indirect;
  bool m_wideMessages = false;
  INT_PTR m_result = -1;
  bool m_modal = false;
  bool m_ended = false;
};

}  // namespace Framework
