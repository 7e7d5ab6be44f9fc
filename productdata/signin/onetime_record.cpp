#include "productdata/signin/onetime_record.h"

#include "foundation/secure/wiping_containers.h"
#include "productdata/exceptions/record_steps.h"
#include "productdata/settings/settings_fields.h"

namespace Quorvel::SignIn::OneTimeAuth::V1 {

void CData::Clear() {
  account.clear();
  password = Secure::CPasswordBufferImpl<>();
  valueKind = 0;
  keys.RemoveAll();
}

void CParser::Parse(bool expectEnd) {
  if (m_data == nullptr) {
    ThrowMalformed();
  }
  CData read;
  ParseRecord(m_input, expectEnd, [&](IO::CRecordReader& in) {
    ReadVersion<OneTimeAuth::CException>(in, kVersion);
    read.account = in.ReadWideString();
    {
      Secure::STL::WString password;
      in.ReadWideStringInto(password);
      if (!password.empty()) {
        read.password.Set(password);
      }
    }
    read.valueKind = in.ReadInt32();
    Setting::Fields::ReadIdentities(in, read.keys);
  });
  *m_data = read;
}

void CSerializer::Serialize() {
  if (m_data == nullptr) {
    ThrowMalformed();
  }
  SerializeRecord(m_output, [&](IO::CRecordWriter& out) {
    out.WriteUInt32(kVersion);
    out.WriteWideString(m_data->account);
    Secure::STL::WString password;
    if (m_data->valueKind != kKeyListOnly) {
      m_data->password.Get(password);
    }
    out.WriteWideStringOf(password);
    out.WriteInt32(m_data->valueKind);
    Setting::Fields::WriteIdentities(out, m_data->keys);
  });
}

}  // namespace Quorvel::SignIn::OneTimeAuth::V1
