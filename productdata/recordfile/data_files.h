// How the product reaches the files of its data folder: through one file system, never through
// a link at any level below the common application-data folder, and with the data folder created
// first. Every manager of a data file holds one, so every path that opens, replaces, deletes or
// creates below that folder takes the same checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/secure/wiping_containers.h"
#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/folder_pin.h"
#include "productdata/recordfile/file_system.h"

namespace Quorvel::RecordFile {

// Anything bigger is not one of our files; refused before it is read whole.
inline constexpr std::uint64_t kMaxFileSize = 16u * 1024 * 1024;
// How long a writer keeps trying while a reader has the file open.
inline constexpr unsigned kReplaceRetryMs = 500;
inline constexpr unsigned kReplaceRetryStepMs = 20;

class CDataFiles {
 public:
  // The system's files below the common application-data folder, which is asked for at each use.
  CDataFiles();
  // `guardRoot`: no folder below it on the way to a file may be a link.
  CDataFiles(IFileSystem& fileSystem, std::string guardRoot, DataFolder::IFolderCreator& folderCreator);
  // The same folders through another file system (one that protects its new files).
  CDataFiles(const CDataFiles& other, IFileSystem& fileSystem);

  IFileSystem& FileSystem() const { return *m_fileSystem; }
  // Throws std::runtime_error when the common application-data folder cannot be read.
  std::string GuardRoot() const;

  // Holds the folders below the guard root on the way to the file at `path`, from the top down,
  // for as long as the answer lives. Throws CFileException kLinkRefused when one is a link.
  DataFolder::PinnedFolders PinFoldersOf(const std::string& path) const;

  // The whole file, while its folders are held: opened with others denied writing, refused when
  // it is a link, has a second hard link or is larger than kMaxFileSize, read in chunks into
  // wiping memory. Throws CFileException.
  Secure::STL::ByteVector ReadWhole(const std::string& path) const;

  // Writes `bytes` to a new file of an unguessable name beside `path` and replaces `path` with it
  // in one step, while the folders are held; waits up to kReplaceRetryMs for readers. Leftovers
  // of earlier saves of `path` are removed first. Throws CFileException; the new file is then
  // removed and `path` is as it was.
  void WriteReplacing(const std::string& path, const Secure::STL::ByteVector& bytes) const;

  // Removes the file itself while its folders are held. kLink, and nothing removed, when one of
  // them is a link.
  FsError Delete(const std::string& path) const;

  // Removes what saves of `path` left beside it when they were cut short (a crash before the
  // replace): only names of the pattern "<file>.<16 hex digits>.tmp", only in the file's own
  // folder, never through a link; a new file that a save holds open stays. Answers how many
  // were removed; never throws.
  int RemoveLeftovers(const std::string& path) const noexcept;

  // Creates the data folder with its access list, refusing links below the guard root. Writers
  // call it before they create a file and ignore the result: a folder that is missing shows up
  // when the file cannot be created.
  int CreateDataFolder() const;

 private:
  IFileSystem* m_fileSystem;
  std::optional<std::string> m_guardRoot;
  DataFolder::IFolderCreator* m_folderCreator;
};

// True for a name that a save of `fileName` gives its new file: "<fileName>.<16 hex>.tmp".
bool IsLeftoverName(const std::string& fileName, const std::string& name);

// Removes the leftovers of cut-short saves of every data file that the product saves, in the
// data folder. The service calls it at its start, the credential provider's core at its own.
// Answers how many were removed; never throws.
int RemoveDataFileLeftovers() noexcept;
int RemoveDataFileLeftovers(const CDataFiles& files) noexcept;

}  // namespace Quorvel::RecordFile
