// A stand-in for the logging host's library: keeps a copy of every record it is sent, so
// tests can see exactly what the plug-in handed over, and answers the setting-directory
// query as a test tells it to. Never shipped.
#include "testing/alogstub/alog_stub.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The host's record as the plug-in lays it out (32-bit build).
struct HostRecord {
  uint8_t guid[16];
  int32_t time;
  uint32_t flags;
  const void* data;
  uint32_t size;
};

std::mutex g_lock;
std::vector<AlogStubRecord> g_records;
std::string g_directory;
int g_directoryMode = kAlogDirectoryNormal;
int g_directoryQueries = 0;

}  // namespace

extern "C" {

int __cdecl ALogEx_SendLog4(const HostRecord* records, unsigned count) {
  if (records == nullptr) return -1;
  std::lock_guard<std::mutex> hold(g_lock);
  for (unsigned i = 0; i < count; ++i) {
    AlogStubRecord copy = {};
    std::memcpy(copy.guid, records[i].guid, 16);
    copy.time = records[i].time;
    copy.flags = records[i].flags;
    copy.size = records[i].size;
    if (records[i].data != nullptr) {
      copy.copied = std::min<uint32_t>(records[i].size, sizeof copy.data);
      std::memcpy(copy.data, records[i].data, copy.copied);
    }
    g_records.push_back(copy);
  }
  return 0;
}

int __cdecl ALogEx_GetALogSettingDirectoryPath2(char* buffer, int size) {
  std::lock_guard<std::mutex> hold(g_lock);
  ++g_directoryQueries;
  if (buffer == nullptr || size <= 0) return -1;
  switch (g_directoryMode) {
    case kAlogDirectoryFail:
      return -1;
    case kAlogDirectoryUnterminated:
      std::memset(buffer, 'A', static_cast<size_t>(size));
      return 0;
    default:
      break;
  }
  const size_t n = std::min(g_directory.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, g_directory.data(), n);
  buffer[n] = '\0';
  return 0;
}

void __cdecl AlogStub_Reset(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_records.clear();
  g_directoryQueries = 0;
}

int __cdecl AlogStub_RecordCount(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  return static_cast<int>(g_records.size());
}

int __cdecl AlogStub_GetRecord(int index, AlogStubRecord* out) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (out == nullptr || index < 0 || static_cast<size_t>(index) >= g_records.size()) return 0;
  *out = g_records[static_cast<size_t>(index)];
  return 1;
}

void __cdecl AlogStub_SetSettingDirectory(const char* path) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_directory = path == nullptr ? "" : path;
}

void __cdecl AlogStub_SetDirectoryMode(int mode) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_directoryMode = mode;
}

int __cdecl AlogStub_DirectoryQueries(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_directoryQueries;
}

}  // extern "C"
