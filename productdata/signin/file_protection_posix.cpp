#include <sys/stat.h>

#include "productdata/datafolder/native_path.h"
#include "productdata/signin/file_protection.h"

namespace Quorvel::SignIn {

namespace {

class CModeProtection : public IFileProtection {
 public:
  bool Protect(const std::string& path) override {
    return ::chmod(DataFolder::ToNativePath(path).c_str(), S_IRUSR | S_IWUSR) == 0;
  }
};

}  // namespace

IFileProtection& SystemFileProtection() {
  static CModeProtection protection;
  return protection;
}

}  // namespace Quorvel::SignIn
