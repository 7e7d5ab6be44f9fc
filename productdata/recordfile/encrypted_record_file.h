// A data file that is exactly one sealed envelope, keyed by the MD5 of the machine record, whose
// payload is one record. The one place where a path, the machine record, the cipher and a record
// parser or serializer meet.
#pragma once

#include <string>

#include "foundation/io/serializer.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"

namespace Quorvel::RecordFile {

// What a failed write leaves at the path.
enum class OnWriteFailure {
  kKeepPrevious,  // the file as it was: the settings and the import times
  kRemove,        // no file: the sign-in records, which must never outlive a failed update
};

class CEncryptedRecordFile {
 public:
  // `machineRecord` is the caller's and must outlive the calls.
  CEncryptedRecordFile(std::string path, const MachineID::CData& machineRecord, const CDataFiles& files = CDataFiles());

  // Opens, checks and decrypts the file and runs `parser` over the whole payload (no byte may
  // follow the record). Throws on every failure.
  void Read(IO::CDeserializerStreamReaderImpl& parser);

  // Runs `serializer` into a payload, seals it, writes it to a new file beside the target and
  // replaces the target with it in one step. Throws on every failure; the new file is removed,
  // and with kRemove the target too (never through a link).
  void Write(IO::CSerializerStreamWriterImpl& serializer, OnWriteFailure onFailure = OnWriteFailure::kKeepPrevious);

 private:
  std::string m_path;
  const MachineID::CData& m_machineRecord;
  CDataFiles m_files;
};

}  // namespace Quorvel::RecordFile
