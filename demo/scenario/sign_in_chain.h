// A sign-in played end to end: the logon UI's replay against the DLL's test build with the
// product's own dialog threads, the agent's test build in a process of its own, and the PC's
// fakes. The ten steps of a first sign-in with a key, and the unlock of the session's own user,
// each tell what they saw and check it; tools/demo prints the steps, the chain's test asserts
// every check.
//
// The chain must be made, played and ended on one thread, which becomes the logon UI's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "demo/scenario/sign_in_pc.h"
#include "demo/scenario/step_report.h"
#include "demo/scenario/tile_pictures.h"
#include "testing/agentprogram/agent_process.h"
#include "testing/logonreplay/logon_replay.h"

namespace Demo {

class CSignInChain {
 public:
  static constexpr int kSteps = 10;
  static constexpr int kUnlockSteps = 6;
  // What the person types: a fixed test value, which no report ever shows.
  static const std::wstring& TypedPassword();
  // The stored password of the unlock.
  static const std::u16string& StoredPassword();

  // `pictureFolder`: where the pictures of the dialogs and tiles go; none when empty.
  explicit CSignInChain(std::string pictureFolder);
  ~CSignInChain();
  CSignInChain(const CSignInChain&) = delete;
  CSignInChain& operator=(const CSignInChain&) = delete;

  // Step `number` (1 to kSteps) of the first sign-in, played after the steps before it.
  CStepReport Step(int number);
  // Instead of the steps: the session's own user, at the unlock screen, plugs in their key,
  // whose entry holds a stored password; the session is unlocked without any dialog.
  std::vector<CStepReport> Unlock();

  // The names of the pictures saved so far.
  std::vector<std::string> Pictures() const;

 private:
  CStepReport NewReport(int number, std::string title) const;
  CStepReport PrepareData(int number, const std::vector<Quorvel::Setting::V2::CKeyData>& entries,
                          const std::string& what);
  CStepReport FilterOthers();
  CStepReport FirstScreen();
  CStepReport StartAgent(int number);
  CStepReport PlugKeyForFirstSignIn();
  CStepReport TypeIntoAgentsDialog();
  CStepReport Serialize(int number, std::uint32_t messageType, const std::u16string& password);
  CStepReport ReportSuccess(int number, const std::u16string& stored);
  CStepReport PlugAgainOnNewScreen();
  CStepReport PullBeforeSerialization();
  CStepReport UnlockScreen();
  CStepReport PlugKeyAtUnlock();

  // The key plugged in or pulled, and this thread pumped until the walk has told the core.
  bool PlugAndSettle(bool in);
  // The screen ended and a new one begun for the scenario.
  HRESULT NewScreen(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario);
  // Pumps until the provider said its tiles changed this often on the current screen.
  bool WaitForChanges(std::size_t count, DWORD timeoutMs = 10000);
  std::size_t Changes() const { return m_replay.CredentialsChangedCalls().size(); }
  // The provider's password dialog, in this process, and the agent's: null when not on screen.
  HWND LocalDialog() const;
  HWND AgentDialog() const;
  // Pumps for a while and answers whether no dialog showed meanwhile on either desktop.
  bool NoDialogFor(DWORD ms);
  void SavePicture(HWND window, const std::string& name);
  double SinceKey() const;

  CSignInPc m_pc;  // before the replay: the DLL that uses the fakes is freed first
  LogonReplay::CLogonReplay m_replay;
  std::string m_pictureFolder;
  CTilePictures m_tiles;
  std::vector<std::string> m_pictures;
  std::unique_ptr<Testing::CAgentProcess> m_agent;
  HWND m_agentDialog = nullptr;
  LogonReplay::CSignIn m_signIn;
  double m_keyFirstPluggedMs = -1;
};

}  // namespace Demo
