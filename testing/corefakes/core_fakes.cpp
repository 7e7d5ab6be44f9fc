#include "testing/corefakes/core_fakes.h"

namespace CoreFakes {

bool CFakeSessionNotification::Register(HWND window) {
  registered.push_back(window);
  if (answers.empty()) return true;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

void CFakeSessionNotification::Unregister(HWND window) {
  unregistered.push_back(window);
  unregisteredWhileWindowExisted.push_back(::IsWindow(window) != FALSE);
}

bool CFakeTermService::QueryStartType(std::uint32_t& type) {
  ++startTypeQueries;
  if (!startTypeQueryWorks) return false;
  type = startType;
  return true;
}

bool CFakeTermService::QueryRunning(bool& running) {
  ++runningQueries;
  if (!runningQueryWorks) return false;
  running = runningAfterQueries >= 0 && runningQueries > runningAfterQueries;
  return true;
}

std::uint64_t CFakeTermService::NowSeconds() {
  now += secondsPerReading;
  return now;
}

HHOOK CFakeWindowHooks::SetHook(int type, HOOKPROC procedure, HINSTANCE module, DWORD threadId) {
  ++attempts[type];
  const auto it = fails.find(type);
  if (it != fails.end() && it->second) return nullptr;
  return ::SetWindowsHookExA(type, procedure, module, threadId);
}

}  // namespace CoreFakes
