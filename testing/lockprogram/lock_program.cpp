// A stand-in for the product's lock program, which is not part of this system. It runs as
// its own process with a hidden top-level window (broadcasts skip message-only windows),
// asks the running event clients to announce themselves and sends each announced window
// its events as copied data. Never shipped.
//
//   lockprogram.exe [--no-query] [--linger MS] [--max MS] [--send EVENT,EVENT,...]
//
// EVENT: a number K (a well-formed event of kind K), "short" (41 bytes, right prefix),
// "foreign" (42 bytes, last prefix byte changed), "long:K" (60 bytes, kind K), "empty" (no
// data at all). The events go out once for every announce the window receives; the exit
// code is the number of announces, so a client that announces twice is caught.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kAnnounceName[] = "{62DDD11B-7C78-4A14-8C48-0E1D16A2707A}";
constexpr char kQueryName[] = "{A5301E0C-A96A-4E60-87D8-B3238AC6C6DF}";

struct Payload {
  bool present = true;
  std::vector<uint8_t> bytes;
};

Payload Event(int32_t kind, size_t size) {
  Payload p;
  p.bytes.assign(kAnnounceName, kAnnounceName + 38);
  uint8_t raw[4];
  std::memcpy(raw, &kind, 4);
  p.bytes.insert(p.bytes.end(), raw, raw + 4);
  p.bytes.resize(size, 0x5A);
  return p;
}

bool ParseEventArgument(const std::string& argument, Payload& out) {
  if (argument == "short") {
    out = Event(1, 42);
    out.bytes.resize(41);
  } else if (argument == "foreign") {
    out = Event(1, 42);
    out.bytes[37] = ')';
  } else if (argument == "empty") {
    out = Payload{false, {}};
  } else if (argument.rfind("long:", 0) == 0) {
    out = Event(std::atoi(argument.c_str() + 5), 60);
  } else if (!argument.empty() && (std::isdigit(static_cast<unsigned char>(argument[0])) || argument[0] == '-')) {
    out = Event(std::atoi(argument.c_str()), 42);
  } else {
    return false;
  }
  return true;
}

void SendAll(HWND from, HWND target, const std::vector<Payload>& payloads) {
  for (const auto& p : payloads) {
    COPYDATASTRUCT data = {};
    data.dwData = 0x1234;
    data.cbData = p.present ? static_cast<DWORD>(p.bytes.size()) : 0;
    data.lpData = p.present ? const_cast<uint8_t*>(p.bytes.data()) : nullptr;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(target, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG, 5000, &result);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool query = true;
  DWORD lingerMs = 1500;
  DWORD maxMs = 20000;
  std::vector<Payload> payloads;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-query") {
      query = false;
    } else if (arg == "--linger" && i + 1 < argc) {
      lingerMs = static_cast<DWORD>(std::atoi(argv[++i]));
    } else if (arg == "--max" && i + 1 < argc) {
      maxMs = static_cast<DWORD>(std::atoi(argv[++i]));
    } else if (arg == "--send" && i + 1 < argc) {
      std::string list = argv[++i];
      size_t start = 0;
      while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string argument = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Payload p;
        if (!ParseEventArgument(argument, p)) {
          std::fprintf(stderr, "lockprogram: bad event '%s'\n", argument.c_str());
          return 100;
        }
        payloads.push_back(std::move(p));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else {
      std::fprintf(stderr, "lockprogram: unknown argument '%s'\n", arg.c_str());
      return 100;
    }
  }

  const UINT announce = RegisterWindowMessageA(kAnnounceName);
  const UINT queryMessage = RegisterWindowMessageA(kQueryName);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "LockProgramStandIn";
  RegisterClassA(&windowClass);
  const HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, -100, -100, 1, 1, nullptr, nullptr,
                                      windowClass.hInstance, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "lockprogram: no window (error %lu)\n", GetLastError());
    return 101;
  }
  if (query) {
    DWORD recipients = BSM_APPLICATIONS;
    BroadcastSystemMessageA(BSF_POSTMESSAGE | BSF_IGNORECURRENTTASK, &recipients, queryMessage, 0, 0);
  }

  int announces = 0;
  const DWORD started = GetTickCount();
  DWORD lastActivity = started;
  for (;;) {
    const DWORD now = GetTickCount();
    if (now - started >= maxMs) break;
    if (now - lastActivity >= lingerMs) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Only the announce addressed to our own window counts: the broadcast also reaches
      // this thread's input-method window.
      if (msg.message == announce && msg.hwnd == window) {
        ++announces;
        lastActivity = GetTickCount();
        SendAll(window, reinterpret_cast<HWND>(msg.wParam), payloads);
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  std::printf("announces %d\n", announces);
  DestroyWindow(window);
  return announces;
}
