#include "productdata/protocol/cp_ui_server_enumerator.h"

#include <stdexcept>

#include "foundation/path/module_path.h"
#include "productdata/datafolder/path_text.h"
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
  std::string path;
  if (!Path::GetModulePath(module, path)) throw std::invalid_argument("the module's path cannot be had");
  // The folder as code page 932 splits it: a 0x5C byte may be the second byte of a character.
  if (FindLastSeparator(path) == std::string::npos) throw std::invalid_argument("the module's path has no folder");
  return AddTrailingBackslash(GetAncestorFolderPath(path, 1)) + kAgentProgram;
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
    if (m_deadline.HasLessThan(kLeastExchangeTime)) break;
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
