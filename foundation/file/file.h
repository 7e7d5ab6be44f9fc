// A small file class: one handle, opened whole with the open and sharing flags below, read or
// written, closed. Failures are CFileException with the cause, the system error and the path.
// The file is opened with CreateFileW and the share mode that the flags name, so a second
// opening that conflicts with it fails with a sharing violation. The POSIX build, for the
// platform-neutral code, has no share modes.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/file/file_exception.h"

namespace IO::File {

class CFile {
 public:
  enum OpenFlags : std::uint32_t {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,  // create, or truncate what exists
  };
  static constexpr std::uint32_t kAccessMask = 0x0003;
  static constexpr std::uint32_t kShareMask = 0x0070;

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  CFile(CFile&& other) noexcept;
  CFile& operator=(CFile&& other) noexcept;

  // `path` is multibyte text in code page 932. Closes what was open before. On failure answers
  // false and, when `error` is given, fills it. Flags outside the set above, an access value of
  // 3 or an unknown share value fail with the system's invalid-parameter error.
  bool Open(const std::string& path, std::uint32_t flags, CFileException* error = nullptr);

  // Answers the bytes delivered, 0 at the end.
  std::uint32_t Read(void* buffer, std::uint32_t length);
  // Writes everything or throws; a write that stops short is a full disk.
  void Write(const void* bytes, std::uint32_t length);
  // Never throws: the data files are written whole before they are closed.
  void Close() noexcept;

  bool IsOpen() const noexcept { return m_handle != kInvalidHandle; }
  const std::string& GetFilePath() const noexcept { return m_path; }

 private:
  static constexpr std::intptr_t kInvalidHandle = -1;

  [[noreturn]] void ThrowLastError() const;

  std::intptr_t m_handle = kInvalidHandle;
  std::string m_path;
};

}  // namespace IO::File
