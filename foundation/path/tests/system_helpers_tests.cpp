#include "foundation/path/system_helpers.h"

#include <gtest/gtest.h>

#include "foundation/path/environment_manager.h"
#include "foundation/path/special_folder.h"
#include "foundation/path/term_service.h"
#include "framework/window.h"

namespace {

TEST(SystemHelpers, IsWow64AnswersForThisBuild) {
  // The test prefix is a 64-bit one: only the 32-bit build runs under WoW64.
  EXPECT_EQ(Path::IsWow64(), sizeof(void*) == 4);
}

TEST(SystemHelpers, SpecialFoldersOfTheSystem) {
  std::string folder;
  ASSERT_TRUE(Path::GetSpecialFolderPath(0x23, folder));
  EXPECT_EQ(folder, "C:\\ProgramData");
  Path::CEnvironmentManager manager;
  std::string out;
  ASSERT_EQ(manager.Expand("<CSIDL_COMMON_APPDATA>\\x", out), 1);
  EXPECT_EQ(out, "C:\\ProgramData\\x");
}

TEST(SystemHelpers, ModuleFileNameIsThisProgram) {
  Path::CEnvironmentManager manager;
  manager.SetModuleFileNameSwitch(1);
  std::string out;
  ASSERT_EQ(manager.Expand("<ModuleFileName>", out), 1);
  char expected[1024] = {};
  ::GetModuleFileNameA(nullptr, expected, sizeof expected);
  EXPECT_EQ(out, expected);
}

TEST(SystemHelpers, TermServiceChecksAgreeWithTheServiceManager) {
  bool exists = false;
  if (SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr, GENERIC_READ)) {
    if (SC_HANDLE service = ::OpenServiceA(manager, "TermService", SERVICE_QUERY_STATUS)) {
      exists = true;
      ::CloseServiceHandle(service);
    }
    ::CloseServiceHandle(manager);
  }
  if (!exists) {
    EXPECT_FALSE(Path::IsTermServiceEnabled());
    EXPECT_FALSE(Path::WaitForTermServiceRunning(0));
  } else {
    // Present: the wait of 0 seconds answers at once either way.
    const DWORD start = ::GetTickCount();
    Path::WaitForTermServiceRunning(0);
    EXPECT_LT(::GetTickCount() - start, 900u);
  }
}

TEST(ForceForegroundWindow, WindowComesForwardAndTheTimeOutStays) {
  Framework::CWindow first;
  Framework::CWindow second;
  ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_OVERLAPPED | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_OVERLAPPED | WS_VISIBLE, {50, 50, 150, 150}, nullptr, 0));
  DWORD before = 0;
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &before, 0));
  // Test programs running alongside share the desktop and may take the foreground back at
  // any moment; only this call can give it to the first window, so a few tries suffice.
  bool cameForward = false;
  for (int attempt = 0; attempt < 5 && !cameForward; ++attempt) {
    ::SetForegroundWindow(second.Handle());
    Path::ForceForegroundWindow(first.Handle(), HWND_TOPMOST);
    cameForward = ::GetForegroundWindow() == first.Handle();
  }
  EXPECT_TRUE(cameForward);
  DWORD after = 0;
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &after, 0));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(::GetWindowLongPtrA(first.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(::GetWindowLongPtrA(second.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(ForceForegroundWindow, MissingWindowChangesNothing) {
  Framework::CWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_OVERLAPPED, {0, 0, 100, 100}, nullptr, 0));
  const HWND gone = window.Handle();
  ASSERT_TRUE(window.DestroyWindow());
  DWORD before = 0, after = 0;
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &before, 0));
  Path::ForceForegroundWindow(gone, HWND_TOPMOST);
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &after, 0));
  EXPECT_EQ(after, before);
  EXPECT_NE(::GetForegroundWindow(), gone);
}

}  // namespace
