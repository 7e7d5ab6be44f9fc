#include "foundation/path/environment_manager.h"

namespace Path {

namespace {

// Off Windows there are no special folders and no module path to put in: every placeholder
// stays as it is.
class CNoSystemPaths : public ISystemPaths {
 public:
  bool GetSpecialFolderPath(int, std::string&) override { return false; }
  bool GetModuleFileName(std::string&) override { return false; }
};

}  // namespace

ISystemPaths& SystemPaths() {
  static CNoSystemPaths paths;
  return paths;
}

}  // namespace Path
