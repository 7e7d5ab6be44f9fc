#include "productdata/handover/handover_format.h"

#include "foundation/io/record_reader.h"
#include "foundation/secure/wiping_containers.h"
#include "foundation/text/codepage.h"
#include "productdata/exceptions/record_steps.h"
#include "productdata/settings/settings_fields.h"

namespace Quorvel::InstallSetting {

namespace {

namespace Fields = Setting::Fields;

// Account and PC names must convert exactly: a best-fit or default character could turn a name
// into another account's (U+00A5 into a backslash). Such a name counts as no name.
std::string ReadAccountName(IO::CRecordReader& in) {
  std::u16string wide = in.ReadWideString();
  wide = wide.substr(0, wide.find(u'\0'));
  bool usedDefault = false;
  std::string text = Text::WideToMultiByte(wide, &usedDefault);
  if (usedDefault) {
    return std::string();
  }
  return text.substr(0, text.find('\0'));
}

void ReadKeyEntry(IO::CRecordReader& in, V1::CKeyData& entry) {
  entry.name = Fields::ReadWideAsMultiByte(in);
  entry.kind = in.ReadUInt32();
  entry.signInEnabled = in.ReadUInt32();
  entry.accountType = in.ReadUInt32();
  entry.accountName = ReadAccountName(in);
  entry.firstName = ReadAccountName(in);
  entry.secondName = ReadAccountName(in);
  entry.passwordKind = in.ReadUInt32();
  entry.passwordPresent = in.ReadUInt32() == 1;
  if (entry.passwordPresent) {
    Secure::STL::WString password;
    in.ReadWideStringInto(password);
    entry.password.Set(password);
  }
  Fields::ReadIdentities(in, entry.keys);
}

void ReadKeyMap(IO::CRecordReader& in, V1::CKeyMap& map) {
  const std::uint32_t groups = in.ReadUInt32();
  for (std::uint32_t g = 0; g < groups; ++g) {
    V1::CKeyPcData group;
    group.kind = in.ReadUInt32();
    group.name = ReadAccountName(in);
    const std::uint32_t entries = in.ReadUInt32();
    for (std::uint32_t e = 0; e < entries; ++e) {
      V1::CKeyData entry;
      ReadKeyEntry(in, entry);
      // Overlapping keys reject the file as a whole.
      if (!map.Add(group, entry)) {
        ThrowMalformed();
      }
    }
  }
}

// Fields 2 to 8.
void ReadV1Body(IO::CRecordReader& in, V1::CData& data) {
  for (std::uint16_t& word : data.machineRecord.words) word = in.ReadUInt16();
  for (std::int32_t& value : data.whole.values) value = in.ReadInt32();
  data.password.enabled = in.ReadInt32();
  data.password.digest = Fields::ReadString(in);
  data.password.mode = in.ReadInt32();
  for (std::string& text : data.screenLock.texts) text = Fields::ReadString(in);
  for (std::int32_t& value : data.screenLock.values) value = in.ReadInt32();
  for (std::int32_t& value : data.alarm.values) value = in.ReadInt32();
  for (std::string& text : data.alarm.texts) text = Fields::ReadString(in);
  data.signIn.keySignIn = in.ReadInt32();
  data.signIn.option = in.ReadInt32();
  data.signIn.allowOther = in.ReadInt32();
  ReadKeyMap(in, data.keyMap);
}

// The target is only changed when the whole payload parsed.
template <class Data, class Body>
void ParseVersion(Object::CObject<IO::IStreamReader>& input, Data* target, std::uint32_t version, bool expectEnd,
                  Body readBody) {
  if (target == nullptr) {
    ThrowMalformed();
  }
  Data read;
  ParseRecord(input, expectEnd, [&](IO::CRecordReader& in) {
    ReadVersion<CException>(in, version);
    readBody(in, read);
  });
  *target = read;
}

void ReadV2Body(IO::CRecordReader& in, V2::CData& data) {
  ReadV1Body(in, data);
  data.networkShare.enabled = in.ReadInt32();
  data.networkShare.path = Fields::ReadWideAsMultiByte(in);
  data.exportTime.value = in.ReadInt64();
}

}  // namespace

void V1::CParser::Parse(bool expectEnd) { ParseVersion(m_input, m_data, kVersion1, expectEnd, &ReadV1Body); }

void V2::CParser::Parse(bool expectEnd) { ParseVersion(m_input, m_data, kVersion2, expectEnd, &ReadV2Body); }

}  // namespace Quorvel::InstallSetting
