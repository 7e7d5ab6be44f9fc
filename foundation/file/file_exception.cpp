#include "foundation/file/file_exception.h"

#include <utility>

namespace IO::File {

CFileException::CFileException(Cause cause, std::int32_t osError, std::string path)
    : m_cause(cause), m_osError(osError), m_path(std::move(path)) {
  m_message = "file error " + std::to_string(static_cast<int>(m_cause)) + " (system error " + std::to_string(m_osError) + ")";
}

CFileException::Cause CFileException::OsErrorToCause(std::int32_t osError) noexcept {
  switch (osError) {
    case 0:
      return none;
    case kErrorFileNotFound:
      return fileNotFound;
    case kErrorPathNotFound:
    case kErrorInvalidName:
    case 161:  // ERROR_BAD_PATHNAME
    case 206:  // ERROR_FILENAME_EXCED_RANGE
      return badPath;
    case kErrorTooManyOpenFiles:
      return tooManyOpenFiles;
    case kErrorAccessDenied:
      return accessDenied;
    case kErrorInvalidHandle:
      return invalidFile;
    case 16:  // ERROR_CURRENT_DIRECTORY
      return removeCurrentDir;
    case 131:  // ERROR_NEGATIVE_SEEK
      return badSeek;
    case 23:  // ERROR_CRC
    case 30:  // ERROR_READ_FAULT
    case 29:  // ERROR_WRITE_FAULT
      return hardIO;
    case kErrorSharingViolation:
      return sharingViolation;
    case kErrorLockViolation:
      return lockViolation;
    case kErrorHandleDiskFull:
    case kErrorDiskFull:
      return diskFull;
    case kErrorHandleEof:
      return endOfFile;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(std::int32_t osError, const std::string& path) {
  throw CFileException(OsErrorToCause(osError), osError, path);
}

}  // namespace IO::File
