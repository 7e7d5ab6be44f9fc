// Session-notification registration from a script: each registration takes the next answer
// (success once they are used up); every registration and unregistration is recorded.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "foundation/path/session_notification.h"

namespace SessionFakes {

class CFakeSessionNotification final : public Path::ISessionNotification {
 public:
  std::deque<bool> answers;
  std::vector<HWND> registered;  // every attempt, in order
  std::vector<HWND> unregistered;
  // For each unregistration: whether its window still existed then.
  std::vector<bool> unregisteredWhileWindowExisted;

  bool Register(HWND window) override {
    registered.push_back(window);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Unregister(HWND window) override {
    unregistered.push_back(window);
    unregisteredWhileWindowExisted.push_back(::IsWindow(window) != FALSE);
  }
};

}  // namespace SessionFakes
