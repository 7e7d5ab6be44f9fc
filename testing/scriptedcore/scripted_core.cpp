#include "testing/scriptedcore/scripted_core.h"

#include <algorithm>

namespace Testing {

std::vector<std::optional<std::string>> CScriptedCore::Authorizations() const {
  std::lock_guard guard(m_lock);
  return m_authorizations;
}

std::vector<CScriptedCore::SignInWrite> CScriptedCore::SignInWrites() const {
  std::lock_guard guard(m_lock);
  return m_signInWrites;
}

std::size_t CScriptedCore::ListenerCount() const {
  std::lock_guard guard(m_lock);
  return m_listeners.size();
}

int CScriptedCore::AddedListeners() const {
  std::lock_guard guard(m_lock);
  return m_added;
}

int CScriptedCore::RemovedListeners() const {
  std::lock_guard guard(m_lock);
  return m_removed;
}

int CScriptedCore::AuthorizeSettingsAccess(const std::string* password) {
  std::lock_guard guard(m_lock);
  if (password == nullptr) {
    m_authorizations.emplace_back(std::nullopt);
  } else {
    m_authorizations.emplace_back(*password);
  }
  const int answer = authorize.load();
  if (answer != 0 && password != nullptr && acceptedPassword) return *password == *acceptedPassword ? 0 : 1;
  if (answer == 2 && password != nullptr) return 1;
  return answer;
}

int CScriptedCore::SignInReads() const {
  std::lock_guard guard(m_lock);
  return m_signInReads;
}

void CScriptedCore::GetSignInData(SignInData& out) {
  std::lock_guard guard(m_lock);
  ++m_signInReads;
  out.keySignIn = signIn.keySignIn;
  out.option = signIn.option;
  out.allowOther = signIn.allowOther;
}

int CScriptedCore::SetSignInData(const SignInData& started, const SignInData& wanted) {
  std::lock_guard guard(m_lock);
  m_signInWrites.push_back({started, wanted});
  if (setSignInResult == 1) {
    signIn.keySignIn = wanted.keySignIn;
    signIn.option = wanted.option;
    signIn.allowOther = wanted.allowOther;
  }
  return setSignInResult;
}

int CScriptedCore::AddEventListener(Listener* listener) {
  if (listener == nullptr) return 0;
  std::lock_guard guard(m_lock);
  m_listeners.push_back(listener);
  ++m_added;
  return 1;
}

int CScriptedCore::RemoveEventListener(Listener* listener) {
  std::unique_lock guard(m_lock);
  const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) {
    m_listeners.erase(it);
    ++m_removed;
  }
  // A listener that removes itself from inside its own call does not wait for itself.
  m_callEnded.wait(guard, [&] { return m_calling != listener || m_callingThread == std::this_thread::get_id(); });
  return 1;
}

Object::CObject<CredentialProvider::ICPUIManager> CScriptedCore::CreateCPUIManager() {
  if (!makeLink) return {};
  return makeLink();
}

template <class Call>
void CScriptedCore::Fire(Call call) {
  std::vector<Listener*> snapshot;
  {
    std::lock_guard guard(m_lock);
    snapshot = m_listeners;
  }
  for (Listener* listener : snapshot) {
    {
      std::lock_guard guard(m_lock);
      if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) continue;
      m_calling = listener;
      m_callingThread = std::this_thread::get_id();
    }
    call(listener);
    {
      std::lock_guard guard(m_lock);
      m_calling = nullptr;
    }
    m_callEnded.notify_all();
  }
}

void CScriptedCore::FireUsbChange() {
  Fire([](Listener* listener) { listener->OnUsbChange(); });
}

void CScriptedCore::FireEnableChange(int enabled) {
  const int value = enabled;
  Fire([&value](Listener* listener) { listener->OnEnableChange(&value); });
}

}  // namespace Testing
