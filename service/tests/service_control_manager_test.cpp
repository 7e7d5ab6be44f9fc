// VessaSrv.exe as a real service of Wine's service control manager: it is created and started
// with sc, reaches running, refuses the ordinary stop and ends on the product's control 128.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const char kServiceName[] = "VessaProSrv";

std::string WindowsPath(std::string unixPath) {
  for (char& c : unixPath)
    if (c == '/') c = '\\';
  return "Z:" + unixPath;
}

// Runs a command line and answers its exit code (or ~0 when it could not start).
DWORD RunCommand(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return ~0u;
  WaitForSingleObject(info.hProcess, 30000);
  DWORD code = ~0u;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return code;
}

DWORD QueryState() {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return 0;
  SC_HANDLE service = OpenServiceA(manager, kServiceName, SERVICE_QUERY_STATUS);
  SERVICE_STATUS status{};
  const BOOL ok = service != nullptr && QueryServiceStatus(service, &status);
  if (service != nullptr) CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return ok ? status.dwCurrentState : 0;
}

bool WaitForState(DWORD state, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    if (QueryState() == state) return true;
    Sleep(100);
  }
  return QueryState() == state;
}

// Stopped, or not installed at all (a state query then answers 0).
void WaitUntilGone() {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 5000) {
    const DWORD state = QueryState();
    if (state == 0 || state == SERVICE_STOPPED) return;
    Sleep(100);
  }
}

class ServiceControlManager : public ::testing::Test {
 protected:
  void SetUp() override {
    RunCommand(std::string("sc stop ") + kServiceName);
    RunCommand(ControlCommand(128));
    WaitUntilGone();
    RunCommand(std::string("sc delete ") + kServiceName);
  }
  void TearDown() override {
    RunCommand(ControlCommand(128));
    WaitUntilGone();
    RunCommand(std::string("sc delete ") + kServiceName);
  }
  static std::string ControlCommand(int code) {
    return "\"" + WindowsPath(SERVICE_CONTROL_PROGRAM) + "\" " + kServiceName + " " + std::to_string(code);
  }
};

TEST_F(ServiceControlManager, RunsUntilTheProductsOwnStopControl) {
  const std::string binary = WindowsPath(VESSASRV_PROGRAM);
  ASSERT_EQ(RunCommand(std::string("sc create ") + kServiceName + " binpath= \"" + binary + "\""), 0u);
  ASSERT_EQ(RunCommand(std::string("sc start ") + kServiceName), 0u);
  ASSERT_TRUE(WaitForState(SERVICE_RUNNING, 15000)) << "state " << QueryState();

  EXPECT_NE(RunCommand(std::string("sc stop ") + kServiceName), 0u) << "the ordinary stop must be refused";
  Sleep(300);
  EXPECT_EQ(QueryState(), static_cast<DWORD>(SERVICE_RUNNING));

  EXPECT_EQ(RunCommand(ControlCommand(128)), 0u);
  EXPECT_TRUE(WaitForState(SERVICE_STOPPED, 10000)) << "state " << QueryState();
}

}  // namespace
