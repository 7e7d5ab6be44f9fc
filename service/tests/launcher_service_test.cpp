// The launcher's decisions, through the scripted system: its status reports, which programs it
// starts at a logon and how, its retries, and that every handle it opened is closed again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "service/launcher_service.h"
#include "service/service_main.h"
#include "testing/servicefake/fake_service_system.h"

namespace {

using Service::CLauncherService;
using Service::ServiceStatus;
using Testing::CFakeServiceSystem;

const Service::LauncherPaths kPaths{"C:\\Program Files\\Tavi\\", "C:\\ProgramData\\Data\\setting.dat",
                                    "C:\\ProgramData\\Data\\installSetting.dat"};

void ExpectStatus(const ServiceStatus& s, std::uint32_t state, std::uint32_t accepted, std::uint32_t checkPoint,
                  std::uint32_t waitHint) {
  EXPECT_EQ(s.serviceType, 0x130u);
  EXPECT_EQ(s.currentState, state);
  EXPECT_EQ(s.controlsAccepted, accepted);
  EXPECT_EQ(s.win32ExitCode, 0u);
  EXPECT_EQ(s.serviceSpecificExitCode, 0u);
  EXPECT_EQ(s.checkPoint, checkPoint);
  EXPECT_EQ(s.waitHint, waitHint);
}

TEST(LauncherStart, ReportsStartPendingThenRunningThenImportsOnce) {
  CFakeServiceSystem system;
  int imports = 0;
  std::size_t reportsBeforeImport = 0;
  CLauncherService service(system, kPaths, [&] {
    ++imports;
    reportsBeforeImport = system.statuses.size();
  });
  service.Run();

  ASSERT_EQ(system.statuses.size(), 2u);
  ExpectStatus(system.statuses[0], 2, 0, 1, 15000);
  ExpectStatus(system.statuses[1], 4, 0x80, 0, 0);
  EXPECT_EQ(imports, 1);
  EXPECT_EQ(reportsBeforeImport, 2u) << "the import runs only once the service reported running";
}

TEST(LauncherStart, FailedReportsEndTheStartWithoutImport) {
  struct Case {
    const char* name;
    std::deque<bool> results;
    std::vector<std::uint32_t> states;
  };
  const Case cases[] = {
      {"start pending refused", {false}, {2, 1}},
      {"running refused", {true, false}, {2, 4, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeServiceSystem system;
    system.setStatusResults = c.results;
    int imports = 0;
    CLauncherService service(system, kPaths, [&] { ++imports; });
    service.Run();
    std::vector<std::uint32_t> states;
    for (const auto& s : system.statuses) states.push_back(s.currentState);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(system.statuses.back().checkPoint, 0u);
  }
}

TEST(LauncherStart, AnImportThatThrowsLeavesTheServiceRunning) {
  CFakeServiceSystem system;
  CLauncherService service(system, kPaths, [] { throw std::runtime_error("damaged settings"); });
  EXPECT_NO_THROW(service.Run());
  EXPECT_EQ(service.Status().currentState, 4u);
}

TEST(LauncherStart, AStopDuringTheImportReportsStoppedOnlyOnceTheImportHasReturned) {
  CFakeServiceSystem system;
  std::unique_ptr<CLauncherService> service;
  std::vector<std::uint32_t> statesAtTheImportsEnd;
  service = std::make_unique<CLauncherService>(system, kPaths, [&] {
    // The dispatcher's thread hands over the stop while the import still works.
    EXPECT_EQ(service->HandleControl(128, 0, 0), 0u);
    for (const auto& s : system.statuses) statesAtTheImportsEnd.push_back(s.currentState);
  });
  service->Run();
  EXPECT_EQ(statesAtTheImportsEnd, (std::vector<std::uint32_t>{2, 4, 3})) << "no stopped while the import runs";
  ASSERT_EQ(system.statuses.size(), 4u);
  ExpectStatus(system.statuses[2], 3, 0x80, 2, 0);
  ExpectStatus(system.statuses[3], 1, 0x80, 0, 0);
}

TEST(ServiceMain, TheServiceExistsBeforeItsHandlerIsRegistered) {
  CFakeServiceSystem system;
  std::unique_ptr<CLauncherService> service;
  bool madeBeforeRegistration = false;
  Service::RunServiceMain(
      system, service, [&] { return std::make_unique<CLauncherService>(system, kPaths, std::function<void()>{}); },
      [&] {
        madeBeforeRegistration = service != nullptr;
        return true;
      });
  EXPECT_TRUE(madeBeforeRegistration);
  ASSERT_EQ(system.statuses.size(), 2u);
  EXPECT_EQ(system.statuses[1].currentState, 4u);
}

TEST(ServiceMain, AStartThatThrowsIsReportedStoppedWithAnError) {
  struct Case {
    const char* name;
    bool registers;
    std::size_t reports;
  };
  const Case cases[] = {{"handler registered", true, 1}, {"no handler: nothing can be reported", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeServiceSystem system;
    std::unique_ptr<CLauncherService> service;
    Service::RunServiceMain(
        system, service, []() -> std::unique_ptr<CLauncherService> { throw std::runtime_error("no data folder"); },
        [&] { return c.registers; });
    EXPECT_EQ(service, nullptr);
    ASSERT_EQ(system.statuses.size(), c.reports);
    if (c.reports == 0) continue;
    EXPECT_EQ(system.statuses[0].serviceType, 0x130u);
    EXPECT_EQ(system.statuses[0].currentState, 1u);
    EXPECT_EQ(system.statuses[0].win32ExitCode, 1064u) << "the service manager must not wait out its time-out";
    EXPECT_EQ(system.statuses[0].checkPoint, 0u);
  }
}

TEST(ServiceMain, AServiceWithoutItsOwnFolderDoesNotStart) {
  EXPECT_THROW(Service::ProductPaths(""), std::runtime_error);
}

TEST(LauncherControl, ProductStopReportsStopPendingThenStopped) {
  CFakeServiceSystem system;
  CLauncherService service(system, kPaths, {});
  service.Run();
  system.statuses.clear();

  EXPECT_EQ(service.HandleControl(128, 0, 0), 0u);
  ASSERT_EQ(system.statuses.size(), 2u);
  // The start-pending report used check point 1.
  ExpectStatus(system.statuses[0], 3, 0x80, 2, 0);
  ExpectStatus(system.statuses[1], 1, 0x80, 0, 0);
}

TEST(LauncherControl, OtherControlsReReportTheCurrentState) {
  for (std::uint32_t control : {1u, 2u, 4u, 5u, 15u, 129u}) {
    SCOPED_TRACE(control);
    CFakeServiceSystem system;
    CLauncherService service(system, kPaths, {});
    service.Run();
    system.statuses.clear();
    system.calls.clear();
    EXPECT_EQ(service.HandleControl(control, 0, 0), 0u);
    ASSERT_EQ(system.statuses.size(), 1u);
    ExpectStatus(system.statuses[0], 4, 0x80, 0, 0);
    EXPECT_TRUE(system.launches.empty());
  }
}

struct LogonCase {
  const char* name;
  std::set<std::string> files;
  std::vector<std::string> programs;
  std::vector<bool> uiAccess;
};

TEST(LauncherLogon, StartsTheLockProgramOnlyWhenConfiguredAndAlwaysTheAgent) {
  const std::string drsk = kPaths.ownFolder + "DRSK.EXE";
  const std::string agent = kPaths.ownFolder + "TarnixUI.exe";
  const LogonCase cases[] = {
      {"neither file", {}, {agent}, {true}},
      {"setting.dat", {kPaths.settingFile}, {drsk, agent}, {false, true}},
      {"installSetting.dat", {kPaths.installSettingFile}, {drsk, agent}, {false, true}},
      {"both", {kPaths.settingFile, kPaths.installSettingFile}, {drsk, agent}, {false, true}},
      {"file elsewhere", {kPaths.ownFolder + "setting.dat"}, {agent}, {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeServiceSystem system;
    system.existingFiles = c.files;
    CLauncherService service(system, kPaths, {});
    service.Run();
    system.statuses.clear();
    system.calls.clear();

    EXPECT_EQ(service.HandleControl(14, 5, 3), 0u);
    std::vector<std::string> programs;
    std::vector<bool> uiAccess;
    for (const auto& l : system.launches) {
      programs.push_back(l.application);
      uiAccess.push_back(l.uiAccessSet);
      EXPECT_EQ(l.commandLine, "\"" + l.application + "\"") << "the program path is quoted";
      EXPECT_NE(l.environment, nullptr);
    }
    EXPECT_EQ(programs, c.programs);
    EXPECT_EQ(uiAccess, c.uiAccess);
    EXPECT_EQ(system.calls.front(), "QueryUserToken 3");
    ASSERT_EQ(system.statuses.size(), 1u) << "the state is re-reported after the logon";
    ExpectStatus(system.statuses[0], 4, 0x80, 0, 0);
    EXPECT_TRUE(system.openHandles.empty());
    EXPECT_EQ(system.environmentsOpen, 0);
  }
}

TEST(LauncherLogon, OtherSessionEventsStartNothingButReReport) {
  // Console connect and disconnect, remote connect, logoff, lock, unlock.
  for (std::uint32_t event : {1u, 2u, 3u, 6u, 7u, 8u}) {
    SCOPED_TRACE(event);
    CFakeServiceSystem system;
    system.existingFiles = {kPaths.settingFile};
    CLauncherService service(system, kPaths, {});
    service.Run();
    system.statuses.clear();
    system.calls.clear();
    service.HandleControl(14, event, 2);
    EXPECT_TRUE(system.launches.empty());
    EXPECT_EQ(system.calls.size(), 1u);
    ASSERT_EQ(system.statuses.size(), 1u);
    EXPECT_EQ(system.statuses[0].currentState, 4u);
  }
}

TEST(LauncherRetry, RetriesOnlyAPipeNotConnectedErrorForTenSeconds) {
  struct Case {
    const char* name;
    std::deque<std::uint32_t> errors;
    std::size_t tries;
    std::uint32_t startClock;
  };
  std::deque<std::uint32_t> always233(40, 233);
  const Case cases[] = {
      {"233 until ten seconds have passed", always233, 11, 5000},
      {"access denied is not retried", {5}, 1, 5000},
      {"success on the third try", {233, 233, 0}, 3, 5000},
      {"a clock that wraps during the pause ends the retries", always233, 2, 0xFFFFFF00u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeServiceSystem system;
    system.createProcessErrors = c.errors;
    system.clock = c.startClock;
    CLauncherService service(system, kPaths, {});
    service.LaunchInSession(1, "C:\\p\\TarnixUI.exe", 1);
    EXPECT_EQ(system.launches.size(), c.tries);
    EXPECT_EQ(system.sleeps, std::vector<std::uint32_t>(c.tries - 1, 1000u));
    EXPECT_TRUE(system.openHandles.empty());
    EXPECT_EQ(system.environmentsOpen, 0);
  }
}

TEST(LauncherHandles, EarlyFailuresCloseWhatWasOpened) {
  struct Case {
    const char* name;
    bool hasToken, duplicates, environment;
    std::size_t closes;
  };
  const Case cases[] = {
      {"no user token", false, true, true, 0},
      {"duplicating fails", true, false, true, 1},
      {"no environment", true, true, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeServiceSystem system;
    system.hasUserToken = c.hasToken;
    system.duplicateSucceeds = c.duplicates;
    system.environmentSucceeds = c.environment;
    CLauncherService service(system, kPaths, {});
    service.LaunchInSession(0, "C:\\p\\DRSK.EXE", 1);
    EXPECT_TRUE(system.launches.empty());
    EXPECT_TRUE(system.openHandles.empty());
    EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), "CloseHandle"), static_cast<long>(c.closes));
    EXPECT_EQ(system.environmentsOpen, 0);
  }
}

}  // namespace
