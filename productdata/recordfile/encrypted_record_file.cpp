#include "productdata/recordfile/encrypted_record_file.h"

#include <utility>

#include "foundation/envelope/seal.h"
#include "foundation/io/container_writer.h"
#include "productdata/machineid/data_file_key.h"

namespace Quorvel::RecordFile {

CEncryptedRecordFile::CEncryptedRecordFile(std::string path, const MachineID::CData& machineRecord,
                                           const CDataFiles& files)
    : m_path(std::move(path)), m_machineRecord(machineRecord), m_files(files) {}

void CEncryptedRecordFile::Read(IO::CDeserializerStreamReaderImpl& parser) {
  const Secure::STL::ByteVector sealed = m_files.ReadWhole(m_path);
  const Secure::STL::ByteVector payload = IO::EncryptHash::Open(MachineID::DataFileKey(m_machineRecord), sealed.data(), sealed.size());
  IO::ParseWholeBuffer(parser, payload.data(), payload.size());
}

void CEncryptedRecordFile::Write(IO::CSerializerStreamWriterImpl& serializer, OnWriteFailure onFailure) {
  try {
    Secure::STL::ByteVector payload;
    serializer.Output().Reset(new IO::CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>(&payload));
    try {
      serializer.Serialize();
    } catch (...) {
      serializer.Output().Reset();
      throw;
    }
    serializer.Output().Reset();
    m_files.WriteReplacing(m_path, IO::EncryptHash::Seal(MachineID::DataFileKey(m_machineRecord), payload));
  } catch (...) {
    if (onFailure == OnWriteFailure::kRemove) {
      try {
        m_files.Delete(m_path);
      } catch (...) {
      }
    }
    throw;
  }
}

}  // namespace Quorvel::RecordFile
