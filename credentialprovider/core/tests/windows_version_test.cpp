// The Windows-version check itself, in a program of its own whose version Wine's per-program
// setting switches (Wine reads it when a process starts). The prefix-wide setting would switch
// every program of the shared prefix at once, so it is never used.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\" VERSION_PROBE_NAME;

std::string WindowsPath(std::string unixPath) {
  for (char& c : unixPath)
    if (c == '/') c = '\\';
  return "Z:" + unixPath;
}

// The probe's exit code, or ~0 when it did not run.
DWORD RunProbe() {
  std::string commandLine = "\"" + WindowsPath(VERSION_PROBE_PROGRAM) + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return ~0u;
  ::WaitForSingleObject(info.hProcess, 30000);
  DWORD code = ~0u;
  ::GetExitCodeProcess(info.hProcess, &code);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  return code;
}

bool SetProbeVersion(const char* version) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaults, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool ok = ::RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                                   static_cast<DWORD>(std::strlen(version) + 1)) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return ok;
}

void RemoveProbeVersion() { ::RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults); }

TEST(WindowsVersion, SevenIsOlderAndTenIsEightOrLater) {
  struct Case {
    const char* version;  // nullptr: the prefix's own
    DWORD windows8OrLater;
  };
  for (const Case c : {Case{"win7", 0}, Case{"win10", 1}, Case{"win8", 1}, Case{nullptr, 0}}) {
    SCOPED_TRACE(c.version != nullptr ? c.version : "the prefix's version (6.1)");
    RemoveProbeVersion();
    if (c.version != nullptr) {
      ASSERT_TRUE(SetProbeVersion(c.version));
    }
    EXPECT_EQ(RunProbe(), c.windows8OrLater);
  }
  RemoveProbeVersion();
}

}  // namespace
