// Shared by the tests that show windows under Wine: finding a process's dialogs by caption
// (this process's from a watcher thread while the test thread runs their modal loop, or
// another process's), typing as a person does, reading a window's pixels through WM_PRINT or
// from the screen, and saving a picture as a PNG file for people to look at.
//
// Every test program that types with SendInput, brings windows to the foreground or takes
// screenshots holds the one display lock, the ctest RESOURCE_LOCK halcyra_option_page_display,
// so that no other program takes the focus or shows up in a picture meanwhile.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace DisplayTest {

inline std::wstring WindowTextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

inline std::wstring ItemText(HWND dialog, int id) { return WindowTextOf(::GetDlgItem(dialog, id)); }

inline std::wstring Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// A visible top-level window of the process with the caption, or null.
inline HWND FindProcessWindow(DWORD processId, const std::wstring& caption) {
  struct Search {
    DWORD processId;
    const std::wstring* caption;
    HWND found;
  } search{processId, &caption, nullptr};
  struct Callback {
    static BOOL CALLBACK Visit(HWND window, LPARAM param) {
      auto* s = reinterpret_cast<Search*>(param);
      DWORD process = 0;
      ::GetWindowThreadProcessId(window, &process);
      if (process != s->processId || !::IsWindowVisible(window)) return TRUE;
      if (WindowTextOf(window) != *s->caption) return TRUE;
      s->found = window;
      return FALSE;
    }
  };
  ::EnumWindows(&Callback::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A visible top-level window of this process with the caption, or null.
inline HWND FindOwnWindow(const std::wstring& caption) { return FindProcessWindow(::GetCurrentProcessId(), caption); }

// Waits for a window of another process (whose windows answer on their own) to turn up.
inline HWND WaitForProcessWindow(DWORD processId, const std::wstring& caption, int timeoutMs = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (HWND window = FindProcessWindow(processId, caption)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return nullptr;
}

// Waits until the window is gone; true when it went within the time.
inline bool WaitUntilGone(HWND window, int timeoutMs = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (::IsWindow(window) && ::IsWindowVisible(window)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Waits for the window to become the foreground window; true when it did within the time.
inline bool WaitForForeground(HWND window, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (::GetForegroundWindow() != window) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The text of a control of another process: across processes GetWindowText answers nothing for
// an edit, so the control is asked itself.
inline std::wstring ControlText(HWND control) {
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied))
    return {};
  return text;
}

// Types the text into whatever has the keyboard focus, one UTF-16 unit at a time, as an input
// method hands characters over (KEYEVENTF_UNICODE). Answers whether every event went in.
inline bool TypeText(const std::wstring& text) {
  std::vector<INPUT> events;
  for (wchar_t unit : text) {
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT input = {};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = unit;
      input.ki.dwFlags = KEYEVENTF_UNICODE | up;
      events.push_back(input);
    }
  }
  if (events.empty()) return true;
  return ::SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT)) == events.size();
}

// Presses and releases one key (VK_RETURN, VK_ESCAPE, ...).
inline bool PressKey(WORD virtualKey) {
  INPUT events[2] = {};
  for (int i = 0; i < 2; ++i) {
    events[i].type = INPUT_KEYBOARD;
    events[i].ki.wVk = virtualKey;
    events[i].ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, 0));
    events[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
  }
  return ::SendInput(2, events, sizeof(INPUT)) == 2;
}

// Waits on its own thread for a window of this process with the caption and runs the action
// on it there; the thread that owns the window keeps dispatching meanwhile (it sits in the
// dialog's modal loop). Join() says whether the window turned up.
class CDialogWatcher {
 public:
  CDialogWatcher(std::wstring caption, std::function<void(HWND)> action, int timeoutMs = 10000)
      : m_thread([this, caption = std::move(caption), action = std::move(action), timeoutMs] {
          const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
          while (std::chrono::steady_clock::now() < end && !m_stop) {
            if (HWND window = FindOwnWindow(caption)) {
              m_found = true;
              action(window);
              m_done = true;
              return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          m_done = true;
        }) {}
  ~CDialogWatcher() { Join(); }
  CDialogWatcher(const CDialogWatcher&) = delete;
  CDialogWatcher& operator=(const CDialogWatcher&) = delete;

  // Keeps this thread's windows answering while it waits: the watcher reads their texts,
  // which for windows of another thread of the process are messages.
  bool Join() {
    while (!m_done) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    if (m_thread.joinable()) m_thread.join();
    return m_found;
  }
  // For a watcher whose dialog is expected never to appear.
  void Stop() { m_stop = true; }

 private:
  std::atomic<bool> m_found{false};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

// A click at a point of the screen as a person makes it, with the keys held while it lasts
// (VK_CONTROL, VK_SHIFT, ...), the pointer moved there first. Answers whether every event went
// in.
inline bool ClickAt(int x, int y, const std::vector<WORD>& held, bool rightButton = false) {
  const auto key = [](WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
  };
  const auto mouse = [](DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
  };
  std::vector<INPUT> inputs;
  for (WORD vk : held) inputs.push_back(key(vk, false));
  INPUT move = mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  move.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs.push_back(move);
  inputs.push_back(mouse(rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN));
  inputs.push_back(mouse(rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP));
  for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(key(*it, true));
  return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

inline void Click(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
// The command a click of the button sends, posted: for a dialog whose thread must not be waited
// for (its modal loop takes it in turn).
inline void PostClick(HWND dialog, int id) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
inline bool IsChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// 32-bit top-down pixels, 0x00RRGGBB.
struct CPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

inline uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

// Draws into a DIB through the window's own handling (draw, of an HDC, returns what to blit
// from: nothing for WM_PRINT, or a source DC and origin for a screen copy).
inline CPicture Capture(int width, int height, const std::function<void(HDC)>& draw) {
  CPicture picture;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  if (dib == nullptr || memory == nullptr) {
    if (dib) ::DeleteObject(dib);
    if (memory) ::DeleteDC(memory);
    return picture;
  }
  HGDIOBJ old = ::SelectObject(memory, dib);
  RECT all = {0, 0, width, height};
  ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  draw(memory);
  ::GdiFlush();
  picture.width = width;
  picture.height = height;
  const auto* p = static_cast<const uint32_t*>(bits);
  picture.pixels.assign(p, p + static_cast<size_t>(width) * static_cast<size_t>(height));
  for (uint32_t& px : picture.pixels) px &= 0x00FFFFFF;
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(dib);
  return picture;
}

inline CPicture PrintClient(HWND window) {
  RECT client = {};
  ::GetClientRect(window, &client);
  return Capture(client.right, client.bottom, [&](HDC dc) {
    ::SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

// What the screen shows of the window and its children. The test programs share one display
// without a window manager, so the window's top-level window is raised first; other programs'
// windows may still cover it. (Printing the window tree instead through WM_PRINT loses the
// buttons and static texts under Wine.)
inline CPicture ScreenOf(HWND window) {
  const HWND top = ::GetAncestor(window, GA_ROOT);
  ::SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RECT r = {};
  ::GetWindowRect(window, &r);
  CPicture picture = Capture(r.right - r.left, r.bottom - r.top, [&](HDC dc) {
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
  });
  ::SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return picture;
}

namespace detail {
inline uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
inline void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, Crc(body.data(), body.size()));
}
}  // namespace detail

// A PNG with uncompressed (stored) deflate blocks: large, but needs no library.
inline bool SavePng(const CPicture& picture, const std::string& path) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  std::vector<uint8_t> raw;
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t px = picture.At(x, y);
      raw.push_back(static_cast<uint8_t>(px >> 16));
      raw.push_back(static_cast<uint8_t>(px >> 8));
      raw.push_back(static_cast<uint8_t>(px));
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t pos = 0; pos < raw.size() || raw.empty();) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    if (raw.empty()) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  detail::Be32(z, (b << 16) | a);
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  detail::Be32(header, static_cast<uint32_t>(picture.width));
  detail::Be32(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  detail::Chunk(file, "IHDR", header);
  detail::Chunk(file, "IDAT", z);
  detail::Chunk(file, "IEND", {});
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && ok;
}

// Pictures go to <build>/screenshots, named after what they show.
inline void SaveScreenshot(HWND window, const char* name) {
#ifdef DISPLAY_TEST_SCREENSHOT_DIR
  const std::string dir = DISPLAY_TEST_SCREENSHOT_DIR;
  ::CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "/" + name + ".png";
  if (!SavePng(ScreenOf(window), path)) std::fprintf(stderr, "screenshot %s not saved\n", path.c_str());
#else
  (void)window;
  (void)name;
#endif
}

}  // namespace DisplayTest
