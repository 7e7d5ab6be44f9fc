#include "productdata/settings/settings_format.h"

#include "productdata/exceptions/exceptions.h"
#include "productdata/settings/settings_fields.h"

namespace Quorvel::Setting {

namespace {

template <class Data, class Body>
void ParseRecord(IO::CDeserializerStreamReaderImpl& parser, Data* data, std::uint32_t version, bool expectEnd,
                 Body readBody) {
  if (data == nullptr || !parser.Input()) {
    ThrowMalformed();
  }
  MapRecordFailures([&] {
    IO::CRecordReader in(*parser.Input());
    Fields::ReadVersion(in, version);
    readBody(in, *data);
    if (expectEnd) {
      in.ExpectEnd();
    }
  });
}

template <class Data, class Missing, class Body>
void SerializeRecord(IO::CSerializerStreamWriterImpl& serializer, const Data* data, Missing missing,
                     std::uint32_t version, Body writeBody) {
  if (data == nullptr || !serializer.Output()) {
    throw missing;
  }
  MapRecordFailures([&] {
    IO::CRecordWriter out(*serializer.Output());
    out.WriteUInt32(version);
    writeBody(out, *data);
  });
}

void ReadV3Body(IO::CRecordReader& in, V3::CData& data) {
  Fields::ReadV2Body(in, data);
  data.networkShare.enabled = in.ReadInt32();
  data.networkShare.path = Fields::ReadWideAsMultiByte(in);
}

void WriteV3Body(IO::CRecordWriter& out, const V3::CData& data) {
  Fields::WriteV2Body(out, data);
  out.WriteInt32(data.networkShare.enabled);
  Fields::WriteMultiByteAsWide(out, data.networkShare.path);
}

}  // namespace

void V2::CParser::Parse(bool expectEnd) { ParseRecord(*this, m_data, kVersion2, expectEnd, &Fields::ReadV2Body); }

void V2::CSerializer::Serialize() {
  SerializeRecord(*this, m_data, kNoRecordOrOutput, kVersion2, &Fields::WriteV2Body);
}

void V3::CParser::Parse(bool expectEnd) { ParseRecord(*this, m_data, kVersion3, expectEnd, &ReadV3Body); }

void V3::CSerializer::Serialize() { SerializeRecord(*this, m_data, kNoRecordOrOutput, kVersion3, &WriteV3Body); }

}  // namespace Quorvel::Setting
