// The dialog base for templates built into a module's resources. DoModal runs its own loop,
// so the thread's own messages keep working while the dialog is open, and a quit message
// ends the dialog and is passed on to the loop outside it.
#pragma once

#include <windows.h>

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

  UINT TemplateId() const noexcept { return m_templateId; }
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
  INT_PTR m_result = -1;
  bool m_modal = false;
  bool m_ended = false;
};

}  // namespace Framework
