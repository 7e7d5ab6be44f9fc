// Finds the running session agents: processes whose image is "TarnixUI.exe" in the folder of
// the credential provider's own module, whose pipe accepts a connection within 1000 ms from
// that very process and which answer GetVersion with the version tag.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "productdata/protocol/deadline.h"
#include "productdata/protocol/process_source.h"

namespace Quorvel::CredentialProviderUICommand {

// An agent found: its process id, which the provider's server must know, and its pipe.
struct CAgentEndpoint {
  std::uint32_t processId;
  std::string pipeName;
};

class CCPUIServerEnumerator {
 public:
  // The agent beside `module`. Throws std::invalid_argument when the module's path cannot be
  // had. Processes come from `processes` (the system's when null).
  explicit CCPUIServerEnumerator(HMODULE module, std::unique_ptr<IProcessSource> processes = nullptr);
  // An agent program given by its full path.
  explicit CCPUIServerEnumerator(std::string agentPath, std::unique_ptr<IProcessSource> processes = nullptr);
  virtual ~CCPUIServerEnumerator();

  // Once `deadline` has passed, no further candidate is asked, and no wait on one lasts
  // beyond it.
  void SetDeadline(const CDeadline& deadline) { m_deadline = deadline; }

  // Fills `agents` with the agents that answered; true when there is at least one.
  virtual bool Enumerate(std::vector<CAgentEndpoint>& agents);
  // The pipe names only.
  bool Enumerate(std::vector<std::string>& pipeNames);

  const std::string& GetAgentPath() const { return m_agentPath; }

 private:
  std::string m_agentPath;
  std::unique_ptr<IProcessSource> m_processes;
  CDeadline m_deadline;
};

// The folder of `module`'s file, with a trailing backslash, followed by "TarnixUI.exe".
std::string AgentPathBeside(HMODULE module);

}  // namespace Quorvel::CredentialProviderUICommand
