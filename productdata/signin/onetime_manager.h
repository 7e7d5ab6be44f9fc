// "oneTime.dat": written before a session switch, read and deleted once by the next credential
// provider instance. It may carry a Windows password, so its access list is its own.
#pragma once

#include <string>

#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"
#include "productdata/signin/file_protection.h"
#include "productdata/signin/onetime_record.h"

namespace Quorvel::SignIn::OneTimeAuth {

class CIOManager {
 public:
  CIOManager();
  // For tests: other files and what protects the new file.
  CIOManager(const RecordFile::CDataFiles& files, IFileProtection& protection);
  virtual ~CIOManager() = default;

  void SetMachineID(const MachineID::CData& record) { m_machineRecord = record; }

  // 1 when read; 0 on any failure (missing, damaged, another machine record). Never throws.
  int Read(V1::CData& record);
  // 1 when written; 0 on any failure, and then no file is left. Never throws.
  int Write(const V1::CData& record);
  // Non-zero when a file was removed; never through a link.
  int Delete();

 private:
  MachineID::CData m_machineRecord;
  RecordFile::CDataFiles m_files;
  IFileProtection& m_protection;
};

}  // namespace Quorvel::SignIn::OneTimeAuth
