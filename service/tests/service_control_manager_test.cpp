// VessaSrv.exe as a real service of Wine's service control manager: it is created and started
// with sc, applies a planted install hand-over file at its start, refuses the ordinary stop and
// ends on the product's control 128.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/importtime/imported_manager.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/settings/settings_manager.h"
#include "testing/machinerecord/plant_machine_record.h"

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

// The machine record under which the hand-over test files were sealed.
Quorvel::MachineID::CData TestMachine() {
  Quorvel::MachineID::CData record;
  record.words = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10};
  return record;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveDataFiles() {
  const CQuorvelPathMgr paths;
  for (const std::string& f : {paths.GetSettingFilePath(), paths.GetInstallSettingFilePath(), paths.GetImportedFilePath()})
    DeleteFileA(f.c_str());
}

bool PlantInstallFile(const char* golden) {
  const CQuorvelPathMgr paths;
  CreateDirectoryA(paths.GetMakerFolderPath().c_str(), nullptr);
  CreateDirectoryA(paths.GetDataFolderPath().c_str(), nullptr);
  std::ifstream in(WindowsPath(std::string(HANDOVER_GOLDEN_DIR) + "/" + golden), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) return false;
  std::ofstream out(paths.GetInstallSettingFilePath(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

bool WaitUntilMissing(const std::string& path, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    if (!Exists(path)) return true;
    Sleep(100);
  }
  return !Exists(path);
}

class ServiceControlManager : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveDataFiles();
    Testing::RemoveMachineRecord();
    RunCommand(std::string("sc stop ") + kServiceName);
    RunCommand(ControlCommand(128));
    WaitUntilGone();
    RunCommand(std::string("sc delete ") + kServiceName);
  }
  void TearDown() override {
    RunCommand(ControlCommand(128));
    WaitUntilGone();
    RunCommand(std::string("sc delete ") + kServiceName);
    RemoveDataFiles();
    Testing::RemoveMachineRecord();
  }
  static std::string ControlCommand(int code) {
    return "\"" + WindowsPath(SERVICE_CONTROL_PROGRAM) + "\" " + kServiceName + " " + std::to_string(code);
  }
};

TEST_F(ServiceControlManager, AppliesTheInstallFileAtStartAndRunsUntilTheProductsOwnStop) {
  ASSERT_TRUE(Testing::PlantMachineRecord(TestMachine()));
  // Exported at 1234; its key for every PC ("every", 1111:2222 "AAA") signs in the local account
  // "alice", which Wine's empty account list does not know, so the key stays without sign-in. Its
  // key for this PC's name does not apply here.
  ASSERT_TRUE(PlantInstallFile("v2_standard.dat"));
  const CQuorvelPathMgr paths;

  const std::string binary = WindowsPath(VESSASRV_PROGRAM);
  ASSERT_EQ(RunCommand(std::string("sc create ") + kServiceName + " binpath= \"" + binary + "\""), 0u);
  ASSERT_EQ(RunCommand(std::string("sc start ") + kServiceName), 0u);
  ASSERT_TRUE(WaitForState(SERVICE_RUNNING, 15000)) << "state " << QueryState();
  ASSERT_TRUE(WaitUntilMissing(paths.GetInstallSettingFilePath(), 15000)) << "the install file was not taken";

  Quorvel::Setting::CManager settings;
  settings.SetMachineRecord(TestMachine());
  Quorvel::Setting::V3::CData applied;
  const int noMigration = 0;
  ASSERT_EQ(settings.Load(applied, &noMigration), 1) << "setting.dat was not written";
  ASSERT_EQ(applied.keyList.GetCount(), 1u);
  Quorvel::Setting::V2::CKeyData key;
  ASSERT_TRUE(applied.keyList.GetAt(0, key));
  EXPECT_EQ(key.name, "every");
  EXPECT_EQ(key.kind, 1);
  EXPECT_EQ(key.signIn.enabled, 0);
  CUsbInfoDataList expected;
  expected.AddTail(CUsbInfoData(0x1111, 0x2222, "AAA"));
  EXPECT_TRUE(key.keys.IsEqual(expected));

  Quorvel::ExportTime::CImportedManager imported;
  imported.SetMachineID(TestMachine());
  Quorvel::ExportTime::ImportedV1::CData stamps;
  ASSERT_EQ(imported.Read(stamps), 1) << "Imported.dat was not written";
  EXPECT_EQ(stamps.t2.value, 1234);

  EXPECT_NE(RunCommand(std::string("sc stop ") + kServiceName), 0u) << "the ordinary stop must be refused";
  Sleep(300);
  EXPECT_EQ(QueryState(), static_cast<DWORD>(SERVICE_RUNNING));

  EXPECT_EQ(RunCommand(ControlCommand(128)), 0u);
  EXPECT_TRUE(WaitForState(SERVICE_STOPPED, 10000)) << "state " << QueryState();
}

TEST_F(ServiceControlManager, RemovesWhatCutShortSavesLeftAtItsStart) {
  const CQuorvelPathMgr paths;
  CreateDirectoryA(paths.GetMakerFolderPath().c_str(), nullptr);
  CreateDirectoryA(paths.GetDataFolderPath().c_str(), nullptr);
  const std::string leftovers[] = {paths.GetOneTimeFilePath() + ".0123456789abcdef.tmp",
                                   paths.GetSettingFilePath() + ".fedcba9876543210.tmp"};
  const std::string kept = paths.GetOneTimeFilePath() + ".tmp";
  for (const std::string& name : {leftovers[0], leftovers[1], kept}) {
    std::ofstream(name, std::ios::binary) << "x";
    ASSERT_TRUE(Exists(name)) << name;
  }
  const std::string binary = WindowsPath(VESSASRV_PROGRAM);
  ASSERT_EQ(RunCommand(std::string("sc create ") + kServiceName + " binpath= \"" + binary + "\""), 0u);
  ASSERT_EQ(RunCommand(std::string("sc start ") + kServiceName), 0u);
  ASSERT_TRUE(WaitForState(SERVICE_RUNNING, 15000)) << "state " << QueryState();
  for (const std::string& name : leftovers) EXPECT_TRUE(WaitUntilMissing(name, 15000)) << name;
  EXPECT_TRUE(Exists(kept)) << "not a name a save gives its new file";
  DeleteFileA(kept.c_str());
}

}  // namespace
