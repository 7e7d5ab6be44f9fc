#include "productdata/signin/last_signin.h"

#include "foundation/io/record_writer.h"
#include "foundation/text/codepage.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/exceptions/record_steps.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/settings/settings_fields.h"

namespace Quorvel::LastSignIn {

void V1::CSerializer::Serialize() {
  if (m_data == nullptr) {
    ThrowMalformed();
  }
  SerializeRecord(m_output, [&](IO::CRecordWriter& out) {
    out.WriteUInt32(kVersion);
    out.WriteWideString(Text::MultiByteToWide(m_data->account));
    Setting::Fields::WriteIdentities(out, m_data->keys);
  });
}

int Write(const MachineID::CData& machineRecord, const CRecord& record, const RecordFile::CDataFiles& files) {
  try {
    files.CreateDataFolder();
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetSignInFilePath(), machineRecord, files);
    Object::CObject<V1::CSerializer> serializer(new V1::CSerializer(&record));
    file.Write(*serializer, RecordFile::OnWriteFailure::kRemove);
    return 1;
  } catch (...) {
    return 0;
  }
}

int Save(const MachineID::CData& machineRecord, const CRecord& record, const RecordFile::CDataFiles& files) {
  return Write(machineRecord, record, files);
}

int Delete(const RecordFile::CDataFiles& files) {
  try {
    return files.Delete(CQuorvelPathMgr().GetSignInFilePath()) == RecordFile::FsError::kNone ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::LastSignIn
