// What the tests of the provider's dialog threads share: a listener that records the events of
// both threads, requests, and the fake core that the threads are started with.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "credentialprovider/dialogs/input_password_dlg_thread.h"
#include "credentialprovider/dialogs/rescue_dlg_thread.h"
#include "testing/scriptedcore/scripted_core.h"

namespace DialogTest {

struct CoreDeleter {
  void operator()(Testing::CScriptedCore* core) const { core->Release(); }
};
using CorePtr = std::unique_ptr<Testing::CScriptedCore, CoreDeleter>;

inline CorePtr MakeCore() { return CorePtr(new Testing::CScriptedCore()); }

// The events of either thread, in the order they came.
class CThreadListener : public CredentialProvider::IInputPasswordDlgThreadEventListener,
                        public CredentialProvider::IRescueDlgThreadEventListener {
 public:
  struct CSeenValue {
    std::int32_t mode;
    std::string account;
    std::int64_t userValue;
    std::u16string password;
  };

  CThreadListener() : m_exited(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~CThreadListener() override { ::CloseHandle(m_exited); }

  void OnExit() override {
    {
      std::lock_guard guard(m_lock);
      m_events.push_back("exit");
    }
    ::SetEvent(m_exited);
  }
  void OnInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValue& value) override {
    const auto password = value.GetPasswordText();
    std::lock_guard guard(m_lock);
    m_values.push_back({value.GetMode(), value.GetAccount(), value.GetUserValue(),
                        std::u16string(password.data(), password.size())});
    m_events.push_back("value");
  }

  bool WaitForExit(DWORD milliseconds = 15000) const {
    return ::WaitForSingleObject(m_exited, milliseconds) == WAIT_OBJECT_0;
  }
  std::vector<std::string> Events() const {
    std::lock_guard guard(m_lock);
    return m_events;
  }
  std::vector<CSeenValue> Values() const {
    std::lock_guard guard(m_lock);
    return m_values;
  }

 private:
  HANDLE m_exited;
  mutable std::mutex m_lock;
  std::vector<std::string> m_events;
  std::vector<CSeenValue> m_values;
};

struct TestUser {
  const char* account;
  const char* displayName;  // code page 932
  std::int64_t userValue;
};
inline const TestUser kTaro{"taro", "\x8e\x52\x93\x63 \x91\xbe\x98\x59", 7};  // 山田 太郎
inline const TestUser kHanako{"hanako", "\x89\xd4\x8e\x71", 8};               // 花子
inline const TestUser kJiro{"jiro", "jiro", 9};

inline Quorvel::CredentialProviderUICommand::CInputPasswordParam Request(std::int32_t mode,
                                                                        const std::vector<TestUser>& users) {
  Quorvel::CredentialProviderUICommand::CInputPasswordParam request;
  request.SetMode(mode);
  for (const TestUser& user : users) request.AddUser({user.account, user.displayName, user.userValue});
  return request;
}

}  // namespace DialogTest
