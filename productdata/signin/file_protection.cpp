#include "productdata/signin/file_protection.h"

namespace Quorvel::SignIn {

std::unique_ptr<RecordFile::IFile> CProtectedFileSystem::CreateNew(const std::string& path, RecordFile::FsError& error) {
  std::unique_ptr<RecordFile::IFile> file = m_inner.CreateNew(path, error);
  if (!file) {
    return file;
  }
  if (!m_protection.Protect(path)) {
    file->DeleteOnClose();
    error = RecordFile::FsError::kOther;
    return nullptr;
  }
  return file;
}

}  // namespace Quorvel::SignIn
