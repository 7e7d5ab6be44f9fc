#include "productdata/recordfile/data_files.h"

#include <cstdio>
#include <utility>

#include "foundation/secure/random.h"
#include "foundation/secure/wipe.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/record_file_error.h"

namespace Quorvel::RecordFile {

namespace {

constexpr char kLeftoverSuffix[] = ".tmp";
constexpr std::size_t kLeftoverHexDigits = 16;

[[noreturn]] void Fail(CFileException::Kind kind, const std::string& what, const std::string& path) {
  throw CFileException(kind, what + ": " + path);
}

[[noreturn]] void FailOpen(FsError error, const std::string& path) {
  switch (error) {
    case FsError::kNotFound:
      Fail(CFileException::kNotFound, "no such file", path);
    case FsError::kSharing:
      Fail(CFileException::kSharing, "file in use", path);
    case FsError::kLink:
      Fail(CFileException::kLinkRefused, "refused link", path);
    default:
      Fail(CFileException::kIo, "cannot open", path);
  }
}

void CheckFacts(IFile& file, const std::string& path) {
  FileFacts facts;
  if (!file.Facts(facts)) {
    Fail(CFileException::kIo, "cannot query", path);
  }
  if (facts.reparsePoint || facts.linkCount != 1) {
    Fail(CFileException::kLinkRefused, "refused link", path);
  }
  if (facts.size > kMaxFileSize) {
    Fail(CFileException::kTooLarge, "file too large", path);
  }
}

// The new file's name must not be guessable: a user who could predict it could plant a link
// there before SYSTEM creates it.
std::string NewFilePath(const std::string& target) {
  unsigned char random[kLeftoverHexDigits / 2];
  Secure::GenerateRandom(random, sizeof random);
  std::string path = target + ".";
  char hex[3];
  for (unsigned char byte : random) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    path += hex;
  }
  return path + kLeftoverSuffix;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t separator = FindLastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The leftovers of `path` in its folder, which the caller holds.
int RemoveLeftoversInHeldFolder(IFileSystem& fileSystem, const std::string& path) {
  const std::string folder = GetAncestorFolderPath(path, 1);
  const std::string fileName = FileNameOf(path);
  int removed = 0;
  for (const std::string& name : fileSystem.ListNames(folder)) {
    // A save that is still running holds its new file exclusively, so its delete fails.
    if (IsLeftoverName(fileName, name) && fileSystem.Delete(AddTrailingBackslash(folder) + name) == FsError::kNone) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace

bool IsLeftoverName(const std::string& fileName, const std::string& name) {
  const std::size_t suffix = sizeof kLeftoverSuffix - 1;
  if (fileName.empty() || name.size() != fileName.size() + 1 + kLeftoverHexDigits + suffix ||
      name.compare(0, fileName.size(), fileName) != 0 || name[fileName.size()] != '.' ||
      name.compare(name.size() - suffix, suffix, kLeftoverSuffix) != 0) {
    return false;
  }
  for (std::size_t i = fileName.size() + 1; i < name.size() - suffix; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

CDataFiles::CDataFiles()
    : m_fileSystem(&SystemFileSystem()), m_guardRoot(std::nullopt), m_folderCreator(&DataFolder::SystemFolderCreator()) {}

CDataFiles::CDataFiles(IFileSystem& fileSystem, std::string guardRoot, DataFolder::IFolderCreator& folderCreator)
    : m_fileSystem(&fileSystem), m_guardRoot(std::move(guardRoot)), m_folderCreator(&folderCreator) {}

CDataFiles::CDataFiles(const CDataFiles& other, IFileSystem& fileSystem) : CDataFiles(other) {
  m_fileSystem = &fileSystem;
}

std::string CDataFiles::GuardRoot() const {
  return m_guardRoot ? *m_guardRoot : CQuorvelPathMgr().GetCommonAppDataFolderPath();
}

DataFolder::PinnedFolders CDataFiles::PinFoldersOf(const std::string& path) const {
  DataFolder::PinnedFolders pinned;
  const std::string linked = DataFolder::PinFolderChain(*m_fileSystem, GetAncestorFolderPath(path, 1), GuardRoot(), pinned);
  if (!linked.empty()) {
    Fail(CFileException::kLinkRefused, "refused link", linked);
  }
  return pinned;
}

Secure::STL::ByteVector CDataFiles::ReadWhole(const std::string& path) const {
  const DataFolder::PinnedFolders pinned = PinFoldersOf(path);
  FsError error = FsError::kNone;
  std::unique_ptr<IFile> file = m_fileSystem->OpenForRead(path, error);
  if (!file) {
    FailOpen(error, path);
  }
  CheckFacts(*file, path);

  Secure::STL::ByteVector bytes;
  unsigned char chunk[4096];
  try {
    for (;;) {
      const std::uint32_t got = file->Read(chunk, sizeof chunk);
      if (got == 0) break;
      bytes.insert(bytes.end(), chunk, chunk + got);
      // The file may have grown since its size was asked.
      if (bytes.size() > kMaxFileSize) {
        Fail(CFileException::kTooLarge, "file too large", path);
      }
    }
  } catch (...) {
    Secure::SecureZero(chunk, sizeof chunk);
    throw;
  }
  Secure::SecureZero(chunk, sizeof chunk);
  return bytes;
}

void CDataFiles::WriteReplacing(const std::string& path, const Secure::STL::ByteVector& bytes) const {
  const DataFolder::PinnedFolders pinned = PinFoldersOf(path);
  RemoveLeftoversInHeldFolder(*m_fileSystem, path);
  const std::string newPath = NewFilePath(path);
  FsError error = FsError::kNone;
  std::unique_ptr<IFile> file = m_fileSystem->CreateNew(newPath, error);
  if (!file) {
    FailOpen(error, newPath);
  }
  // From here on the new file is ours to remove, whatever happens.
  struct CRemoveUnlessReplaced {
    IFile& file;
    bool replaced = false;
    ~CRemoveUnlessReplaced() {
      if (!replaced) file.DeleteOnClose();
    }
  } guard{*file};

  if (!file->Write(bytes.data(), bytes.size()) || !file->Flush()) {
    Fail(CFileException::kIo, "cannot write", newPath);
  }
  CheckFacts(*file, newPath);

  unsigned waited = 0;
  for (;;) {
    const FsError replaced = file->ReplaceTarget(path);
    if (replaced == FsError::kNone) {
      guard.replaced = true;
      return;
    }
    if (replaced != FsError::kSharing || waited >= kReplaceRetryMs) {
      FailOpen(replaced, path);
    }
    m_fileSystem->Wait(kReplaceRetryStepMs);
    waited += kReplaceRetryStepMs;
  }
}

FsError CDataFiles::Delete(const std::string& path) const {
  DataFolder::PinnedFolders pinned;
  if (!DataFolder::PinFolderChain(*m_fileSystem, GetAncestorFolderPath(path, 1), GuardRoot(), pinned).empty()) {
    return FsError::kLink;
  }
  return m_fileSystem->Delete(path);
}

int CDataFiles::RemoveLeftovers(const std::string& path) const noexcept {
  try {
    const DataFolder::PinnedFolders pinned = PinFoldersOf(path);
    return RemoveLeftoversInHeldFolder(*m_fileSystem, path);
  } catch (...) {
    return 0;
  }
}

int CDataFiles::CreateDataFolder() const {
  return DataFolder::CreateDataFolder(*m_folderCreator, GuardRoot());
}

int RemoveDataFileLeftovers(const CDataFiles& files) noexcept {
  try {
    const CQuorvelPathMgr paths;
    int removed = 0;
    for (const std::string& path : {paths.GetSettingFilePath(), paths.GetImportedFilePath(), paths.GetSignInFilePath(),
                                    paths.GetOneTimeFilePath()}) {
      removed += files.RemoveLeftovers(path);
    }
    return removed;
  } catch (...) {
    return 0;
  }
}

int RemoveDataFileLeftovers() noexcept {
  try {
    return RemoveDataFileLeftovers(CDataFiles());
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::RecordFile
