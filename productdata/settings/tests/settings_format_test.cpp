// The settings payloads against the bytes that an independent script wrote from the layout, and
// the rules a reader might skip.
#include <gtest/gtest.h>

#include <cstring>

#include "productdata/exceptions/exceptions.h"
#include "productdata/settings/settings_manager.h"
#include "productdata/settings/tests/golden_files.h"
#include "productdata/settings/tests/settings_test_support.h"

namespace {

using namespace Quorvel::Setting;
using SettingsTest::Entry;
using SettingsTest::Id;
using SettingsTest::ParseBytes;
using SettingsTest::SerializeBytes;
using Bytes = std::vector<unsigned char>;

V3::CData Defaults() {
  V3::CData data;
  // SetDefaults touches no file.
  Quorvel::Setting::CManager().SetDefaults(data);
  return data;
}

void ExpectSameRecord(const V3::CData& a, const V3::CData& b) {
  EXPECT_EQ(SerializeBytes<V3::CSerializer>(a), SerializeBytes<V3::CSerializer>(b));
}

TEST(SettingsPayload, DefaultsSerializeToTheGoldenBytes) {
  const V3::CData data = Defaults();
  EXPECT_EQ(SerializeBytes<V3::CSerializer>(data), SettingsGolden::Load("v3_default.payload"));
  EXPECT_EQ(SerializeBytes<V2::CSerializer>(static_cast<const V2::CData&>(data)), SettingsGolden::Load("v2_default.payload"));
  EXPECT_EQ(SettingsGolden::Load("v3_default.payload").size(), 116u);
  EXPECT_EQ(SettingsGolden::Load("v2_default.payload").size(), 108u);
}

TEST(SettingsPayload, KnownRecordSerializesToTheGoldenBytes) {
  V3::CData data;
  SettingsTest::FillKnown(data);
  EXPECT_EQ(SerializeBytes<V3::CSerializer>(data), SettingsGolden::Load("v3_known.payload"));
  EXPECT_EQ(SerializeBytes<V2::CSerializer>(static_cast<const V2::CData&>(data)), SettingsGolden::Load("v2_known.payload"));
}

TEST(SettingsPayload, GoldenKnownPayloadsParseIntoEveryField) {
  for (const char* name : {"v3_known.payload", "v2_known.payload"}) {
    SCOPED_TRACE(name);
    V3::CData parsed;
    if (std::strncmp(name, "v3", 2) == 0) {
      ParseBytes<V3::CParser>(SettingsGolden::Load(name), parsed);
    } else {
      ParseBytes<V2::CParser>(SettingsGolden::Load(name), static_cast<V2::CData&>(parsed));
    }
    EXPECT_EQ(parsed.whole.values[3], 600);
    EXPECT_EQ(parsed.password.digest, "1A1DC91C907325C69271DDF0C944BC72");
    EXPECT_EQ(parsed.screenLock.texts[1], "\x83\x8d\x83\x62\x83\x4e");
    EXPECT_EQ(parsed.alarm.texts[2], "c");
    ASSERT_EQ(parsed.keyList.GetCount(), 2u);
    V2::CKeyData first, second;
    ASSERT_TRUE(parsed.keyList.GetAt(0, first));
    ASSERT_TRUE(parsed.keyList.GetAt(1, second));
    EXPECT_EQ(first.name, "\x8c\xae" "1");
    EXPECT_EQ(first.signIn.sid, "S-1-5-21-1-2-3-1001");
    EXPECT_EQ(SettingsTest::PasswordOf(first), "Secret!");
    ASSERT_EQ(first.keys.GetCount(), 2u);
    EXPECT_EQ(first.keys.begin()->GetVendorId(), 0x0781);
    EXPECT_EQ(first.keys.begin()->GetSerial(), "AB12");
    EXPECT_EQ(second.signIn.domain, "CORP");
    EXPECT_TRUE(second.signIn.password.IsEmpty());
    EXPECT_EQ(parsed.signIn.allowOther, 0);
  }
  V3::CData v3;
  ParseBytes<V3::CParser>(SettingsGolden::Load("v3_known.payload"), v3);
  EXPECT_EQ(v3.networkShare.enabled, 1);
  EXPECT_EQ(v3.networkShare.path, "\\\\server\\\x8b\xa4\x97\x4c");
}

TEST(SettingsPayload, RoundTripKeepsEveryField) {
  V3::CData data;
  SettingsTest::FillKnown(data);
  data.signIn.option = 7;
  data.whole.values[0] = -5;
  V3::CData back;
  ParseBytes<V3::CParser>(SerializeBytes<V3::CSerializer>(data), back);
  ExpectSameRecord(data, back);
  V2::CKeyData first;
  ASSERT_TRUE(back.keyList.GetAt(0, first));
  EXPECT_TRUE(first.signIn.password.IsEqual(Secure::STL::WString(u"Secret!")));
}

TEST(SettingsPayload, VersionMismatchIsTheSettingsVersionError) {
  const Bytes v3 = SettingsGolden::Load("v3_default.payload");
  const Bytes v2 = SettingsGolden::Load("v2_default.payload");
  const auto expectVersionError = [](auto parse) {
    try {
      parse();
      ADD_FAILURE() << "parsed";
    } catch (const Quorvel::Setting::CException& e) {
      EXPECT_EQ(e.Value(), 0x40000u);
      EXPECT_EQ(e.Code(), 0x10000u);
    } catch (...) {
      ADD_FAILURE() << "another error";
    }
  };
  expectVersionError([&] { V3::CData d; ParseBytes<V2::CParser>(v3, static_cast<V2::CData&>(d)); });
  expectVersionError([&] { V3::CData d; ParseBytes<V3::CParser>(v2, d); });
}

void ExpectMalformed(const Bytes& payload) {
  V3::CData data;
  try {
    ParseBytes<V3::CParser>(payload, data);
    ADD_FAILURE() << "parsed";
  } catch (const Quorvel::Setting::CException&) {
    ADD_FAILURE() << "version error";
  } catch (const Quorvel::CException& e) {
    EXPECT_EQ(e.Value(), 0x80000000u);
  } catch (...) {
    ADD_FAILURE() << "another error";
  }
}

TEST(SettingsPayload, TrailingAndMissingBytesAreMalformed) {
  Bytes payload = SettingsGolden::Load("v3_known.payload");
  Bytes longer = payload;
  longer.push_back(0);
  ExpectMalformed(longer);
  for (std::size_t cut : {std::size_t{1}, std::size_t{2}, payload.size() / 2, payload.size() - 4}) {
    SCOPED_TRACE(cut);
    ExpectMalformed(Bytes(payload.begin(), payload.end() - static_cast<std::ptrdiff_t>(cut)));
  }
  // Embedded in a larger stream, the same bytes are fine.
  V3::CData data;
  EXPECT_NO_THROW(ParseBytes<V3::CParser>(longer, data, false));
}

TEST(SettingsPayload, OversizedLengthFieldsAreMalformedWithoutHugeAllocations) {
  Bytes payload = SettingsGolden::Load("v3_default.payload");
  // The password digest's byte count sits after the version, four integers and `enabled`.
  const std::size_t digestCount = 4 + 16 + 4;
  for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u, 200u}) {
    SCOPED_TRACE(count);
    Bytes forged = payload;
    std::memcpy(forged.data() + digestCount, &count, 4);
    ExpectMalformed(forged);
  }
  // A key count far beyond the data.
  Bytes forged = payload;
  const std::size_t keyCount = payload.size() - 4 - 4 - 12 - 4;
  const std::uint32_t many = 0xFFFFFFFFu;
  std::memcpy(forged.data() + keyCount, &many, 4);
  ExpectMalformed(forged);
}

TEST(SettingsPayload, ConflictingKeyListsAreMalformed) {
  struct Case {
    const char* what;
    std::vector<CUsbInfoData> first, second;
  };
  const CUsbInfoData a = Id(1, 2, "A"), b = Id(1, 2, "B");
  const Case cases[] = {
      {"equal in another order", {a, b}, {b, a}},
      {"second part of first", {a, b}, {a}},
      {"second superset of first", {a}, {a, b}},
      {"equal up to case", {Id(1, 2, "ab")}, {Id(1, 2, "AB")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V3::CData data = Defaults();
    // Written by hand, since Add would refuse the second entry.
    Bytes bytes = SerializeBytes<V3::CSerializer>(data);
    V3::CData one = Defaults(), two = Defaults();
    ASSERT_TRUE(one.keyList.Add(Entry(c.first)));
    ASSERT_TRUE(two.keyList.Add(Entry(c.second)));
    const Bytes withFirst = SerializeBytes<V3::CSerializer>(one);
    const Bytes withSecond = SerializeBytes<V3::CSerializer>(two);
    // Both entries sit between the key count and the sign-in part.
    const std::size_t tail = 12 + 8;
    const std::size_t countAt = bytes.size() - tail - 4;
    Bytes merged(withFirst.begin(), withFirst.end() - static_cast<std::ptrdiff_t>(tail));
    merged.insert(merged.end(), withSecond.begin() + static_cast<std::ptrdiff_t>(countAt + 4),
                  withSecond.end() - static_cast<std::ptrdiff_t>(tail));
    merged.insert(merged.end(), withFirst.end() - static_cast<std::ptrdiff_t>(tail), withFirst.end());
    const std::uint32_t two32 = 2;
    std::memcpy(merged.data() + countAt, &two32, 4);
    ExpectMalformed(merged);
  }
}

TEST(SettingsPayload, StringsStopAtTheirFirstNul) {
  V3::CData data = Defaults();
  data.password.digest = std::string("AB\0CD", 5);
  V2::CKeyData entry = Entry({Id(1, 1, std::string("S1\0x", 4))});
  entry.name = std::string("na\0me", 5);
  entry.signIn.user = std::string("u\0ser", 5);
  ASSERT_TRUE(data.keyList.Add(entry));
  const Bytes bytes = SerializeBytes<V3::CSerializer>(data);
  V3::CData back;
  ParseBytes<V3::CParser>(bytes, back);
  EXPECT_EQ(back.password.digest, "AB");
  V2::CKeyData read;
  ASSERT_TRUE(back.keyList.GetAt(0, read));
  EXPECT_EQ(read.name, "na");
  EXPECT_EQ(read.signIn.user, "u");
  EXPECT_EQ(read.keys.begin()->GetSerial(), "S1");
  // A NUL inside the bytes of a file is cut on reading.
  V3::CData plain = Defaults();
  plain.password.digest = "ABXCD";
  Bytes withNul = SerializeBytes<V3::CSerializer>(plain);
  const std::size_t digestText = 4 + 16 + 4 + 4;
  withNul[digestText + 2] = 0;
  V3::CData cut;
  ParseBytes<V3::CParser>(withNul, cut);
  EXPECT_EQ(cut.password.digest, "AB");
}

TEST(SettingsPayload, EntryWithoutPasswordHasFlagZeroAndNoPasswordField) {
  V3::CData with = Defaults(), without = Defaults();
  V2::CKeyData entry = Entry({Id(1, 1, "S")});
  ASSERT_TRUE(without.keyList.Add(entry));
  entry.signIn.password.Set(Secure::STL::WString(u"pw"));
  ASSERT_TRUE(with.keyList.Add(entry));
  const Bytes a = SerializeBytes<V3::CSerializer>(with);
  const Bytes b = SerializeBytes<V3::CSerializer>(without);
  // Flag 1, then a byte count and two code units: 4 + 4 bytes more.
  EXPECT_EQ(a.size(), b.size() + 8);
  V3::CData back;
  ParseBytes<V3::CParser>(b, back);
  V2::CKeyData read;
  ASSERT_TRUE(back.keyList.GetAt(0, read));
  EXPECT_TRUE(read.signIn.password.IsEmpty());

  // A stored empty password (an account without one) is a password: flag 1 and a count of 0.
  V3::CData blank = Defaults();
  entry.signIn.password.Set(u"");
  V2::CKeyList& list = blank.keyList;
  ASSERT_TRUE(list.Add(entry));
  const Bytes c = SerializeBytes<V3::CSerializer>(blank);
  EXPECT_EQ(c.size(), b.size() + 4);
  V3::CData blankBack;
  ParseBytes<V3::CParser>(c, blankBack);
  ASSERT_TRUE(blankBack.keyList.GetAt(0, read));
  EXPECT_FALSE(read.signIn.password.IsEmpty());
  EXPECT_TRUE(read.signIn.password.IsEqual(u""));
}

TEST(SettingsPayload, ReadFailureKeepsWhatWasReadBefore) {
  Bytes payload = SettingsGolden::Load("v3_known.payload");
  payload.resize(payload.size() - 6);
  V3::CData data;
  EXPECT_THROW(ParseBytes<V3::CParser>(payload, data), Quorvel::CException);
  EXPECT_EQ(data.password.digest, "1A1DC91C907325C69271DDF0C944BC72");
  EXPECT_EQ(data.keyList.GetCount(), 2u);
}

}  // namespace

namespace {

TEST(SettingsPayload, SerializerWithoutRecordOrOutputThrowsItsOwnError) {
  using namespace Quorvel::Setting;
  V3::CData data;
  Object::CObject<V3::CSerializer> noOutput(new V3::CSerializer(&data));
  EXPECT_THROW(noOutput->Serialize(), V3::CSerializer::_EXCEPTION);
  Object::CObject<V2::CSerializer> noRecord(new V2::CSerializer(nullptr));
  std::vector<unsigned char> bytes;
  noRecord->Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&bytes));
  EXPECT_THROW(noRecord->Serialize(), V2::CSerializer::_EXCEPTION);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
