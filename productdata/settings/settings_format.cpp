#include "productdata/settings/settings_format.h"

#include "productdata/exceptions/record_steps.h"
#include "productdata/settings/settings_fields.h"

namespace Quorvel::Setting {

namespace {

// Reads into the record in place: what was read before a failure stays there.
template <class Data, class Body>
void ParseVersion(IO::CDeserializerStreamReaderImpl& parser, Data* data, std::uint32_t version, bool expectEnd,
                  Body readBody) {
  if (data == nullptr) {
    ThrowMalformed();
  }
  ParseRecord(parser.Input(), expectEnd, [&](IO::CRecordReader& in) {
    ReadVersion<Setting::CException>(in, version);
    readBody(in, *data);
  });
}

template <class Data, class Missing, class Body>
void SerializeVersion(IO::CSerializerStreamWriterImpl& serializer, const Data* data, Missing missing,
                      std::uint32_t version, Body writeBody) {
  if (data == nullptr || !serializer.Output()) {
    throw missing;
  }
  SerializeRecord(serializer.Output(), [&](IO::CRecordWriter& out) {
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

void V2::CParser::Parse(bool expectEnd) { ParseVersion(*this, m_data, kVersion2, expectEnd, &Fields::ReadV2Body); }

void V2::CSerializer::Serialize() {
  SerializeVersion(*this, m_data, kNoRecordOrOutput, kVersion2, &Fields::WriteV2Body);
}

void V3::CParser::Parse(bool expectEnd) { ParseVersion(*this, m_data, kVersion3, expectEnd, &ReadV3Body); }

void V3::CSerializer::Serialize() { SerializeVersion(*this, m_data, kNoRecordOrOutput, kVersion3, &WriteV3Body); }

}  // namespace Quorvel::Setting
