// The native stand-in for the Win32 file: same interface and causes, POSIX underneath, no
// sharing. System errors are reported as the Windows codes the product would see.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/file/file.h"
#include "foundation/file/file_flags.h"

namespace IO::File {

namespace {

std::int32_t ToWindowsError(int error) {
  switch (error) {
    case ENOENT: return CFileException::kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return CFileException::kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return CFileException::kErrorAccessDenied;
    case EBADF: return CFileException::kErrorInvalidHandle;
    case ENOSPC:
    case EDQUOT: return CFileException::kErrorDiskFull;
    case EINVAL: return CFileException::kErrorInvalidParameter;
    default: return CFileException::kErrorGenFailure;
  }
}

// Windows tells a missing folder (path not found) from a missing file; ENOENT covers both.
std::int32_t OpenError(int error, const std::string& path) {
  if (error == ENOENT) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash != 0) {
      struct stat folder {};
      if (::stat(path.substr(0, slash).c_str(), &folder) != 0) {
        return CFileException::kErrorPathNotFound;
      }
    }
  }
  return ToWindowsError(error);
}

}  // namespace

bool CFile::Open(const std::string& path, std::uint32_t flags, CFileException* error) {
  Close();
  auto fail = [&](std::int32_t osError) {
    if (error != nullptr) {
      *error = CFileException(CFileException::OsErrorToCause(osError), osError, path);
    }
    return false;
  };
  Detail::OpenRequest request{};
  if (!Detail::ParseOpenFlags(flags, request)) {
    return fail(CFileException::kErrorInvalidParameter);
  }
  int mode = O_CLOEXEC;
  switch (request.access) {
    case Detail::Access::read: mode |= O_RDONLY; break;
    case Detail::Access::write: mode |= O_WRONLY; break;
    case Detail::Access::readWrite: mode |= O_RDWR; break;
  }
  if (request.create) {
    mode |= O_CREAT | O_TRUNC;
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), mode, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return fail(OpenError(errno, path));
  }
  // Windows refuses to open a folder as a file; so does the stand-in.
  struct stat facts {};
  if (::fstat(fd, &facts) == 0 && S_ISDIR(facts.st_mode)) {
    ::close(fd);
    return fail(CFileException::kErrorAccessDenied);
  }
  m_handle = fd;
  m_path = path;
  return true;
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(ToWindowsError(errno), m_path); }

std::uint32_t CFile::Read(void* buffer, std::uint32_t length) {
  if (!IsOpen()) {
    CFileException::ThrowOsError(CFileException::kErrorInvalidHandle, m_path);
  }
  // Like ReadFile on a disk file: fill the buffer unless the end comes first.
  auto* at = static_cast<unsigned char*>(buffer);
  std::uint32_t total = 0;
  while (total < length) {
    const ssize_t n = ::read(static_cast<int>(m_handle), at + total, length - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    if (n == 0) break;
    total += static_cast<std::uint32_t>(n);
  }
  return total;
}

void CFile::Write(const void* bytes, std::uint32_t length) {
  if (!IsOpen()) {
    CFileException::ThrowOsError(CFileException::kErrorInvalidHandle, m_path);
  }
  const auto* at = static_cast<const unsigned char*>(bytes);
  std::uint32_t total = 0;
  while (total < length) {
    const ssize_t n = ::write(static_cast<int>(m_handle), at + total, length - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    if (n == 0) {
      throw CFileException(CFileException::diskFull, CFileException::kErrorHandleDiskFull, m_path);
    }
    total += static_cast<std::uint32_t>(n);
  }
}

void CFile::Close() noexcept {
  if (IsOpen()) {
    ::close(static_cast<int>(m_handle));
    m_handle = kInvalidHandle;
  }
}

}  // namespace IO::File
