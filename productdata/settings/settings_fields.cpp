#include "productdata/settings/settings_fields.h"

#include <cstring>

#include "foundation/secure/wiping_containers.h"
#include "foundation/text/codepage.h"
#include "productdata/exceptions/exceptions.h"

namespace Quorvel::Setting::Fields {

namespace {

constexpr std::uint32_t kHasPassword = 1;

std::string UpToFirstNul(const std::string& text) { return text.substr(0, text.find('\0')); }

std::u16string UpToFirstNul(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

void ReadKeyEntry(IO::CRecordReader& in, V2::CKeyData& entry) {
  entry.name = ReadWideAsMultiByte(in);
  entry.kind = in.ReadInt32();
  entry.signIn.enabled = in.ReadInt32();
  entry.signIn.accountType = in.ReadInt32();
  entry.signIn.sid = ReadString(in);
  entry.signIn.domain = ReadString(in);
  entry.signIn.user = ReadString(in);
  entry.signIn.signInMode = in.ReadInt32();
  if (in.ReadUInt32() == kHasPassword) {
    Secure::STL::WString password;
    in.ReadWideStringInto(password);
    entry.signIn.password.Set(password);
  }
  ReadIdentities(in, entry.keys);
}

void WriteKeyEntry(IO::CRecordWriter& out, const V2::CKeyData& entry) {
  WriteMultiByteAsWide(out, entry.name);
  out.WriteInt32(entry.kind);
  out.WriteInt32(entry.signIn.enabled);
  out.WriteInt32(entry.signIn.accountType);
  WriteString(out, entry.signIn.sid);
  WriteString(out, entry.signIn.domain);
  WriteString(out, entry.signIn.user);
  out.WriteInt32(entry.signIn.signInMode);
  if (entry.signIn.password.IsEmpty()) {
    out.WriteUInt32(0);
  } else {
    Secure::STL::WString password;
    entry.signIn.password.Get(password);
    out.WriteUInt32(kHasPassword);
    out.WriteWideStringOf(password);
  }
  WriteIdentities(out, entry.keys);
}

}  // namespace

std::string ReadString(IO::CRecordReader& in) { return UpToFirstNul(in.ReadByteString()); }

void WriteString(IO::CRecordWriter& out, const std::string& text) {
  out.WriteByteString(text.data(), std::strlen(text.c_str()));
}

std::string ReadWideAsMultiByte(IO::CRecordReader& in) {
  return UpToFirstNul(Text::WideToMultiByte(UpToFirstNul(in.ReadWideString())));
}

void WriteMultiByteAsWide(IO::CRecordWriter& out, const std::string& text) {
  out.WriteWideString(Text::MultiByteToWide(UpToFirstNul(text)));
}

void ReadIdentities(IO::CRecordReader& in, CUsbInfoDataList& keys) {
  const std::uint32_t count = in.ReadUInt32();
  // Every identity takes at least 8 bytes, so a forged count runs out of data long before it
  // can run out of memory.
  for (std::uint32_t i = 0; i < count; ++i) {
    CUsbInfoData identity;
    identity.SetVendorId(in.ReadUInt16());
    identity.SetProductId(in.ReadUInt16());
    identity.SetSerial(ReadString(in));
    keys.AddTail(std::move(identity));
  }
}

void WriteIdentities(IO::CRecordWriter& out, const CUsbInfoDataList& keys) {
  out.WriteUInt32(static_cast<std::uint32_t>(keys.GetCount()));
  for (const CUsbInfoData& identity : keys) {
    out.WriteUInt16(identity.GetVendorId());
    out.WriteUInt16(identity.GetProductId());
    WriteString(out, identity.GetSerial());
  }
}

void ReadV2Body(IO::CRecordReader& in, V2::CData& data) {
  for (std::int32_t& value : data.whole.values) value = in.ReadInt32();
  data.password.enabled = in.ReadInt32();
  data.password.digest = ReadString(in);
  data.password.mode = in.ReadInt32();
  for (std::string& text : data.screenLock.texts) text = ReadString(in);
  for (std::int32_t& value : data.screenLock.values) value = in.ReadInt32();
  for (std::int32_t& value : data.alarm.values) value = in.ReadInt32();
  for (std::string& text : data.alarm.texts) text = ReadString(in);

  data.keyList.RemoveAll();
  const std::uint32_t count = in.ReadUInt32();
  for (std::uint32_t i = 0; i < count; ++i) {
    V2::CKeyData entry;
    ReadKeyEntry(in, entry);
    if (!data.keyList.Add(entry)) {
      ThrowMalformed();
    }
  }

  data.signIn.keySignIn = in.ReadInt32();
  data.signIn.option = in.ReadInt32();
  data.signIn.allowOther = in.ReadInt32();
}

void WriteV2Body(IO::CRecordWriter& out, const V2::CData& data) {
  for (std::int32_t value : data.whole.values) out.WriteInt32(value);
  out.WriteInt32(data.password.enabled);
  WriteString(out, data.password.digest);
  out.WriteInt32(data.password.mode);
  for (const std::string& text : data.screenLock.texts) WriteString(out, text);
  for (std::int32_t value : data.screenLock.values) out.WriteInt32(value);
  for (std::int32_t value : data.alarm.values) out.WriteInt32(value);
  for (const std::string& text : data.alarm.texts) WriteString(out, text);

  out.WriteUInt32(static_cast<std::uint32_t>(data.keyList.GetCount()));
  for (const V2::CKeyData& entry : data.keyList) WriteKeyEntry(out, entry);

  out.WriteInt32(data.signIn.keySignIn);
  out.WriteInt32(data.signIn.option);
  out.WriteInt32(data.signIn.allowOther);
}

}  // namespace Quorvel::Setting::Fields
