#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "productdata/datafolder/native_path.h"
#include "productdata/recordfile/file_system.h"

namespace Quorvel::RecordFile {

namespace {

using Quorvel::DataFolder::ToNativePath;

FsError FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FsError::kNotFound;
    case EEXIST:
      return FsError::kExists;
    case ELOOP:
      return FsError::kLink;
    case EBUSY:
      return FsError::kSharing;
    default:
      return FsError::kOther;
  }
}

class CPosixFile : public IFile {
 public:
  CPosixFile(int fd, std::string nativePath) : m_fd(fd), m_path(std::move(nativePath)) {}
  ~CPosixFile() override {
    ::close(m_fd);
    if (m_deleteOnClose) ::unlink(m_path.c_str());
  }

  bool Facts(FileFacts& out) override {
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) return false;
    out.reparsePoint = S_ISLNK(status.st_mode);
    out.linkCount = static_cast<std::uint32_t>(status.st_nlink);
    out.size = static_cast<std::uint64_t>(status.st_size);
    return true;
  }

  std::uint32_t Read(void* buffer, std::uint32_t length) override {
    for (;;) {
      const ssize_t got = ::read(m_fd, buffer, length);
      if (got >= 0) return static_cast<std::uint32_t>(got);
      if (errno != EINTR) throw std::runtime_error("read failed");
    }
  }

  bool Write(const void* bytes, std::size_t length) override {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (length > 0) {
      const ssize_t written = ::write(m_fd, at, length);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      at += written;
      length -= static_cast<std::size_t>(written);
    }
    return true;
  }

  bool Flush() override { return ::fsync(m_fd) == 0; }

  FsError ReplaceTarget(const std::string& target) override {
    if (::rename(m_path.c_str(), ToNativePath(target).c_str()) != 0) return FromErrno(errno);
    m_path = ToNativePath(target);
    return FsError::kNone;
  }

  void DeleteOnClose() noexcept override { m_deleteOnClose = true; }

 private:
  int m_fd;
  std::string m_path;
  bool m_deleteOnClose = false;
};

class CPosixFileSystem : public IFileSystem {
 public:
  PathInfo Query(const std::string& path) override {
    PathInfo info;
    struct stat status {};
    if (::lstat(ToNativePath(path).c_str(), &status) != 0) return info;
    info.exists = true;
    info.directory = S_ISDIR(status.st_mode);
    info.reparsePoint = S_ISLNK(status.st_mode);
    return info;
  }

  std::unique_ptr<IPinnedFolder> PinFolder(const std::string& path, PathInfo& info) override {
    return DataFolder::PinSystemFolder(path, info);
  }

  std::unique_ptr<IFile> OpenForRead(const std::string& path, FsError& error) override {
    const std::string native = ToNativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      error = FromErrno(errno);
      return nullptr;
    }
    error = FsError::kNone;
    return std::make_unique<CPosixFile>(fd, native);
  }

  std::unique_ptr<IFile> CreateNew(const std::string& path, FsError& error) override {
    const std::string native = ToNativePath(path);
    const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = FromErrno(errno);
      return nullptr;
    }
    error = FsError::kNone;
    return std::make_unique<CPosixFile>(fd, native);
  }

  FsError Delete(const std::string& path) override {
    // unlink removes a link itself, never its target.
    return ::unlink(ToNativePath(path).c_str()) == 0 ? FsError::kNone : FromErrno(errno);
  }

  std::vector<std::string> ListNames(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* directory = ::opendir(ToNativePath(folder).c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(directory);
    return names;
  }

  void Wait(unsigned milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

}  // namespace

IFileSystem& SystemFileSystem() {
  static CPosixFileSystem fileSystem;
  return fileSystem;
}

}  // namespace Quorvel::RecordFile
