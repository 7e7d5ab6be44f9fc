// A client that unloads HalcyraAPI.dll without unregistering: the unload must neither stall
// under the loader lock nor leave the library's thread running unmapped code. A program of
// its own, since the library stays loaded afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include "testing/lockprogram/lock_program_runner.h"

namespace {

using RegGetEventFn = BOOL(WINAPI*)(HWND, UINT);

TEST(HalcyraApiUnload, FreeLibraryWhileRegisteredReturnsAtOnceAndEventsStillArriveSafely) {
  const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HMODULE module = LoadLibraryA((LockProgram::OwnFolder() + "HalcyraAPI.dll").c_str());
  ASSERT_NE(module, nullptr);
  auto reg = reinterpret_cast<RegGetEventFn>(reinterpret_cast<void*>(GetProcAddress(module, "RegGetEvent")));
  ASSERT_NE(reg, nullptr);
  ASSERT_TRUE(reg(window, WM_APP + 7));
  const DWORD before = GetTickCount();
  FreeLibrary(module);
  EXPECT_LT(GetTickCount() - before, 2000u);
  EXPECT_NE(GetModuleHandleA("HalcyraAPI.dll"), nullptr) << "the running thread keeps its library loaded";
  int posted = 0;
  EXPECT_EQ(LockProgram::Run("--send 1,2", [&](const MSG& msg) {
              if (msg.message != WM_APP + 7) return false;
              ++posted;
              return true;
            }),
            1);
  EXPECT_EQ(posted, 2) << "the library's thread keeps serving its window";
  DestroyWindow(window);
}

}  // namespace
