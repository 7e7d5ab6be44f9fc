// The file operations that a data file needs, behind an interface: the data folder lets
// interactive users change it while SYSTEM opens, replaces and deletes fixed names inside it, so
// every operation here works on the entry itself and never follows a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "productdata/datafolder/folder_pin.h"

namespace Quorvel::RecordFile {

// kLink: the name is a link, which is never followed.
enum class FsError { kNone, kNotFound, kSharing, kExists, kLink, kOther };

using DataFolder::IPinnedFolder;
using DataFolder::PathInfo;

struct FileFacts {
  bool reparsePoint = false;
  std::uint32_t linkCount = 1;
  std::uint64_t size = 0;
};

// An open file; closing it is destroying it.
class IFile {
 public:
  virtual ~IFile() = default;
  // Asked of the open handle, so nothing can be swapped in between check and use.
  virtual bool Facts(FileFacts& out) = 0;
  // Answers the bytes delivered, 0 at the end; throws on an I/O error.
  virtual std::uint32_t Read(void* buffer, std::uint32_t length) = 0;
  // Writes everything or answers false.
  virtual bool Write(const void* bytes, std::size_t length) = 0;
  virtual bool Flush() = 0;
  // Renames this still open file over `target` in one step.
  virtual FsError ReplaceTarget(const std::string& target) = 0;
  // Removes this file when it is closed.
  virtual void DeleteOnClose() noexcept = 0;
};

// PinFolder holds a folder while a data file in it is read, written or deleted.
class IFileSystem : public virtual DataFolder::IFolderPinner {
 public:
  // Describes the entry itself, never what a link points to.
  virtual PathInfo Query(const std::string& path) = 0;
  // Reading, others may read but not write.
  virtual std::unique_ptr<IFile> OpenForRead(const std::string& path, FsError& error) = 0;
  // Fails with kExists when anything, a link included, has the name; nobody else may open it.
  virtual std::unique_ptr<IFile> CreateNew(const std::string& path, FsError& error) = 0;
  // Removes the entry itself through a handle that did not follow a link.
  virtual FsError Delete(const std::string& path) = 0;
  // The names of the entries in a folder (links among them as the links themselves); none for a
  // folder that cannot be listed.
  virtual std::vector<std::string> ListNames(const std::string& folder) = 0;
  virtual void Wait(unsigned milliseconds) = 0;
};

// The platform's own: Win32 in the product, POSIX natively.
IFileSystem& SystemFileSystem();

}  // namespace Quorvel::RecordFile
