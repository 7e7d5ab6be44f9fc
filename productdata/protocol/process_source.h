// The running processes and their image paths, as the agent discovery needs them. The real
// source lists the system's processes; tests give their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel::CredentialProviderUICommand {

class IProcessSource {
 public:
  virtual ~IProcessSource() = default;
  // False when the processes cannot be listed.
  virtual bool ListProcessIds(std::vector<std::uint32_t>& ids) = 0;
  // The image path in code page 932; false when the process cannot be opened or asked.
  virtual bool GetImagePath(std::uint32_t processId, std::string& path) = 0;
};

}  // namespace Quorvel::CredentialProviderUICommand
