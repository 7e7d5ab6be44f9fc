#include "demo/scenario/last_sign_in_reader.h"

#include "productdata/datafolder/path_mgr.h"
#include "productdata/exceptions/record_steps.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/settings/settings_fields.h"

namespace Demo {

namespace {

// Version 1: the version word, the account in UTF-16 and the key identities.
class CLastSignInParser final : public IO::CRecordParserT<Quorvel::LastSignIn::CRecord> {
 public:
  using CRecordParserT::CRecordParserT;

  void Parse(bool expectEnd) override {
    Quorvel::ParseRecord(m_input, expectEnd, [&](IO::CRecordReader& in) {
      if (in.ReadUInt32() != Quorvel::LastSignIn::kVersion) Quorvel::ThrowMalformed();
      m_data->account = Quorvel::Setting::Fields::ReadWideAsMultiByte(in);
      Quorvel::Setting::Fields::ReadIdentities(in, m_data->keys);
    });
  }
};

}  // namespace

bool ReadLastSignIn(const Quorvel::MachineID::CData& machineRecord, Quorvel::LastSignIn::CRecord& record) {
  try {
    Object::CObject<CLastSignInParser> parser(new CLastSignInParser(&record));
    Quorvel::RecordFile::CEncryptedRecordFile(CQuorvelPathMgr().GetSignInFilePath(), machineRecord).Read(*parser);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace Demo
