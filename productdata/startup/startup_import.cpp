#include "productdata/startup/startup_import.h"

#include <cstdint>

namespace Quorvel::Startup {

namespace {

enum class Applied { kNothing, kSaved, kSaveFailed };

// Saves and adopts a converted working copy. The time stamps follow only a good save, and their
// own failure changes nothing else: the settings stay and the file goes as usual.
template <class Record>
Applied SaveAndAdopt(CStartupParts& parts, const Setting::V3::CData& working, Setting::V3::CData& current,
                     Record recordTimes) {
  if (parts.settings.Save(working) != 1) {
    return Applied::kSaveFailed;
  }
  current = working;
  try {
    recordTimes();
  } catch (...) {
  }
  return Applied::kSaved;
}

// Steps after the session check; throws.
void ApplyHandOverFiles(const MachineID::CData& machine, Setting::V3::CData& current, CStartupParts& parts) {
  parts.imported.SetMachineID(machine);

  Setting::V3::CData working = current;
  std::int64_t exportTime = 0;
  if (parts.handOver.ImportInstallSetting(machine, working, exportTime) == 1) {
    const Applied applied = SaveAndAdopt(parts, working, current, [&] { parts.imported.RecordInstall(exportTime); });
    if (applied == Applied::kSaveFailed) {
      return;
    }
  }
  parts.handOver.DeleteInstallSetting();

  // The flag as the install file may just have set it.
  if (current.networkShare.enabled != 1) {
    return;
  }
  working = current;
  exportTime = 0;
  if (parts.handOver.ImportDownloadSetting(machine, working, exportTime) == 1) {
    const Applied applied = SaveAndAdopt(parts, working, current, [&] { parts.imported.RecordImport(exportTime); });
    if (applied == Applied::kSaveFailed) {
      return;
    }
  }
  parts.handOver.DeleteDownloadSetting();
}

void LoadMigrated(const MachineID::CData& machine, Setting::V3::CData& current, CStartupParts& parts) {
  parts.settings.SetMachineRecord(machine);
  const int migrate = 1;
  if (parts.settings.Load(current, &migrate) != 1) {
    parts.settings.SetDefaults(current);
  }
}

}  // namespace

void RunCoreStartupImport(const MachineID::CData& machine, Setting::V3::CData& current, CStartupParts& parts,
                          const SignedInCheck& someoneSignedIn) {
  LoadMigrated(machine, current, parts);
  if (someoneSignedIn && someoneSignedIn()) {
    return;
  }
  ApplyHandOverFiles(machine, current, parts);
}

int RunServiceStartupImport(MachineID::CManager& machineRecords, CStartupParts& parts) noexcept {
  try {
    MachineID::CData machine;
    if (machineRecords.Read(machine) != 1) {
      return 0;
    }
    Setting::V3::CData current;
    LoadMigrated(machine, current, parts);
    ApplyHandOverFiles(machine, current, parts);
    return 1;
  } catch (...) {
    return 0;
  }
}

int RunServiceStartupImport() noexcept {
  try {
    MachineID::CManager machineRecords;
    Setting::CManager settings;
    InstallSetting::CManager handOver;
    ExportTime::CImportedManager imported;
    CStartupParts parts{settings, handOver, imported};
    return RunServiceStartupImport(machineRecords, parts);
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::Startup
