// aloghost.exe PLUGIN SETTING-DIRECTORY [--notify] [--pump MS]
// Loads the plug-in by path, calls its exports in the host's order (information, optional
// notification, OnInit, LoggingStart), dispatches messages for a while, stops it and prints
// every record the stand-in host library received: "record KIND FLAGS". Never shipped.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testing/alogstub/alog_stub.h"
#include "testing/aloghost/plugin_host.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: aloghost PLUGIN SETTING-DIRECTORY [--notify] [--pump MS]\n");
    return 2;
  }
  bool notify = false;
  DWORD pumpMs = 5000;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--notify") == 0) notify = true;
    if (std::strcmp(argv[i], "--pump") == 0 && i + 1 < argc) pumpMs = static_cast<DWORD>(std::atoi(argv[++i]));
  }
  AlogStub_SetSettingDirectory(argv[2]);
  AlogHost::CPluginHost host;
  if (!host.Load(argv[1])) {
    std::fprintf(stderr, "aloghost: cannot load %s\n", argv[1]);
    return 3;
  }
  unsigned char info[32] = {};
  std::printf("info %d\n", host.GetDllInfomation2(0, info));
  if (notify) host.LoggerApiEnableNotification(TRUE);
  std::printf("OnInit %d\n", host.OnInit(FALSE));
  std::printf("LoggingStart %d\n", host.LoggingStart());
  std::fflush(stdout);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < pumpMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  std::printf("LoggingStop %d\n", host.LoggingStop());
  std::printf("OnExit %d\n", host.OnExit());
  for (int i = 0; i < AlogStub_RecordCount(); ++i) {
    AlogStubRecord record;
    AlogStub_GetRecord(i, &record);
    int32_t kind = 0;
    std::memcpy(&kind, record.data, 4);
    std::printf("record %d %u\n", kind, record.flags);
  }
  host.Unload();
  return 0;
}
