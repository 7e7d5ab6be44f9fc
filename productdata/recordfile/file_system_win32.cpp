#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "framework/handle.h"
#include "productdata/datafolder/path_text.h"
#include "productdata/recordfile/file_system.h"

namespace Quorvel::RecordFile {

namespace {

FsError FromLastError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FsError::kNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:  // a rename over a file that someone holds open
      return FsError::kSharing;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return FsError::kExists;
    default:
      return FsError::kOther;
  }
}

std::vector<WCHAR> WidePath(const std::string& path) {
  const int units = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
  if (units <= 0) return {};
  std::vector<WCHAR> wide(static_cast<std::size_t>(units));
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), units);
  return wide;
}

bool MarkForDeletion(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

class CWin32File : public IFile {
 public:
  explicit CWin32File(Framework::CHandle handle) : m_handle(std::move(handle)) {}

  bool Facts(FileFacts& out) override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(m_handle.Get(), &info)) return false;
    out.reparsePoint = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    out.linkCount = info.nNumberOfLinks;
    out.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
  }

  std::uint32_t Read(void* buffer, std::uint32_t length) override {
    DWORD got = 0;
    if (!::ReadFile(m_handle.Get(), buffer, length, &got, nullptr)) {
      throw std::runtime_error("read failed");
    }
    return got;
  }

  bool Write(const void* bytes, std::size_t length) override {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (length > 0) {
      const DWORD chunk = length > 0x10000000 ? 0x10000000 : static_cast<DWORD>(length);
      DWORD written = 0;
      if (!::WriteFile(m_handle.Get(), at, chunk, &written, nullptr) || written != chunk) return false;
      at += chunk;
      length -= chunk;
    }
    return true;
  }

  bool Flush() override { return ::FlushFileBuffers(m_handle.Get()) != FALSE; }

  FsError ReplaceTarget(const std::string& target) override {
    const std::vector<WCHAR> name = WidePath(target);
    if (name.empty()) return FsError::kOther;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(WCHAR));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(WCHAR));
    std::copy(name.begin(), name.end(), rename->FileName);
    if (!::SetFileInformationByHandle(m_handle.Get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))) {
      return FromLastError(::GetLastError());
    }
    return FsError::kNone;
  }

  void DeleteOnClose() noexcept override { MarkForDeletion(m_handle.Get()); }

 private:
  Framework::CHandle m_handle;
};

// The file CreateFileA just gave as `handle`, or nothing with the reason in `error`; called
// before anything else can change the thread's last error.
std::unique_ptr<IFile> OpenedFile(HANDLE handle, FsError& error) {
  if (handle == INVALID_HANDLE_VALUE) {
    error = FromLastError(::GetLastError());
    return nullptr;
  }
  // Owned before the allocation, which may throw.
  Framework::CHandle owned(handle);
  error = FsError::kNone;
  return std::make_unique<CWin32File>(std::move(owned));
}

class CWin32FileSystem : public IFileSystem {
 public:
  PathInfo Query(const std::string& path) override {
    PathInfo info;
    // Describes a link itself: the attributes are never those of its target.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return info;
    info.exists = true;
    info.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.reparsePoint = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return info;
  }

  std::unique_ptr<IPinnedFolder> PinFolder(const std::string& path, PathInfo& info) override {
    return DataFolder::PinSystemFolder(path, info);
  }

  std::unique_ptr<IFile> OpenForRead(const std::string& path, FsError& error) override {
    return OpenedFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                      error);
  }

  std::unique_ptr<IFile> CreateNew(const std::string& path, FsError& error) override {
    // No security attributes: the file inherits the folder's list, which the lock program needs
    // to read it with the user's token.
    return OpenedFile(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                      error);
  }

  FsError Delete(const std::string& path) override {
    Framework::CHandle handle(::CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.IsValid()) return FromLastError(::GetLastError());
    return MarkForDeletion(handle.Get()) ? FsError::kNone : FromLastError(::GetLastError());
  }

  std::vector<std::string> ListNames(const std::string& folder) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const std::string pattern = AddTrailingBackslash(folder) + "*";
    const HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
  }

  void Wait(unsigned milliseconds) override { ::Sleep(milliseconds); }
};

}  // namespace

IFileSystem& SystemFileSystem() {
  static CWin32FileSystem fileSystem;
  return fileSystem;
}

}  // namespace Quorvel::RecordFile
