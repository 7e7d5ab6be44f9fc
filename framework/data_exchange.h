// Moves values between a dialog's controls and its members, in either direction, from one
// description (the dialog's DoDataExchange). A control that is missing or refuses its value
// makes the exchange fail as a whole.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "framework/window.h"

namespace Framework {

class CDataExchangeError : public std::runtime_error {
 public:
  explicit CDataExchangeError(int controlId)
      : std::runtime_error("dialog data exchange failed"), m_controlId(controlId) {}
  int ControlId() const noexcept { return m_controlId; }

 private:
  int m_controlId;
};

class CDataExchange {
 public:
  // save true: controls to members; false: members to controls.
  CDataExchange(HWND dialog, bool save) noexcept : m_dialog(dialog), m_save(save) {}

  bool Saving() const noexcept { return m_save; }
  HWND Dialog() const noexcept { return m_dialog; }

  // A control's window text, in code page 932 or in UTF-16.
  void Text(int id, std::string& value);
  void Text(int id, std::u16string& value);
  // A check box or radio button: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
  void Check(int id, int& value);
  // The selected index of a combo box, -1 for none.
  void ComboIndex(int id, int& index);
  // Takes the control over with the given object the first time (subclassing).
  void Control(int id, CWindow& control);

  [[noreturn]] void Fail(int id) const { throw CDataExchangeError(id); }

 private:
  HWND Item(int id) const;

  HWND m_dialog;
  bool m_save;
};

}  // namespace Framework
