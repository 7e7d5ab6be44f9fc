// The failure of a file operation: its cause, the operating system's error code and the path.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace IO::File {

class CFileException : public std::exception {
 public:
  enum Cause : std::int32_t {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  // Windows error codes that the native stand-in reports too, so both builds agree.
  static constexpr std::int32_t kErrorFileNotFound = 2;
  static constexpr std::int32_t kErrorPathNotFound = 3;
  static constexpr std::int32_t kErrorTooManyOpenFiles = 4;
  static constexpr std::int32_t kErrorAccessDenied = 5;
  static constexpr std::int32_t kErrorInvalidHandle = 6;
  static constexpr std::int32_t kErrorGenFailure = 31;
  static constexpr std::int32_t kErrorSharingViolation = 32;
  static constexpr std::int32_t kErrorLockViolation = 33;
  static constexpr std::int32_t kErrorHandleEof = 38;
  static constexpr std::int32_t kErrorHandleDiskFull = 39;
  static constexpr std::int32_t kErrorInvalidParameter = 87;
  static constexpr std::int32_t kErrorDiskFull = 112;
  static constexpr std::int32_t kErrorInvalidName = 123;

  CFileException(Cause cause, std::int32_t osError, std::string path);

  Cause GetCause() const noexcept { return m_cause; }
  std::int32_t GetOsError() const noexcept { return m_osError; }
  const std::string& GetFileName() const noexcept { return m_path; }
  const char* what() const noexcept override { return m_message.c_str(); }

  static Cause OsErrorToCause(std::int32_t osError) noexcept;
  [[noreturn]] static void ThrowOsError(std::int32_t osError, const std::string& path);

 private:
  Cause m_cause;
  std::int32_t m_osError;
  std::string m_path;
  std::string m_message;
};

}  // namespace IO::File
