// What every user of "setting.dat" calls: defaults, loading (version 3, else version 2 with
// migration), saving as version 3, and the filter's question whether other sign-in methods stay.
#pragma once

#include <string>

#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::Setting {

class CManager {
 public:
  // The data folder of this PC; tests give other files.
  explicit CManager(const RecordFile::CDataFiles& files = RecordFile::CDataFiles());
  virtual ~CManager() = default;

  // Keys the file; set after reading the machine record.
  void SetMachineRecord(const MachineID::CData& record) { m_machineRecord = record; }

  void SetDefaults(V3::CData& record) const;
  void SetDefaultV2Part(V2::CData& record) const;
  void SetDefaultNetworkShare(V3::CData& record) const;

  // 1 when loaded, 0 when neither version could be read (`record` may then be partly filled:
  // callers restore defaults). A version 2 file is saved as version 3 when *migrate is 1.
  int Load(V3::CData& record, const int* migrate);
  // 1 on success. On failure the file on disk is the one from before.
  int Save(const V3::CData& record);

  int HasActiveKey(const V3::CData& record) const;
  int IsOtherSignInAllowed(const V3::CData& record) const;

 private:
  MachineID::CData m_machineRecord;
  RecordFile::CDataFiles m_files;
};

}  // namespace Quorvel::Setting
