// The three exports of HalcyraAPI.dll. None lets an exception out.
#include <windows.h>

#include "eventapi/library/event_client.h"

namespace {

// Destroyed after DllMain's detach has abandoned or stopped the thread.
EventNotice::CZEPHEventClient g_client;

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(module);
  } else if (reason == DLL_PROCESS_DETACH) {
    // Under the loader lock the thread cannot end, so never wait for it here. A client that
    // unloads the library unregisters first; at process exit the thread dies with the process.
    (void)reserved;
    g_client.AbandonOnDetach();
  }
  return TRUE;
}

BOOL WINAPI RegGetEvent(HWND targetWindow, UINT targetMessage) {
  try {
    return g_client.Register(targetWindow, targetMessage) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

void WINAPI UnRegGetEvent() {
  try {
    g_client.Unregister();
  } catch (...) {
  }
}

BOOL WINAPI GetEventData(UINT id, int* kind) {
  // A null out pointer must not cost the caller its event.
  if (kind == nullptr) return FALSE;
  try {
    int32_t value = *kind;
    const bool ok = g_client.GetEventData(id, value);
    *kind = value;
    return ok ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

}  // extern "C"
