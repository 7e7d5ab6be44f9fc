#include "productdata/importtime/imported_format.h"

#include "foundation/io/record_reader.h"
#include "foundation/io/record_writer.h"
#include "productdata/exceptions/exceptions.h"

namespace Quorvel::ExportTime::ImportedV1 {

void CParser::Parse(bool expectEnd) {
  if (m_data == nullptr || !m_input) {
    ThrowMalformed();
  }
  CData read;
  MapRecordFailures([&] {
    IO::CRecordReader in(*m_input);
    if (in.ReadUInt32() != kVersion) {
      ExportTime::CException::Throw(ExportTime::CException::kOtherVersion);
    }
    read.t1.value = in.ReadInt64();
    read.t2.value = in.ReadInt64();
    read.t3.value = in.ReadInt64();
    if (expectEnd) {
      in.ExpectEnd();
    }
  });
  *m_data = read;
}

void CSerializer::Serialize() {
  if (m_data == nullptr || !m_output) {
    ThrowMalformed();
  }
  MapRecordFailures([&] {
    IO::CRecordWriter out(*m_output);
    out.WriteUInt32(kVersion);
    out.WriteInt64(m_data->t1.value);
    out.WriteInt64(m_data->t2.value);
    out.WriteInt64(m_data->t3.value);
  });
}

}  // namespace Quorvel::ExportTime::ImportedV1
