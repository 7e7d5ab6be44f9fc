#include "productdata/signin/onetime_record.h"

#include "foundation/secure/wiping_containers.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/settings/settings_fields.h"

namespace Quorvel::SignIn::OneTimeAuth::V1 {

void CData::Clear() {
  account.clear();
  password = Secure::CPasswordBufferImpl<>();
  valueKind = 0;
  keys.RemoveAll();
}

void CParser::Parse(bool expectEnd) {
  if (m_data == nullptr || !m_input) {
    ThrowMalformed();
  }
  CData read;
  MapRecordFailures([&] {
    IO::CRecordReader in(*m_input);
    if (in.ReadUInt32() != kVersion) {
      OneTimeAuth::CException::Throw(OneTimeAuth::CException::kOtherVersion);
    }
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
