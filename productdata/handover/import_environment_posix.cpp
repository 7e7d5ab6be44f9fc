#include <unistd.h>

#include "productdata/handover/import_environment.h"

namespace Quorvel::InstallSetting {

namespace {

class CSystemImportEnvironment : public IImportEnvironment {
 public:
  bool GetComputerName(std::string& name) override {
    char buffer[512] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) {
      return false;
    }
    name = buffer;
    return true;
  }
  // No local accounts here: every key with a local account is kept without sign-in.
  void GetLocalAccountMap(std::map<std::string, std::string>& map) override { map.clear(); }
  Path::ISystemPaths& Paths() override { return Path::SystemPaths(); }
};

}  // namespace

IImportEnvironment& SystemImportEnvironment() {
  static CSystemImportEnvironment environment;
  return environment;
}

}  // namespace Quorvel::InstallSetting
