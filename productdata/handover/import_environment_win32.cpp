#include <windows.h>

#include "productdata/accounts/accounts.h"
#include "productdata/handover/import_environment.h"

namespace Quorvel::InstallSetting {

namespace {

class CSystemImportEnvironment : public IImportEnvironment {
 public:
  bool GetComputerName(std::string& name) override {
    char buffer[512] = {};
    DWORD size = sizeof buffer;
    if (!::GetComputerNameA(buffer, &size)) {
      return false;
    }
    name.assign(buffer, size);
    return true;
  }
  void GetLocalAccountMap(std::map<std::string, std::string>& map) override { Accounts::GetLocalUserSidMap(map); }
  Path::ISystemPaths& Paths() override { return Path::SystemPaths(); }
};

}  // namespace

IImportEnvironment& SystemImportEnvironment() {
  static CSystemImportEnvironment environment;
  return environment;
}

}  // namespace Quorvel::InstallSetting
