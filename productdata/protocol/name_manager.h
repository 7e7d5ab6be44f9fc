// Forms the names of the two command pipes from a process id.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvel::CredentialProviderUICommand {

template <class String>
class CNameManagerT {
 public:
  virtual ~CNameManagerT() = default;

  // The credential provider's pipe; `id` is the process id of the process hosting it.
  static String GetCPServerName(std::int32_t id) {
    return Make("\\\\.\\pipe\\{8FF52792-AA7E-4DD9-B3F4-1669F14CE3B5}-", id);
  }
  // A session agent's pipe; `processId` is the agent's own process id.
  static String GetCPUIServerName(std::uint32_t processId) {
    return Make("\\\\.\\pipe\\{31816424-5E1E-4AE6-AEB1-FC8021AE3F6E}-", static_cast<std::int32_t>(processId));
  }

 private:
  static String Make(const char* prefix, std::int64_t id) {
    const std::string text = std::string(prefix) + std::to_string(id);
    return String(text.begin(), text.end());
  }
};

using CNameManager = CNameManagerT<std::string>;
using CNameManagerW = CNameManagerT<std::u16string>;

}  // namespace Quorvel::CredentialProviderUICommand
