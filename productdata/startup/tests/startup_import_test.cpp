// The start-up import on the real data folder, with hand-over files sealed by make_golden.py:
// what is applied, what is deleted, what a failed save or time-stamp write leaves, and where the
// service and the core variants end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/envelope/seal.h"
#include "productdata/datafolder/folder_chain.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/handover/tests/handover_test_support.h"
#include "productdata/startup/startup_import.h"

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace {

using namespace Quorvel;
using namespace HandOverTest;
using RecordFile::FsError;
using RecordFile::SystemFileSystem;

// Everything as the system does it, except that new files cannot be created.
class CNoCreateFileSystem : public RecordFile::IFileSystem {
 public:
  RecordFile::PathInfo Query(const std::string& path) override { return SystemFileSystem().Query(path); }
  std::unique_ptr<RecordFile::IPinnedFolder> PinFolder(const std::string& path, RecordFile::PathInfo& info) override {
    return SystemFileSystem().PinFolder(path, info);
  }
  std::unique_ptr<RecordFile::IFile> OpenForRead(const std::string& path, FsError& error) override {
    return SystemFileSystem().OpenForRead(path, error);
  }
  std::unique_ptr<RecordFile::IFile> CreateNew(const std::string&, FsError& error) override {
    error = FsError::kOther;
    return nullptr;
  }
  FsError Delete(const std::string& path) override { return SystemFileSystem().Delete(path); }
  std::vector<std::string> ListNames(const std::string& folder) override { return SystemFileSystem().ListNames(folder); }
  void Wait(unsigned milliseconds) override { SystemFileSystem().Wait(milliseconds); }
};

class CFixedClock : public ExportTime::IClock {
 public:
  std::int64_t Now() override { return 777000; }
};

// A hand-over manager whose chosen step throws, as anything on the way may.
class CThrowingHandOver : public InstallSetting::CManager {
 public:
  using InstallSetting::CManager::CManager;
  enum class Step { kNone, kImportInstall, kDeleteInstall };
  Step throwAt = Step::kNone;

  int ImportInstallSetting(const MachineID::CData& machine, Setting::V3::CData& settings, std::int64_t& t) override {
    if (throwAt == Step::kImportInstall) throw std::runtime_error("import");
    return InstallSetting::CManager::ImportInstallSetting(machine, settings, t);
  }
  void DeleteInstallSetting() override {
    if (throwAt == Step::kDeleteInstall) throw std::runtime_error("delete");
    InstallSetting::CManager::DeleteInstallSetting();
  }
};

// The machine record as the registry would give it, sealed under a key of this run.
class CPlantedRecordStore : public MachineID::IMachineRecordStore {
 public:
  CPlantedRecordStore() : m_key(16) {
    for (std::size_t i = 0; i < m_key.size(); ++i) m_key[i] = static_cast<unsigned char>(0xA0 + i);
    const MachineID::CData record = LocalMachine();
    Secure::STL::ByteVector payload;
    for (std::uint16_t word : record.words) {
      payload.push_back(static_cast<unsigned char>(word));
      payload.push_back(static_cast<unsigned char>(word >> 8));
    }
    m_sealed = IO::EncryptHash::Seal(m_key, payload);
  }
  void ReadSealedRecord(Secure::STL::ByteVector& out) override {
    if (!present) throw 2L;
    out = m_sealed;
  }
  void ReadSealingKey(Secure::STL::ByteVector& out) override { out = m_key; }
  bool present = true;

 private:
  Secure::STL::ByteVector m_key;
  Secure::STL::ByteVector m_sealed;
};

class StartupImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef _WIN32
    static char folder[] = "/tmp/startup_import_test_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::setenv("PRODUCT_COMMON_APPDATA", folder, 1);
#endif
  }
  void SetUp() override {
    DataFolder::CreateDataFolder();
    RemoveAll();
    settings.SetMachineRecord(machine);
    imported.SetMachineID(machine);
  }
  void TearDown() override { RemoveAll(); }

  void RemoveAll() {
    for (const std::string& path : {paths.GetSettingFilePath(), paths.GetInstallSettingFilePath(),
                                    paths.GetDownLoadSettingFilePath(), paths.GetImportedFilePath()}) {
      SystemFileSystem().Delete(path);
    }
  }

  void Plant(const std::string& golden, const std::string& target) {
    const std::vector<unsigned char> bytes = LoadGolden(golden);
    FsError error;
    const std::string temp = target + ".plant";
    std::unique_ptr<RecordFile::IFile> file = SystemFileSystem().CreateNew(temp, error);
    ASSERT_TRUE(file) << static_cast<int>(error);
    ASSERT_TRUE(file->Write(bytes.data(), bytes.size()));
    ASSERT_EQ(file->ReplaceTarget(target), FsError::kNone);
  }

  void SaveSettingsWithShare(int enabled) {
    Setting::V3::CData record;
    settings.SetDefaults(record);
    record.networkShare.enabled = enabled;
    record.whole.values[0] = 99;
    ASSERT_EQ(settings.Save(record), 1);
  }

  bool Exists(const std::string& path) { return SystemFileSystem().Query(path).exists; }

  Setting::V3::CData LoadSettings() {
    Setting::V3::CData record;
    const int migrate = 0;
    EXPECT_EQ(settings.Load(record, &migrate), 1);
    return record;
  }

  std::vector<std::string> KeyNames(const Setting::V3::CData& record) {
    std::vector<std::string> names;
    for (const auto& entry : record.keyList) names.push_back(entry.name);
    return names;
  }

  ExportTime::ImportedV1::CData Times() {
    ExportTime::ImportedV1::CData times;
    EXPECT_EQ(imported.Read(times), 1);
    return times;
  }

  void RunCore(Setting::V3::CData& current, bool signedIn = false) {
    Startup::CStartupParts parts{settings, handOver, imported};
    Startup::RunCoreStartupImport(machine, current, parts, [signedIn] { return signedIn; });
  }

  CQuorvelPathMgr paths;
  MachineID::CData machine = LocalMachine();
  CFakeFallbackKey fallback;
  CFakeEnvironment environment;
  CFixedClock clock;
  Setting::CManager settings;
  ExportTime::CImportedManager imported{RecordFile::CDataFiles(), clock};
  CThrowingHandOver handOver{RecordFile::CDataFiles(), fallback, environment, imported};
};

TEST_F(StartupImport, WithoutHandOverFilesOnlyTheSettingsAreLoadedAndTheDownloadFileStays) {
  SaveSettingsWithShare(0);
  Plant("download_101.dat", paths.GetDownLoadSettingFilePath());
  Setting::V3::CData current;
  RunCore(current);
  EXPECT_EQ(current.whole.values[0], 99);
  EXPECT_TRUE(Exists(paths.GetDownLoadSettingFilePath())) << "with the network share off the download file stays";
  EXPECT_FALSE(Exists(paths.GetImportedFilePath()));
}

TEST_F(StartupImport, InstallFileIsAppliedSavedStampedAndDeleted) {
  Plant("v2_standard.dat", paths.GetInstallSettingFilePath());
  Setting::V3::CData current;
  RunCore(current);
  EXPECT_EQ(KeyNames(current), (std::vector<std::string>{"every", "mine"}));
  EXPECT_EQ(KeyNames(LoadSettings()), (std::vector<std::string>{"every", "mine"}));
  EXPECT_EQ(LoadSettings().networkShare.enabled, 1);
  EXPECT_FALSE(Exists(paths.GetInstallSettingFilePath()));
  const auto times = Times();
  EXPECT_EQ(times.t1.value, 0);
  EXPECT_EQ(times.t2.value, 1234);
  EXPECT_EQ(times.t3.value, 0);
}

TEST_F(StartupImport, UnusableInstallFilesAreNotAppliedButDeleted) {
  for (const char* golden : {"damaged.dat", "other_pc.dat", "only_kind2.dat", "no_identity.dat", "version3.dat"}) {
    SaveSettingsWithShare(0);
    Plant(golden, paths.GetInstallSettingFilePath());
    Setting::V3::CData current;
    RunCore(current);
    EXPECT_EQ(current.whole.values[0], 99) << golden;
    EXPECT_TRUE(current.keyList.IsEmpty()) << golden;
    EXPECT_FALSE(Exists(paths.GetInstallSettingFilePath())) << golden;
    EXPECT_FALSE(Exists(paths.GetImportedFilePath())) << golden;
  }
}

TEST_F(StartupImport, DownloadFileIsAppliedOnlyWhenNewerThanT2AndDeletedEitherWay) {
  struct Case {
    const char* golden;
    bool applied;
  } const cases[] = {{"download_100.dat", false}, {"download_101.dat", true}, {"download_v1.dat", false}};
  for (const Case& c : cases) {
    SaveSettingsWithShare(1);
    // T1 7, T2 100, T3 9, sealed by the script.
    Plant("imported_t2_100.dat", paths.GetImportedFilePath());
    Plant(c.golden, paths.GetDownLoadSettingFilePath());
    Setting::V3::CData current;
    RunCore(current);
    EXPECT_FALSE(Exists(paths.GetDownLoadSettingFilePath())) << c.golden;
    const auto times = Times();
    EXPECT_EQ(times.t1.value, 7) << c.golden;
    if (c.applied) {
      EXPECT_EQ(KeyNames(current), std::vector<std::string>{"dl"}) << c.golden;
      EXPECT_EQ(KeyNames(LoadSettings()), std::vector<std::string>{"dl"}) << c.golden;
      EXPECT_EQ(times.t2.value, 101) << c.golden;
      EXPECT_EQ(times.t3.value, 777000) << c.golden;
    } else {
      EXPECT_TRUE(current.keyList.IsEmpty()) << c.golden;
      EXPECT_EQ(LoadSettings().whole.values[0], 99) << c.golden;
      EXPECT_EQ(times.t2.value, 100) << c.golden;
      EXPECT_EQ(times.t3.value, 9) << c.golden;
    }
  }
}

TEST_F(StartupImport, InstallFileSwitchesTheShareOnAndMovesT2BeforeTheDownloadStep) {
  Plant("install_share_on.dat", paths.GetInstallSettingFilePath());
  Plant("download_101.dat", paths.GetDownLoadSettingFilePath());
  Setting::V3::CData current;
  RunCore(current);
  EXPECT_EQ(KeyNames(current), std::vector<std::string>{"dl"});
  EXPECT_FALSE(Exists(paths.GetInstallSettingFilePath()));
  EXPECT_FALSE(Exists(paths.GetDownLoadSettingFilePath()));
  EXPECT_EQ(Times().t2.value, 101);
}

TEST_F(StartupImport, CoreWithASignedInSessionAppliesAndDeletesNothing) {
  SaveSettingsWithShare(1);
  Plant("v2_standard.dat", paths.GetInstallSettingFilePath());
  Plant("download_101.dat", paths.GetDownLoadSettingFilePath());
  Setting::V3::CData current;
  RunCore(current, true);
  EXPECT_EQ(current.whole.values[0], 99) << "the settings are still loaded";
  EXPECT_TRUE(current.keyList.IsEmpty());
  EXPECT_TRUE(Exists(paths.GetInstallSettingFilePath()));
  EXPECT_TRUE(Exists(paths.GetDownLoadSettingFilePath()));
  EXPECT_FALSE(Exists(paths.GetImportedFilePath()));
}

TEST_F(StartupImport, FailedSaveKeepsTheFileAndEndsTheSequence) {
  SaveSettingsWithShare(1);
  Plant("v2_standard.dat", paths.GetInstallSettingFilePath());
  Plant("download_101.dat", paths.GetDownLoadSettingFilePath());
  CNoCreateFileSystem noCreate;
  Setting::CManager failingSettings(
      RecordFile::CDataFiles(noCreate, paths.GetCommonAppDataFolderPath(), DataFolder::SystemFolderCreator()));
  Startup::CStartupParts parts{failingSettings, handOver, imported};
  Setting::V3::CData current;
  Startup::RunCoreStartupImport(machine, current, parts, [] { return false; });
  EXPECT_TRUE(current.keyList.IsEmpty()) << "an unsaved conversion is not adopted";
  EXPECT_EQ(LoadSettings().whole.values[0], 99);
  EXPECT_TRUE(Exists(paths.GetInstallSettingFilePath())) << "kept for the next start";
  EXPECT_TRUE(Exists(paths.GetDownLoadSettingFilePath())) << "the sequence ended before the download step";
  EXPECT_FALSE(Exists(paths.GetImportedFilePath())) << "no time stamp without a save";
}

TEST_F(StartupImport, FailedTimeStampWriteKeepsTheSettingsAndDeletesTheFile) {
  Plant("imported_t2_100.dat", paths.GetImportedFilePath());
  Plant("v2_standard.dat", paths.GetInstallSettingFilePath());
  CNoCreateFileSystem noCreate;
  ExportTime::CImportedManager failingTimes(
      RecordFile::CDataFiles(noCreate, paths.GetCommonAppDataFolderPath(), DataFolder::SystemFolderCreator()), clock);
  Startup::CStartupParts parts{settings, handOver, failingTimes};
  Setting::V3::CData current;
  Startup::RunCoreStartupImport(machine, current, parts, [] { return false; });
  EXPECT_EQ(KeyNames(current), (std::vector<std::string>{"every", "mine"}));
  EXPECT_EQ(KeyNames(LoadSettings()), (std::vector<std::string>{"every", "mine"}));
  EXPECT_FALSE(Exists(paths.GetInstallSettingFilePath()));
  EXPECT_EQ(Times().t2.value, 100) << "the time stamps stay as they were";
}

TEST_F(StartupImport, ServiceEndsAtTheFirstExceptionAndTheCorePassesItOn) {
  struct Case {
    CThrowingHandOver::Step step;
    bool installKept;
  } const cases[] = {{CThrowingHandOver::Step::kImportInstall, true}, {CThrowingHandOver::Step::kDeleteInstall, true}};
  CPlantedRecordStore store;
  MachineID::CManager machineRecords(store);
  for (const Case& c : cases) {
    SaveSettingsWithShare(1);
    Plant("v1_standard.dat", paths.GetInstallSettingFilePath());
    Plant("download_101.dat", paths.GetDownLoadSettingFilePath());
    handOver.throwAt = c.step;
    Startup::CStartupParts parts{settings, handOver, imported};
    EXPECT_EQ(Startup::RunServiceStartupImport(machineRecords, parts), 0);
    EXPECT_EQ(Exists(paths.GetInstallSettingFilePath()), c.installKept);
    EXPECT_TRUE(Exists(paths.GetDownLoadSettingFilePath())) << "later steps, deletions included, are skipped";

    Setting::V3::CData current;
    EXPECT_THROW(RunCore(current), std::runtime_error);
    EXPECT_TRUE(Exists(paths.GetDownLoadSettingFilePath()));
  }
  handOver.throwAt = CThrowingHandOver::Step::kNone;
}

TEST_F(StartupImport, ServiceRunsTheWholeSequenceWithItsMachineRecord) {
  SaveSettingsWithShare(0);
  Plant("v2_standard.dat", paths.GetInstallSettingFilePath());
  CPlantedRecordStore store;
  MachineID::CManager machineRecords(store);
  Startup::CStartupParts parts{settings, handOver, imported};

  store.present = false;
  EXPECT_EQ(Startup::RunServiceStartupImport(machineRecords, parts), 0);
  EXPECT_TRUE(Exists(paths.GetInstallSettingFilePath())) << "nothing without a machine record";

  store.present = true;
  EXPECT_EQ(Startup::RunServiceStartupImport(machineRecords, parts), 1);
  EXPECT_FALSE(Exists(paths.GetInstallSettingFilePath()));
  EXPECT_EQ(KeyNames(LoadSettings()), (std::vector<std::string>{"every", "mine"}));
  EXPECT_EQ(Times().t2.value, 1234);
}

}  // namespace
