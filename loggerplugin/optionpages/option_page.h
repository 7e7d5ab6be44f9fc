// What both option pages share: a child dialog in a window of the host, a change callback,
// and an object that deletes itself with its window and then tells its owner it is gone.
#pragma once

#include <windows.h>

#include "framework/dialog.h"

namespace QuorvelLogger {

// The host's callback, without arguments, called whenever the administrator changes a value.
using ChangeCallback = void (*)();

class COptionPage : public Framework::CDialog {
 public:
  // Whether the page's values differ from the settings, and copying them into the settings.
  virtual bool Differs() = 0;
  virtual void Apply() = 0;

  // The owner's pointer to this page; set to null when the window goes, however it goes
  // (the host may destroy its own window, and the page with it, without asking first).
  void SetOwnerSlot(COptionPage** slot) noexcept { m_ownerSlot = slot; }

 protected:
  COptionPage(UINT templateId, HWND parent, ChangeCallback onChange) noexcept
      : CDialog(templateId, parent), m_onChange(onChange) {}

  // Makes the child window, still hidden; false (and the window gone) when it failed. From
  // then on the object belongs to its window.
  bool CreatePage();
  void Show() const { ::ShowWindow(Handle(), SW_SHOW); }
  void NotifyChange() const {
    if (m_onChange != nullptr) m_onChange();
  }
  // The window that modal dialogs of the page disable: the top-level window of the host.
  HWND DialogOwner() const { return ::GetAncestor(Handle(), GA_ROOT); }

  // A page lives as long as the host's window: Enter and Escape must not end it.
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;

 private:
  ChangeCallback m_onChange;
  COptionPage** m_ownerSlot = nullptr;
  bool m_ownedByWindow = false;
};

}  // namespace QuorvelLogger
