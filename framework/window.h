// The window base: one C++ object per window, messages dispatched to its member handlers.
// A window is either created by the object (Create, CreateEx) or an existing window whose
// procedure the object takes over (SubclassWindow), as controls of a dialog template are.
#pragma once

#include <windows.h>

#include <string>

namespace Framework {

// Whether the window's procedure sees multibyte (code page 932) or UTF-16 messages.
enum class CharSet { MultiByte, Wide };

class CWindow {
 public:
  CWindow() = default;
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;
  // A window that still exists is let go first (a subclassed one gets its procedure back,
  // a created one is destroyed without calling back into the half-destroyed object).
  virtual ~CWindow();

  HWND Handle() const noexcept { return m_hWnd; }
  // The object attached to a window of this module, or nullptr.
  static CWindow* FromHandle(HWND window) noexcept;

  // A child window (WS_CHILD is always added), with the default class when none is given.
  bool Create(const char* className, const char* title, DWORD style, const RECT& rect, HWND parent, UINT id);
  // Any window; with no parent and no WS_CHILD a top-level one.
  bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                HWND parent, UINT_PTR idOrMenu);
  // Takes over an existing window's procedure; the old one becomes the default processing.
  bool SubclassWindow(HWND window);
  bool SubclassDlgItem(UINT id, HWND dialog);
  // Gives the window its procedure back and detaches the object.
  HWND UnsubclassWindow() noexcept;
  bool DestroyWindow() noexcept;

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept;
  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept;

  // The window's procedure for this object; handlers may call it for messages sent to
  // themselves. Exceptions of handlers end here.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  // Offers a message to the windows from its target up to the top-level window, each through
  // PreTranslateMessage; true when one took it.
  static bool PreTranslateChain(MSG& msg) noexcept;

  // The procedures of this module's window classes and of subclassed windows.
  static LRESULT CALLBACK StaticWndProcA(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK StaticWndProcW(HWND, UINT, WPARAM, LPARAM);

 protected:
  // Member handlers: answer true and set the result for a message handled here; false passes
  // it on to the default processing.
  virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A notification of this control that its parent reflects back to it (WM_COMMAND,
  // WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM and the like). True: handled, the parent no longer
  // sees it.
  virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // What the base does with a message that HandleMessage declined, before the default
  // processing (the dialog base turns IDOK and IDCANCEL into OnOK and OnCancel).
  virtual bool HandleUnhandled(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A chance to take a message of the thread's loop before it is dispatched.
  virtual bool PreTranslateMessage(MSG& msg);
  // Runs when the object has taken over a window, before any message of it is handled.
  virtual void PreSubclassWindow() {}
  // Runs after the window's last message, with the object detached; a window that owns
  // itself deletes itself here. Not for a window whose creation failed: Create answers false
  // and the object stays the caller's.
  virtual void PostNcDestroy() {}

  // The window's default processing: the procedure it had before, or the default window
  // procedure.
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  // Set by derived classes in their constructor, before the window is made or taken over.
  CharSet m_charSet = CharSet::MultiByte;

 private:
  static LRESULT Route(HWND, UINT, WPARAM, LPARAM, CharSet);
  void Attach(HWND window) noexcept;
  void Detach() noexcept;
  bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND m_hWnd = nullptr;
  WNDPROC m_superProc = nullptr;  // set while subclassed
  bool m_inCreate = false;

  friend class CDialog;
};

// A window class of this module with the given class style, cursor, background and icon, made
// on first use; answers its name, or an empty one when it cannot be registered.
std::string RegisterWindowClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr, CharSet charSet = CharSet::MultiByte);

// Unregisters every class RegisterWindowClass made. The system does not do it when a dll is
// unloaded; a dll calls this when it is detached from the process, after its windows are gone.
void UnregisterWindowClasses() noexcept;

}  // namespace Framework
