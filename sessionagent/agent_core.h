// The session agent's core: the one-agent-per-session lock, the dialog font, the agent's
// command server on its own thread, and the dialog's answers to the attached provider.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>

#include "foundation/object/object.h"
#include "framework/dialog.h"
#include "productdata/protocol/input_password_value.h"
#include "sessionagent/cp_ui_server_listener.h"

namespace CredentialProviderUI {

class CException : public std::exception {
 public:
  // Another agent already runs in this session.
  static constexpr std::int32_t kAnotherAgentRuns = 1;
  // Any other failure (0x80000000).
  static constexpr std::int32_t kFailure = INT32_MIN;

  explicit CException(std::int32_t code) noexcept : m_code(code) {}
  std::int32_t Code() const noexcept { return m_code; }
  const char* what() const noexcept override { return "session agent core failure"; }

 private:
  std::int32_t m_code;
};

class ICore : public virtual Object::IObject {
 public:
  // Takes the session's lock and reads the dialog font. Throws CException.
  virtual void Initialize() = 0;
  // Stops the server and gives the lock's hold back.
  virtual void Finalize() = 0;
  // Makes `dialog` come up from its template `templateId` in the dialog font, with `parent`.
  // True on success; throws CException otherwise.
  virtual bool ApplyFont(Framework::CDialog& dialog, UINT templateId, HWND parent) = 0;
  // Runs a new command server, with `listener` (may be null), on its own thread, once any
  // earlier one has gone. True once the server's pipe exists; throws CException otherwise.
  virtual bool StartServer(Quorvel::CredentialProviderUICommand::ICPUIServerEventListener* listener) = 0;
  virtual void StopServer() = 0;
  // The dialog's answers to the attached provider; true only when it accepted them. False at
  // once without a server or without an attached provider.
  virtual bool SendInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValueW& value) = 0;
  virtual bool SendCancel() = 0;
};

}  // namespace CredentialProviderUI
