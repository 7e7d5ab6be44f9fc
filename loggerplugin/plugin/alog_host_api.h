// What the plug-in needs of the logging host's library ALogExAPI.dll: its record type and
// the two functions it imports (plain C names, the caller removes the arguments).
#pragma once

#include <windows.h>

#include <cstdint>

extern "C" {

struct _ALOGEX_DATA_V4 {
  uint8_t guid[16];  // the plug-in that made the record
  int32_t time;      // seconds since 1970-01-01 00:00 UTC
  uint32_t flags;    // 1 always; 2 notify; 4 attach a screenshot
  const void* data;  // one LogKind, valid only during the call
  uint32_t size;     // 4
};

int __cdecl ALogEx_SendLog4(_ALOGEX_DATA_V4* records, unsigned int count);
int __cdecl ALogEx_GetALogSettingDirectoryPath2(char* buffer, int size);
}

namespace QuorvelLogger {

// The same layout, as the host hands its records back to the older exports: the field at
// offset 20 holds 1 for a notified record, 0 otherwise.
struct LogRecordV3 {
  uint8_t guid[16];
  int32_t time;
  uint32_t notified;
  const void* data;
  uint32_t size;
};

static_assert(sizeof(_ALOGEX_DATA_V4) == 32, "the host's record is 32 bytes");
static_assert(sizeof(LogRecordV3) == 32, "the host's record is 32 bytes");

}  // namespace QuorvelLogger
