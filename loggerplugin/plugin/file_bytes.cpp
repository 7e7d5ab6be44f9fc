#include "loggerplugin/plugin/file_bytes.h"

#include <windows.h>

#include <string>

#include "framework/handle.h"

namespace QuorvelLogger {

namespace {

// Far beyond any settings file the plug-in writes (the schedule file, the larger one, stays
// under 5 KiB); a larger file is not ours. The cap also bounds the parse: the INI document
// looks keys up one by one, and a 1 MiB file of distinct keys kept the host's thread in
// OnInit for about 19 s, where 64 KiB costs some 50 ms.
constexpr DWORD kMaxFileSize = 64 * 1024;

// Creates `path`, which must not exist yet, with exactly `bytes` on disk.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
  Framework::CHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return false;
  DWORD written = 0;
  if (!bytes.empty() && (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                         written != bytes.size()))
    return false;
  return FlushFileBuffers(file.Get()) != FALSE;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  Framework::CHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return std::nullopt;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxFileSize) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  // The whole file goes into a new file beside the target first, which then replaces the
  // target in one step: a write that fails half-way (a full disk) must not leave the
  // administrator's settings truncated.
  static LONG counter = 0;
  const std::string temporary = path + ".new-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(InterlockedIncrement(&counter));
  if (!WriteNewFile(temporary, bytes) ||
      !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace QuorvelLogger
