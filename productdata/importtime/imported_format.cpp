#include "productdata/importtime/imported_format.h"

#include "productdata/exceptions/record_steps.h"

namespace Quorvel::ExportTime::ImportedV1 {

void CParser::Parse(bool expectEnd) {
  if (m_data == nullptr) {
    ThrowMalformed();
  }
  CData read;
  ParseRecord(m_input, expectEnd, [&](IO::CRecordReader& in) {
    ReadVersion<ExportTime::CException>(in, kVersion);
    read.t1.value = in.ReadInt64();
    read.t2.value = in.ReadInt64();
    read.t3.value = in.ReadInt64();
  });
  *m_data = read;
}

void CSerializer::Serialize() {
  if (m_data == nullptr) {
    ThrowMalformed();
  }
  SerializeRecord(m_output, [&](IO::CRecordWriter& out) {
    out.WriteUInt32(kVersion);
    out.WriteInt64(m_data->t1.value);
    out.WriteInt64(m_data->t2.value);
    out.WriteInt64(m_data->t3.value);
  });
}

}  // namespace Quorvel::ExportTime::ImportedV1
