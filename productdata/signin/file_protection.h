// Files that can carry a Windows password get an access list of their own: SYSTEM and
// Administrators only, and protected, because the data folder hands INTERACTIVE an inheritable
// entry. The list is set on the new file before it replaces the old one, so the replace keeps it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "productdata/recordfile/file_system.h"

namespace Quorvel::SignIn {

class IFileProtection {
 public:
  virtual ~IFileProtection() = default;
  // False when the file could not be given its access list.
  virtual bool Protect(const std::string& path) = 0;
};

// The platform's: a protected DACL for SYSTEM and Administrators on Windows, mode 0600 natively.
IFileProtection& SystemFileProtection();

// A file system whose new files are protected before anything is written into them; a new file
// that cannot be protected is removed and its creation fails. Everything else is the inner file
// system's, the holding of folders included.
class CProtectedFileSystem : public RecordFile::IFileSystem {
 public:
  CProtectedFileSystem(RecordFile::IFileSystem& inner, IFileProtection& protection)
      : m_inner(inner), m_protection(protection) {}

  RecordFile::PathInfo Query(const std::string& path) override { return m_inner.Query(path); }
  std::unique_ptr<RecordFile::IPinnedFolder> PinFolder(const std::string& path, RecordFile::PathInfo& info) override {
    return m_inner.PinFolder(path, info);
  }
  std::unique_ptr<RecordFile::IFile> OpenForRead(const std::string& path, RecordFile::FsError& error) override {
    return m_inner.OpenForRead(path, error);
  }
  std::unique_ptr<RecordFile::IFile> CreateNew(const std::string& path, RecordFile::FsError& error) override;
  RecordFile::FsError Delete(const std::string& path) override { return m_inner.Delete(path); }
  std::vector<std::string> ListNames(const std::string& folder) override { return m_inner.ListNames(folder); }
  void Wait(unsigned milliseconds) override { m_inner.Wait(milliseconds); }

 private:
  RecordFile::IFileSystem& m_inner;
  IFileProtection& m_protection;
};

}  // namespace Quorvel::SignIn
