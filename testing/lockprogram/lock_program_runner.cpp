#include "testing/lockprogram/lock_program_runner.h"

#include <vector>

namespace LockProgram {

namespace {

bool DispatchPending(const std::function<bool(const MSG&)>& onMessage) {
  MSG msg;
  bool any = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    if (onMessage && onMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return any;
}

}  // namespace

std::string OwnFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  const size_t slash = folder.find_last_of('\\');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

void Pump(DWORD ms, const std::function<bool(const MSG&)>& onMessage) {
  const DWORD start = GetTickCount();
  for (;;) {
    DispatchPending(onMessage);
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
  }
}

HANDLE Launch(const std::string& arguments) {
  const std::string exe = OwnFolder() + "lockprogram.exe";
  std::string commandLine = "\"" + exe + "\" " + arguments;
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(exe.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return info.hProcess;
}

int Finish(HANDLE process, const std::function<bool(const MSG&)>& onMessage, DWORD settleMs) {
  if (process == nullptr) return -1;
  const DWORD start = GetTickCount();
  for (;;) {
    DispatchPending(onMessage);
    const DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    if (GetTickCount() - start > 60000) {
      TerminateProcess(process, 0xFFFF);
      break;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  Pump(settleMs, onMessage);
  return static_cast<int>(code);
}

int Run(const std::string& arguments, const std::function<bool(const MSG&)>& onMessage, DWORD settleMs) {
  return Finish(Launch(arguments), onMessage, settleMs);
}

}  // namespace LockProgram
