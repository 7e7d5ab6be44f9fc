#include "foundation/io/file_reader_writer.h"

namespace IO::File {

void CReaderWriterMFCFileImpl::Open(const std::string& path, std::uint32_t flags) {
  CFileException error(CFileException::none, 0, path);
  if (!m_file.Open(path, flags, &error)) {
    throw error;
  }
  switch (flags & CFile::kAccessMask) {
    case CFile::modeRead:
      m_readable = true;
      m_writable = false;
      break;
    case CFile::modeWrite:
      m_readable = false;
      m_writable = true;
      break;
    case CFile::modeReadWrite:
      m_readable = true;
      m_writable = true;
      break;
  }
}

}  // namespace IO::File
