#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "productdata/datafolder/folder_pin.h"
#include "productdata/datafolder/native_path.h"

namespace Quorvel::DataFolder {

namespace {

class CPinnedFolder : public IPinnedFolder {
 public:
  explicit CPinnedFolder(int fd) : m_fd(fd) {}
  ~CPinnedFolder() override { ::close(m_fd); }

 private:
  int m_fd;
};

}  // namespace

std::unique_ptr<IPinnedFolder> PinSystemFolder(const std::string& path, PathInfo& info) {
  info = PathInfo{};
  const std::string native = ToNativePath(path);
  struct stat status {};
  if (::lstat(native.c_str(), &status) != 0) return nullptr;
  info.exists = true;
  info.directory = S_ISDIR(status.st_mode);
  info.reparsePoint = S_ISLNK(status.st_mode);
  if (!info.directory) return nullptr;
  // POSIX cannot keep a folder from being renamed; the open descriptor only ties the check to
  // the folder that was there.
  const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    info.reparsePoint = true;
    return nullptr;
  }
  return std::make_unique<CPinnedFolder>(fd);
}

}  // namespace Quorvel::DataFolder
