// The real launch path under Wine: a logon notification handed to the control handler starts the
// stand-in lock program and session agent from an install folder whose name has a space; each
// gets its own quoted path as its command line and the user's visible desktop.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "service/launcher_service.h"
#include "service/win32_service_system.h"

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WaitForFile(const std::string& path, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
      // The stand-in writes and closes its marker at once; give it the moment to finish.
      Sleep(100);
      return true;
    }
    Sleep(50);
  }
  return false;
}

class LaunchInSession : public ::testing::Test {
 protected:
  void SetUp() override {
    m_installFolder = Service::OwnProgramFolder() + "install folder\\";
    m_dataFolder = Service::OwnProgramFolder() + "launch-data\\";
    CreateDirectoryA(m_dataFolder.c_str(), nullptr);
    DeleteFileA((m_dataFolder + "setting.dat").c_str());
    for (const char* name : {"DRSK.exe", "TarnixUI.exe"}) {
      DeleteFileA(Marker(name).c_str());
      DeleteFileA((m_installFolder + name + ".desktop").c_str());
    }
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &m_session));
  }

  std::string Marker(const char* program) const { return m_installFolder + program + ".marker"; }

  void Logon() {
    Service::CWin32ServiceSystem system;
    Service::CLauncherService service(system, {m_installFolder, m_dataFolder + "setting.dat", m_dataFolder + "installSetting.dat"}, {});
    EXPECT_EQ(service.HandleControl(14, 5, m_session), 0u);
  }

  std::string m_installFolder;
  std::string m_dataFolder;
  DWORD m_session = 0;
};

TEST_F(LaunchInSession, ConfiguredProductStartsLockProgramAndAgent) {
  std::ofstream(m_dataFolder + "setting.dat") << "x";
  Logon();
  for (const char* name : {"DRSK.EXE", "TarnixUI.exe"}) {
    SCOPED_TRACE(name);
    const std::string marker = m_installFolder + name + ".marker";
    ASSERT_TRUE(WaitForFile(marker, 10000)) << "the stand-in did not run";
    EXPECT_EQ(ReadWhole(marker), "\"" + m_installFolder + name + "\"");
    // Without it a program started from a service lands on a window station nobody sees.
    EXPECT_EQ(ReadWhole(m_installFolder + name + ".desktop"), "winsta0\\default");
  }
}

TEST_F(LaunchInSession, UnconfiguredProductStartsOnlyTheAgent) {
  Logon();
  ASSERT_TRUE(WaitForFile(Marker("TarnixUI.exe"), 10000));
  // The lock program would have been started first, synchronously, before the agent.
  EXPECT_EQ(GetFileAttributesA(Marker("DRSK.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
