// A stream reader and writer over one file. Files are read and written whole, front to back:
// every seek, position or length request throws the integer -1.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/file/file.h"
#include "foundation/io/stream.h"

namespace IO::File {

namespace Detail {

class CFileReadingSide : public virtual IReader {
 public:
  bool IsOpen() override { return IsOpenForReading(); }
  std::uint64_t Seek(std::int32_t, std::int64_t) override { throw -1; }

 protected:
  virtual bool IsOpenForReading() = 0;
};

class CFileWritingSide : public virtual IWriter {
 public:
  bool IsOpen() override { return IsOpenForWriting(); }
  std::uint64_t Seek(std::int32_t, std::int64_t) override { throw -1; }

 protected:
  virtual bool IsOpenForWriting() = 0;
};

}  // namespace Detail

class CReaderWriterMFCFileImpl : public Object::CObjectWindowsImpl<IReaderWriter>,
                                 public Detail::CFileReadingSide,
                                 public Detail::CFileWritingSide {
 public:
  // `path` in code page 932; flags as CFile's. Throws CFileException (cause, system error, path).
  // Access 0 makes the file readable, 1 writable, 2 both.
  void Open(const std::string& path, std::uint32_t flags);
  void Close() noexcept { m_file.Close(); }
  bool IsHandleValid() const noexcept { return m_file.IsOpen(); }

  std::uint32_t Read(void* buffer, std::uint32_t length) override { return m_file.Read(buffer, length); }
  // Writes everything or throws CFileException.
  std::uint32_t Write(const void* bytes, std::uint32_t length) override {
    m_file.Write(bytes, length);
    return length;
  }

 protected:
  bool IsOpenForReading() override { return m_file.IsOpen() && m_readable; }
  bool IsOpenForWriting() override { return m_file.IsOpen() && m_writable; }

 private:
  CFile m_file;
  bool m_readable = false;
  bool m_writable = false;
};

}  // namespace IO::File
