#include "framework/window.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "framework/module.h"
#include "framework/ui_thread.h"

namespace Framework {

namespace {

// The object that Create is making a window for; its first message attaches it. Each window
// being created clears it, so a child made inside WM_CREATE gets its own.
thread_local CWindow* t_creating = nullptr;

// One property name per module: two modules with their own copy of this code can live in one
// process (the event library and the logging plug-in do), and must not take each other's
// objects.
const char* ObjectPropertyName() {
  static const std::string name = [] {
    char text[64];
    std::snprintf(text, sizeof text, "Framework.Window.%p", static_cast<void*>(CurrentModule()));
    return std::string(text);
  }();
  return name.c_str();
}

std::wstring Widen(const char* text) {
  if (text == nullptr) return {};
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(static_cast<size_t>(n - 1));
  return wide;
}

// The control a reflected notification comes from, or NULL for messages that carry none.
HWND NotifyingControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return reinterpret_cast<HWND>(lParam);  // NULL for menus and accelerators
    case WM_NOTIFY:
      return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
      return (wParam && lParam) ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
      return (wParam && lParam) ? reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_COMPAREITEM:
      return (wParam && lParam) ? reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
      return (wParam && lParam) ? ::GetDlgItem(parent, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID))
                                : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

CWindow::~CWindow() {
  if (m_hWnd == nullptr) return;
  if (m_superProc != nullptr) {
    UnsubclassWindow();
    return;
  }
  const HWND window = m_hWnd;
  Detach();
  if (::IsWindow(window)) ::DestroyWindow(window);
}

CWindow* CWindow::FromHandle(HWND window) noexcept {
  if (window == nullptr) return nullptr;
  return static_cast<CWindow*>(::GetPropA(window, ObjectPropertyName()));
}

void CWindow::Attach(HWND window) noexcept {
  m_hWnd = window;
  ::SetPropA(window, ObjectPropertyName(), this);
}

void CWindow::Detach() noexcept {
  if (m_hWnd != nullptr) ::RemovePropA(m_hWnd, ObjectPropertyName());
  m_hWnd = nullptr;
  m_superProc = nullptr;
}

bool CWindow::Create(const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                     UINT id) {
  return CreateEx(0, className, title, style | WS_CHILD, rect, parent, id);
}

bool CWindow::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                       HWND parent, UINT_PTR idOrMenu) {
  if (m_hWnd != nullptr) return false;
  std::string defaultClass;
  if (className == nullptr) {
    defaultClass = RegisterWindowClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr, m_charSet);
    if (defaultClass.empty()) return false;
    className = defaultClass.c_str();
  }
  CWindow* const outer = t_creating;
  t_creating = this;
  m_inCreate = true;
  HWND window;
  if (m_charSet == CharSet::Wide) {
    const std::wstring wideClass = Widen(className);
    const std::wstring wideTitle = Widen(title);
    window = ::CreateWindowExW(exStyle, wideClass.c_str(), title ? wideTitle.c_str() : nullptr, style, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(idOrMenu), CurrentModule(), nullptr);
  } else {
    window = ::CreateWindowExA(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(idOrMenu), CurrentModule(),
                               nullptr);
  }
  t_creating = outer;
  m_inCreate = false;
  if (window == nullptr) {
    // A window of a foreign class never reached our procedure; one of ours may have been
    // attached and destroyed again during creation.
    m_hWnd = nullptr;
    return false;
  }
  if (m_hWnd == nullptr) {
    // A class of someone else's: take its procedure over now.
    return SubclassWindow(window);
  }
  return true;
}

bool CWindow::SubclassWindow(HWND window) {
  if (m_hWnd != nullptr || window == nullptr || FromHandle(window) != nullptr) return false;
  Attach(window);
  PreSubclassWindow();
  const auto proc = m_charSet == CharSet::Wide ? &CWindow::StaticWndProcW : &CWindow::StaticWndProcA;
  const LONG_PTR old = m_charSet == CharSet::Wide
                           ? ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc))
                           : ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  if (old == 0) {
    Detach();
    return false;
  }
  m_superProc = reinterpret_cast<WNDPROC>(old);
  return true;
}

bool CWindow::SubclassDlgItem(UINT id, HWND dialog) {
  const HWND control = ::GetDlgItem(dialog, static_cast<int>(id));
  return control != nullptr && SubclassWindow(control);
}

HWND CWindow::UnsubclassWindow() noexcept {
  const HWND window = m_hWnd;
  if (window == nullptr || m_superProc == nullptr) return nullptr;
  if (m_charSet == CharSet::Wide)
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
  else
    ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
  Detach();
  return window;
}

bool CWindow::DestroyWindow() noexcept { return m_hWnd != nullptr && ::DestroyWindow(m_hWnd) != FALSE; }

LRESULT CWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const noexcept {
  return m_charSet == CharSet::Wide ? ::SendMessageW(m_hWnd, message, wParam, lParam)
                                    : ::SendMessageA(m_hWnd, message, wParam, lParam);
}

bool CWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const noexcept {
  return (m_charSet == CharSet::Wide ? ::PostMessageW(m_hWnd, message, wParam, lParam)
                                     : ::PostMessageA(m_hWnd, message, wParam, lParam)) != FALSE;
}

LRESULT CALLBACK CWindow::StaticWndProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Route(window, message, wParam, lParam, CharSet::MultiByte);
}

LRESULT CALLBACK CWindow::StaticWndProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Route(window, message, wParam, lParam, CharSet::Wide);
}

LRESULT CWindow::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CharSet charSet) {
  CWindow* self = FromHandle(window);
  if (self == nullptr && t_creating != nullptr) {
    self = std::exchange(t_creating, nullptr);
    self->Attach(window);
  }
  if (self == nullptr) {
    return charSet == CharSet::Wide ? ::DefWindowProcW(window, message, wParam, lParam)
                                    : ::DefWindowProcA(window, message, wParam, lParam);
  }
  return self->WindowProc(message, wParam, lParam);
}

LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  LRESULT result = 0;
  bool handled = false;
  try {
    handled = ReflectToChild(message, wParam, lParam, result) || HandleMessage(message, wParam, lParam, result) ||
              HandleUnhandled(message, wParam, lParam, result);
  } catch (...) {
    // A handler's failure is its own; the window carries on with the default processing.
    handled = false;
    result = 0;
  }
  if (!handled) result = DefaultProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const HWND window = m_hWnd;
    if (m_superProc != nullptr) {
      UnsubclassWindow();
    } else {
      Detach();
    }
    if (CUIThread* thread = CUIThread::Current(); thread != nullptr && thread->m_mainWindow == window) {
      thread->m_mainWindow = nullptr;
      ::PostQuitMessage(0);
    }
    if (!m_inCreate) {
      try {
        PostNcDestroy();
      } catch (...) {
      }
    }
  }
  return result;
}

bool CWindow::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const HWND control = NotifyingControl(m_hWnd, message, wParam, lParam);
  if (control == nullptr || control == m_hWnd) return false;
  CWindow* child = FromHandle(control);
  return child != nullptr && child->OnChildNotify(message, wParam, lParam, result);
}

LRESULT CWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (m_hWnd == nullptr) return 0;
  if (m_superProc != nullptr) {
    return m_charSet == CharSet::Wide ? ::CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam)
                                      : ::CallWindowProcA(m_superProc, m_hWnd, message, wParam, lParam);
  }
  return m_charSet == CharSet::Wide ? ::DefWindowProcW(m_hWnd, message, wParam, lParam)
                                    : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

bool CWindow::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
bool CWindow::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
bool CWindow::HandleUnhandled(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
bool CWindow::PreTranslateMessage(MSG&) { return false; }

bool CWindow::PreTranslateChain(MSG& msg) noexcept {
  try {
    for (HWND window = msg.hwnd; window != nullptr;) {
      if (CWindow* object = FromHandle(window); object != nullptr && object->PreTranslateMessage(msg)) return true;
      if (!(::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) break;
      window = ::GetParent(window);
    }
  } catch (...) {
  }
  return false;
}

namespace {

std::mutex g_classLock;
std::vector<std::wstring> g_registeredClasses;  // guarded by g_classLock

}  // namespace

std::string RegisterWindowClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon, CharSet charSet) {
  char name[96];
  std::snprintf(name, sizeof name, "Framework:%s:%x:%p:%p:%p", charSet == CharSet::Wide ? "W" : "A", classStyle,
                static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
  const HINSTANCE module = CurrentModule();
  const std::wstring wideName = Widen(name);
  std::lock_guard<std::mutex> guard(g_classLock);
  const WNDPROC proc = charSet == CharSet::Wide ? &CWindow::StaticWndProcW : &CWindow::StaticWndProcA;
  if (std::find(g_registeredClasses.begin(), g_registeredClasses.end(), wideName) != g_registeredClasses.end())
    return name;
  // Asked in the class's own character set, so that the procedure comes back unwrapped.
  WNDPROC existingProc = nullptr;
  if (charSet == CharSet::Wide) {
    WNDCLASSW existing;
    if (::GetClassInfoW(module, wideName.c_str(), &existing)) existingProc = existing.lpfnWndProc;
  } else {
    WNDCLASSA existing;
    if (::GetClassInfoA(module, name, &existing)) existingProc = existing.lpfnWndProc;
  }
  if (existingProc == proc) {
    // Ours, still registered after UnregisterWindowClasses found windows of it.
    g_registeredClasses.push_back(wideName);
    return name;
  }
  if (existingProc != nullptr) {
    // Left behind by a module that was unloaded from this address: its procedure is gone.
    ::UnregisterClassW(wideName.c_str(), module);
  }
  bool registered;
  if (charSet == CharSet::Wide) {
    WNDCLASSW wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hInstance = module;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = wideName.c_str();
    registered = ::RegisterClassW(&wc) != 0;
  } else {
    WNDCLASSA wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hInstance = module;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    registered = ::RegisterClassA(&wc) != 0;
  }
  if (!registered) return {};
  g_registeredClasses.push_back(wideName);
  return name;
}

void UnregisterWindowClasses() noexcept {
  std::lock_guard<std::mutex> guard(g_classLock);
  const HINSTANCE module = CurrentModule();
  for (const std::wstring& name : g_registeredClasses) ::UnregisterClassW(name.c_str(), module);
  g_registeredClasses.clear();
}

}  // namespace Framework
