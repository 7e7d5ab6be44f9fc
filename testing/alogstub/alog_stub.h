// Test side of the ALogExAPI.dll stand-in: what a test reads back and the knobs it turns.
// The host functions themselves are declared by the plug-in, as it imports them.
#pragma once

#include <cstdint>

extern "C" {

struct AlogStubRecord {
  uint8_t guid[16];
  int32_t time;
  uint32_t flags;
  uint32_t size;     // the record's size field
  uint32_t copied;   // bytes of data copied below (at most 16)
  uint8_t data[16];  // the record's data as it was during the call
};

enum AlogStubDirectoryMode {
  kAlogDirectoryNormal = 0,      // copies the set directory with a terminator
  kAlogDirectoryFail = 1,        // returns -1 and leaves the buffer as it was
  kAlogDirectoryUnterminated = 2 // fills the whole buffer with 'A' and no terminator
};

void __cdecl AlogStub_Reset(void);
int __cdecl AlogStub_RecordCount(void);
int __cdecl AlogStub_GetRecord(int index, AlogStubRecord* out);
void __cdecl AlogStub_SetSettingDirectory(const char* path);
void __cdecl AlogStub_SetDirectoryMode(int mode);
int __cdecl AlogStub_DirectoryQueries(void);
}
