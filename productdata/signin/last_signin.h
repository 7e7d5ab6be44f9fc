// "signIn.dat": which account the credential provider last signed in with a key, and with which
// identities. Only written and deleted here; the lock program reads it.
#pragma once

#include <string>

#include "foundation/io/serializer.h"
#include "productdata/keys/usb_info_data_list.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"

namespace Quorvel::LastSignIn {

inline constexpr std::uint32_t kVersion = 0x00010000;

struct CRecord {
  // Multibyte, code page 932; stored as UTF-16.
  std::string account;
  CUsbInfoDataList keys;
};

namespace V1 {

class CSerializer : public IO::CRecordSerializerT<CRecord> {
 public:
  using CRecordSerializerT::CRecordSerializerT;
  void Serialize() override;
};

}  // namespace V1

// `files`: the product's data folder unless tests give other files.
// 1 when written; 0 on any failure, and then no file is left. Never throw.
int Write(const MachineID::CData& machineRecord, const CRecord& record,
          const RecordFile::CDataFiles& files = RecordFile::CDataFiles());
int Save(const MachineID::CData& machineRecord, const CRecord& record,
         const RecordFile::CDataFiles& files = RecordFile::CDataFiles());
// Non-zero when a file was removed; 0 for an absent file. Never through a link.
int Delete(const RecordFile::CDataFiles& files = RecordFile::CDataFiles());

}  // namespace Quorvel::LastSignIn
