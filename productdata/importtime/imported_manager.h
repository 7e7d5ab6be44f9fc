// "Imported.dat": remembers the export time of the hand-over file applied last, so that a download
// file is applied only when it is newer. Keyed by the machine record.
#pragma once

#include <cstdint>
#include <string>

#include "productdata/importtime/imported_format.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"

namespace Quorvel::ExportTime {

class CImportedManager {
 public:
  CImportedManager();
  // For tests: other files and the clock of T3.
  CImportedManager(const RecordFile::CDataFiles& files, IClock& clock);
  virtual ~CImportedManager() = default;

  void SetMachineID(const MachineID::CData& record) { m_machineRecord = record; }

  // 1 when read; 0 on any failure, a missing file included. `out` is only changed on success.
  int Read(ImportedV1::CData& out);
  // Returns 1; failures arrive as exceptions and leave the previous file in place.
  int Write(const ImportedV1::CData& record);

  // T2 := exportTime, T1 and T3 kept (0 without a readable file). The write's result.
  int RecordInstall(std::int64_t exportTime);
  // T2 := exportTime, T3 := now, T1 kept. The write's result.
  int RecordImport(std::int64_t exportTime);

 private:
  ImportedV1::CData ReadOrZero();

  MachineID::CData m_machineRecord;
  RecordFile::CDataFiles m_files;
  IClock& m_clock;
};

}  // namespace Quorvel::ExportTime
