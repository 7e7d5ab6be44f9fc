// Shared by the plug-in's Windows tests: a setting directory of the test's own, planted and
// read-back files, and records laid out as the host hands them to the plug-in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace PluginTest {

inline std::string UniqueDirectory(const char* name) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  std::string dir = std::string(temp) + name + "_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

inline std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  return bytes;
}

inline void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = dir + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(dir.c_str());
}

// {7C639478-EA2E-4DE3-9B7E-A9B8A70B13FE}, written out here from its text form.
inline const uint8_t kPluginGuid[16] = {0x78, 0x94, 0x63, 0x7C, 0x2E, 0xEA, 0xE3, 0x4D,
                                        0x9B, 0x7E, 0xA9, 0xB8, 0xA7, 0x0B, 0x13, 0xFE};

#pragma pack(push, 1)
struct HostRecord {
  uint8_t guid[16];
  int32_t time;
  uint32_t flags;
  const void* data;
  uint32_t size;
};
#pragma pack(pop)
static_assert(sizeof(HostRecord) == 32, "32-bit host record");

inline HostRecord OwnRecord(const int32_t* kind, uint32_t flags = 1) {
  HostRecord record = {};
  std::memcpy(record.guid, kPluginGuid, 16);
  record.time = 1700000000;
  record.flags = flags;
  record.data = kind;
  record.size = 4;
  return record;
}

}  // namespace PluginTest
