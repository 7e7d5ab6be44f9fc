// Reading, converting and deleting the hand-over files. Recording the import time stamps is the
// start-up sequence's: it may only happen once the converted settings are saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/handover/handover_data.h"
#include "productdata/handover/handover_key.h"
#include "productdata/handover/import_environment.h"
#include "productdata/importtime/imported_manager.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::InstallSetting {

// The placeholders of the screen-lock and alarm texts, without "<ModuleFileName>": the program
// that expands them is not the one that wrote the file.
class CEnvironmentPathManager : public Path::CEnvironmentManager {
 public:
  using Path::CEnvironmentManager::CEnvironmentManager;
};

class CManager {
 public:
  CManager();
  // For tests: the files of the hand-over files, the fallback key, this PC, and the time stamps
  // that decide whether a download file is newer.
  CManager(const RecordFile::CDataFiles& files, IFallbackKeySource& fallback, IImportEnvironment& environment,
           ExportTime::CImportedManager& imported);
  virtual ~CManager() = default;

  // Reads a hand-over file into `record`: version 2, else version 1 (network share off, export
  // time 0). `keySeed` keys the file (the fallback key without it); `thisPc`, when given, must
  // equal the file's machine record (else 0x10001). Throws; `record` is only trustworthy when
  // it returns.
  virtual void ReadPackage(const std::string& path, V2::CData& record, const MachineID::CData* keySeed,
                           const MachineID::CData* thisPc);

  // Builds new settings from the hand-over record and assigns them to `settings` whole; on any
  // exception `settings` is untouched.
  virtual void ConvertToSetting(const V2::CData& source, Setting::V3::CData& settings);

  // 1 when "installSetting.dat" was read and converted into `settings` (its export time in
  // `exportTime`); 0 on any failure. Never throws.
  virtual int ImportInstallSetting(const MachineID::CData& machine, Setting::V3::CData& settings, std::int64_t& exportTime);
  // 1 when "downLoadSetting.dat" is newer than the last applied file and was converted; 0 when
  // not newer or on any failure. Never throws.
  virtual int ImportDownloadSetting(const MachineID::CData& machine, Setting::V3::CData& settings,
                                    std::int64_t& exportTime);

  // Never through a link.
  virtual void DeleteInstallSetting();
  virtual void DeleteDownloadSetting();

 private:
  // `file`: the path manager's operation that names the file.
  int Import(std::string (CQuorvelPathMgr::*file)() const, const MachineID::CData& machine,
             Setting::V3::CData& settings, std::int64_t& exportTime, bool onlyWhenNewer);

  std::unique_ptr<ExportTime::CImportedManager> m_ownImported;
  RecordFile::CDataFiles m_files;
  IFallbackKeySource& m_fallback;
  IImportEnvironment& m_environment;
  ExportTime::CImportedManager& m_imported;
};

}  // namespace Quorvel::InstallSetting
