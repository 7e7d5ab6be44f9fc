// What applying hand-over settings asks of this PC: its computer name, its local accounts with
// their SIDs, and the folders behind the path placeholders. The system's answers by default.
#pragma once

#include <map>
#include <string>

#include "foundation/path/environment_manager.h"

namespace Quorvel::InstallSetting {

class IImportEnvironment {
 public:
  virtual ~IImportEnvironment() = default;
  // GetComputerNameA; false when it fails.
  virtual bool GetComputerName(std::string& name) = 0;
  // Local account name to SID text; names that do not convert exactly are left out.
  virtual void GetLocalAccountMap(std::map<std::string, std::string>& map) = 0;
  virtual Path::ISystemPaths& Paths() = 0;
};

// Windows: GetComputerNameA, the local accounts, the shell's folders. Off Windows: the host name,
// no local accounts, no folders.
IImportEnvironment& SystemImportEnvironment();

}  // namespace Quorvel::InstallSetting
