// A host that unloads the plug-in without OnExit while logging runs: the unload must not
// stall under the loader lock, and later events must not call into the unloaded plug-in.
// A program of its own, since HalcyraAPI stays loaded afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include "loggerplugin/tests/plugin_test_support.h"
#include "testing/aloghost/plugin_host.h"
#include "testing/alogstub/alog_stub.h"
#include "testing/lockprogram/lock_program_runner.h"

namespace {

TEST(LoggerUnload, UnloadingWhileLoggingNeitherStallsNorCrashes) {
  const std::string dir = PluginTest::UniqueDirectory("halcyra_unload");
  AlogStub_Reset();
  AlogStub_SetSettingDirectory(dir.c_str());
  AlogHost::CPluginHost host;
  ASSERT_TRUE(host.Load(LockProgram::OwnFolder() + "HalcyraLogger.dll"));
  ASSERT_EQ(host.OnInit(FALSE), 0);
  ASSERT_EQ(host.LoggingStart(), 0);
  const DWORD before = GetTickCount();
  host.Unload();
  EXPECT_LT(GetTickCount() - before, 2000u);
  EXPECT_EQ(GetModuleHandleA("HalcyraLogger.dll"), nullptr);
  EXPECT_EQ(LockProgram::Run("--send 1,2", {}), 1);
  EXPECT_EQ(AlogStub_RecordCount(), 0);
  PluginTest::RemoveTree(dir);
}

}  // namespace
