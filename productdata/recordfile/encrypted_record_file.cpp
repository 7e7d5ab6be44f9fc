#include "productdata/recordfile/encrypted_record_file.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/secure/random.h"
#include "foundation/secure/wipe.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/machineid/data_file_key.h"
#include "productdata/recordfile/record_file_error.h"
#include "productdata/recordfile/sealed_payload.h"

namespace Quorvel::RecordFile {

namespace {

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
  unsigned char random[8];
  Secure::GenerateRandom(random, sizeof random);
  std::string path = target + ".";
  char hex[3];
  for (unsigned char byte : random) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    path += hex;
  }
  return path + ".tmp";
}

// Each folder strictly below the root on the way to the file; just the file's own folder when
// the file is not below the root.
std::vector<std::string> FoldersToCheck(const std::string& path, const std::string& guardRoot) {
  std::string folder = GetAncestorFolderPath(path, 1);
  const std::string root = RemoveTrailingBackslash(guardRoot);
  if (root.empty() || folder.size() <= root.size() || folder.compare(0, root.size(), root) != 0 ||
      folder[root.size()] != '\\') {
    return {folder};
  }
  std::vector<std::string> folders;
  while (folder.size() > root.size()) {
    folders.push_back(folder);
    std::string up = GetAncestorFolderPath(folder, 1);
    if (up.size() >= folder.size()) break;
    folder = std::move(up);
  }
  return folders;
}

}  // namespace

CEncryptedRecordFile::CEncryptedRecordFile(std::string path, const MachineID::CData& machineRecord)
    : CEncryptedRecordFile(std::move(path), machineRecord, SystemFileSystem(),
                           CQuorvelPathMgr().GetCommonAppDataFolderPath()) {}

CEncryptedRecordFile::CEncryptedRecordFile(std::string path, const MachineID::CData& machineRecord,
                                           IFileSystem& fileSystem, std::string guardRoot)
    : m_path(std::move(path)), m_machineRecord(machineRecord), m_fileSystem(fileSystem), m_guardRoot(std::move(guardRoot)) {}

std::vector<std::unique_ptr<IPinnedFolder>> CEncryptedRecordFile::PinFolders() {
  std::vector<std::string> folders = FoldersToCheck(m_path, m_guardRoot);
  std::vector<std::unique_ptr<IPinnedFolder>> pinned;
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    PathInfo info;
    std::unique_ptr<IPinnedFolder> pin = m_fileSystem.PinFolder(*folder, info);
    if (info.reparsePoint) {
      Fail(CFileException::kLinkRefused, "refused link", *folder);
    }
    // A missing level shows up when the file cannot be opened or created.
    if (pin) pinned.push_back(std::move(pin));
  }
  return pinned;
}

void CEncryptedRecordFile::Read(IO::CDeserializerStreamReaderImpl& parser) {
  const auto pinned = PinFolders();
  FsError error = FsError::kNone;
  std::unique_ptr<IFile> file = m_fileSystem.OpenForRead(m_path, error);
  if (!file) {
    FailOpen(error, m_path);
  }
  CheckFacts(*file, m_path);

  Secure::STL::ByteVector sealed;
  unsigned char chunk[4096];
  for (;;) {
    const std::uint32_t got = file->Read(chunk, sizeof chunk);
    if (got == 0) break;
    sealed.insert(sealed.end(), chunk, chunk + got);
    // The file may have grown since its size was asked.
    if (sealed.size() > kMaxFileSize) {
      Secure::SecureZero(chunk, sizeof chunk);
      Fail(CFileException::kTooLarge, "file too large", m_path);
    }
  }
  Secure::SecureZero(chunk, sizeof chunk);
  file.reset();

  const Secure::STL::ByteVector payload = OpenSealed(sealed.data(), sealed.size(), MachineID::DataFileKey(m_machineRecord));
  IO::ParseWholeBuffer(parser, payload.data(), payload.size());
}

void CEncryptedRecordFile::Write(IO::CSerializerStreamWriterImpl& serializer, OnWriteFailure onFailure) {
  try {
    Secure::STL::ByteVector payload;
    serializer.Output().Reset(new IO::CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>(&payload));
    try {
      serializer.Serialize();
    } catch (...) {
      serializer.Output().Reset();
      throw;
    }
    serializer.Output().Reset();
    WriteReplacing(SealPayload(payload, MachineID::DataFileKey(m_machineRecord)));
  } catch (...) {
    if (onFailure == OnWriteFailure::kRemove) {
      m_fileSystem.Delete(m_path);
    }
    throw;
  }
}

void CEncryptedRecordFile::WriteReplacing(const Secure::STL::ByteVector& sealed) {
  const auto pinned = PinFolders();
  const std::string newPath = NewFilePath(m_path);
  FsError error = FsError::kNone;
  std::unique_ptr<IFile> file = m_fileSystem.CreateNew(newPath, error);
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

  if (!file->Write(sealed.data(), sealed.size()) || !file->Flush()) {
    Fail(CFileException::kIo, "cannot write", newPath);
  }
  CheckFacts(*file, newPath);

  unsigned waited = 0;
  for (;;) {
    const FsError replaced = file->ReplaceTarget(m_path);
    if (replaced == FsError::kNone) {
      guard.replaced = true;
      return;
    }
    if (replaced != FsError::kSharing || waited >= kReplaceRetryMs) {
      FailOpen(replaced, m_path);
    }
    m_fileSystem.Wait(kReplaceRetryStepMs);
    waited += kReplaceRetryStepMs;
  }
}

}  // namespace Quorvel::RecordFile
