// Dialog threads that play a script instead of showing a dialog: after a delay, or never, each
// answers on its own thread as the product's threads do (a value, then the exit event), or
// ends without an answer. The provider gets them through its dialog-thread factory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "credentialprovider/provider/dialog_threads.h"

namespace LogonReplay {

struct CDialogScript {
  static constexpr int kNever = -1;
  // Milliseconds after its start at which the dialog answers and ends; kNever: it waits
  // until the provider stops it.
  int answerAfterMs = kNever;
  // false: it ends without a value, as a cancelled dialog does.
  bool answers = true;
  // The answer's mode, account and user value are those of the request's first user, unless
  // set here.
  bool fromRequest = true;
  std::int32_t mode = 0;
  std::string account;
  std::int64_t userValue = -1;
  std::u16string password;
  // Whether it still answers when the provider stops it first: an answer on its way as the
  // provider ends the dialog.
  bool answersWhenStopped = false;
};

struct CDialogStart {
  enum class Kind { kPassword, kRescue };
  struct CUser {
    std::string account;
    std::string displayName;
    std::int64_t userValue;
  };
  Kind kind = Kind::kPassword;
  std::int32_t mode = 0;
  std::vector<CUser> users;
  DWORD askedOn = 0;  // the thread that started it
};

class CScriptedDialogThreads final : public CredentialProvider::IDialogThreadFactory {
 public:
  CScriptedDialogThreads();
  ~CScriptedDialogThreads() override;

  // The scripts the next starts of each kind take, in order; a start without one waits until
  // it is stopped and ends without an answer.
  void AddPasswordScript(const CDialogScript& script);
  void AddRescueScript(const CDialogScript& script);

  std::vector<CDialogStart> Starts() const;
  // How many dialogs the provider ended before they ended by themselves, and how many answers
  // went to it.
  int Stops() const;
  int Answers() const;
  // Threads started and not yet ended.
  int Running() const;
  // Waits (without pumping) until this many answers went out.
  bool WaitForAnswers(int count, DWORD timeoutMs) const;

  std::unique_ptr<CredentialProvider::IDialogThread> StartInputPasswordDlgThread(
      CredentialProvider::ICore& core, CredentialProvider::IInputPasswordDlgThreadEventListener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request) noexcept override;
  std::unique_ptr<CredentialProvider::IDialogThread> StartRescueDlgThread(
      CredentialProvider::ICore& core, CredentialProvider::IRescueDlgThreadEventListener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request) noexcept override;

  // For the threads.
  void Stopped();
  void Answered();
  void Began(int delta);

 private:
  template <class Listener>
  std::unique_ptr<CredentialProvider::IDialogThread> Begin(
      CDialogStart::Kind kind, Listener* listener,
      const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request);
  CDialogScript NextScript(std::deque<CDialogScript>& scripts);
  void Record(CDialogStart::Kind kind, const Quorvel::CredentialProviderUICommand::CInputPasswordParam& request);

  mutable std::mutex m_lock;
  std::deque<CDialogScript> m_passwordScripts;
  std::deque<CDialogScript> m_rescueScripts;
  std::vector<CDialogStart> m_starts;
  int m_stops = 0;
  int m_answers = 0;
  int m_running = 0;
  HANDLE m_answered;  // set at every answer
};

}  // namespace LogonReplay
