// A data file that is exactly one sealed envelope, keyed by the MD5 of the machine record, whose
// payload is one record. The one place where a path, the machine record, the cipher and a record
// parser or serializer meet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/io/serializer.h"
#include "foundation/secure/wiping_containers.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/file_system.h"

namespace Quorvel::RecordFile {

// Anything bigger is not one of our records; refused before it is read whole.
inline constexpr std::uint64_t kMaxFileSize = 16u * 1024 * 1024;
// How long a writer keeps trying while a reader has the file open.
inline constexpr unsigned kReplaceRetryMs = 500;
inline constexpr unsigned kReplaceRetryStepMs = 20;

// What a failed write leaves at the path.
enum class OnWriteFailure {
  kKeepPrevious,  // the file as it was: the settings and the import times
  kRemove,        // no file: the sign-in records, which must never outlive a failed update
};

class CEncryptedRecordFile {
 public:
  // `machineRecord` is the caller's and must outlive the calls.
  CEncryptedRecordFile(std::string path, const MachineID::CData& machineRecord);
  // `guardRoot`: no folder below it on the way to the file may be a reparse point.
  CEncryptedRecordFile(std::string path, const MachineID::CData& machineRecord, IFileSystem& fileSystem,
                       std::string guardRoot);

  // Opens, checks and decrypts the file and runs `parser` over the whole payload (no byte may
  // follow the record). Throws on every failure.
  void Read(IO::CDeserializerStreamReaderImpl& parser);

  // Runs `serializer` into a payload, seals it, writes it to a new file beside the target and
  // replaces the target with it in one step. Throws on every failure; the new file is removed,
  // and with kRemove the target too.
  void Write(IO::CSerializerStreamWriterImpl& serializer, OnWriteFailure onFailure = OnWriteFailure::kKeepPrevious);

 private:
  // Checked from the top down, each level held while the ones below it are checked and for as
  // long as the answer lives.
  std::vector<std::unique_ptr<IPinnedFolder>> PinFolders();
  void WriteReplacing(const Secure::STL::ByteVector& sealed);

  std::string m_path;
  const MachineID::CData& m_machineRecord;
  IFileSystem& m_fileSystem;
  std::string m_guardRoot;
};

}  // namespace Quorvel::RecordFile
