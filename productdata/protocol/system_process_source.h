// The system's processes: K32EnumProcesses and K32GetModuleFileNameExA.
#pragma once

#include "productdata/protocol/process_source.h"

namespace Quorvel::CredentialProviderUICommand {

class CSystemProcessSource : public IProcessSource {
 public:
  bool ListProcessIds(std::vector<std::uint32_t>& ids) override;
  bool GetImagePath(std::uint32_t processId, std::string& path) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
