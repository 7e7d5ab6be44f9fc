#include "productdata/protocol/cp_ui_server_enumerator.h"

#include <stdexcept>

#include "productdata/protocol/cp_ui_client.h"
#include "productdata/protocol/protocol_constants.h"
#include "productdata/protocol/system_process_source.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

constexpr char kAgentProgram[] = "TarnixUI.exe";

bool SamePathNoCase(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::unique_ptr<IProcessSource> OrSystem(std::unique_ptr<IProcessSource> source) {
  if (source) return source;
  return std::make_unique<CSystemProcessSource>();
}

}  // namespace

std::string AgentPathBeside(HMODULE module) {
  std::string path(512, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::invalid_argument("the module's path cannot be had");
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= (std::size_t{1} << 30)) throw std::invalid_argument("the module's path is too long");
    path.assign(path.size() * 2, '\0');
  }
  // Searching for the last backslash byte would also find the second byte of a code-page-932
  // character, so the folder is cut where the path's last character boundary says.
  std::size_t cut = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\') cut = i;
    if (IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(path[i]))) ++i;
  }
  if (cut == std::string::npos) throw std::invalid_argument("the module's path has no folder");
  path.resize(cut + 1);
  return path + kAgentProgram;
}

CCPUIServerEnumerator::CCPUIServerEnumerator(HMODULE module, std::unique_ptr<IProcessSource> processes)
    : m_agentPath(AgentPathBeside(module)), m_processes(OrSystem(std::move(processes))) {}

CCPUIServerEnumerator::CCPUIServerEnumerator(std::string agentPath, std::unique_ptr<IProcessSource> processes)
    : m_agentPath(std::move(agentPath)), m_processes(OrSystem(std::move(processes))) {}

CCPUIServerEnumerator::~CCPUIServerEnumerator() = default;

bool CCPUIServerEnumerator::Enumerate(std::vector<CAgentEndpoint>& agents) {
  agents.clear();
  std::vector<std::uint32_t> ids;
  if (!m_processes->ListProcessIds(ids)) return false;
  std::vector<std::uint32_t> candidates;
  for (std::uint32_t id : ids) {
    std::string image;
    if (m_processes->GetImagePath(id, image) && SamePathNoCase(image, m_agentPath)) candidates.push_back(id);
  }
  for (std::uint32_t id : candidates) {
    if (m_deadline.HasPassed()) break;
    CCPUIClient client(id);
    client.SetDeadline(m_deadline);
    std::array<std::uint8_t, 16> tag{};
    if (client.ConnectToAgent() && client.GetVersion(tag) && tag == kVersionTag) {
      agents.push_back({id, client.GetName()});
    }
  }
  return !agents.empty();
}

bool CCPUIServerEnumerator::Enumerate(std::vector<std::string>& pipeNames) {
  pipeNames.clear();
  std::vector<CAgentEndpoint> agents;
  const bool found = Enumerate(agents);
  for (auto& agent : agents) pipeNames.push_back(std::move(agent.pipeName));
  return found;
}

}  // namespace Quorvel::CredentialProviderUICommand
