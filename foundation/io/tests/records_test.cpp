#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "foundation/io/record_reader.h"
#include "foundation/io/record_writer.h"
#include "foundation/io/serializer.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Written(const std::function<void(IO::CRecordWriter&)>& write) {
  Bytes out;
  IO::CStreamWriterSTLContainerImpl<Bytes> sink(&out);
  IO::CRecordWriter writer(sink);
  write(writer);
  return out;
}

struct WriteCase {
  const char* name;
  std::function<void(IO::CRecordWriter&)> write;
  Bytes expected;
};

class RecordWriterBytes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RecordWriterBytes, AreLittleEndianWithoutAlignmentOrTerminators) {
  EXPECT_EQ(Written(GetParam().write), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RecordWriterBytes,
    ::testing::Values(
        WriteCase{"u16", [](IO::CRecordWriter& w) { w.WriteUInt16(0x1234); }, {0x34, 0x12}},
        WriteCase{"u32", [](IO::CRecordWriter& w) { w.WriteUInt32(0x00030000); }, {0x00, 0x00, 0x03, 0x00}},
        WriteCase{"i32", [](IO::CRecordWriter& w) { w.WriteInt32(-2); }, {0xfe, 0xff, 0xff, 0xff}},
        WriteCase{"i64", [](IO::CRecordWriter& w) { w.WriteInt64(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        WriteCase{"emptyWide", [](IO::CRecordWriter& w) { w.WriteWideString(u""); }, {0, 0, 0, 0}},
        WriteCase{"wide3", [](IO::CRecordWriter& w) { w.WriteWideString(u"ab\u30df"); }, {6, 0, 0, 0, 'a', 0, 'b', 0, 0xdf, 0x30}},
        WriteCase{"bytes", [](IO::CRecordWriter& w) { w.WriteByteString("\x83\x7e"); }, {2, 0, 0, 0, 0x83, 0x7e}},
        WriteCase{"sequence", [](IO::CRecordWriter& w) { w.WriteUInt8(1); w.WriteUInt16(2); w.WriteUInt32(3); },
                  {1, 2, 0, 3, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordWriter, AWriterThatTakesLessThrows) {
  class CFullWriter : public Object::CObjectWindowsImpl<IO::IStreamWriter> {
   public:
    std::uint32_t Write(const void*, std::uint32_t length) override { return length > 2 ? 2 : length; }
  } full;
  IO::CRecordWriter writer(full);
  EXPECT_NO_THROW(writer.WriteUInt16(1));
  EXPECT_THROW(writer.WriteUInt32(1), IO::CShortWriteException);
}

// Reading back what the writer wrote, and what a forged or cut record does.
class RecordReaderTest : public ::testing::Test {
 protected:
  IO::CRecordReader& Over(const Bytes& bytes) {
    m_data = bytes;
    m_stream.Reset(m_data.data(), m_data.size());
    return m_reader;
  }
  Bytes m_data;
  IO::CStreamReaderMemoryImpl m_stream;
  IO::CRecordReader m_reader{m_stream};
};

TEST_F(RecordReaderTest, ReadsBackEveryField) {
  const Bytes bytes = Written([](IO::CRecordWriter& w) {
    w.WriteUInt8(0xab);
    w.WriteUInt16(0x1234);
    w.WriteInt32(-5);
    w.WriteInt64(-1234567890123);
    w.WriteUInt64(0xfedcba9876543210u);
    w.WriteByteString("\x95\x5c");
    w.WriteWideString(u"\u30df\u30eb");
  });
  IO::CRecordReader& r = Over(bytes);
  EXPECT_EQ(r.ReadUInt8(), 0xab);
  EXPECT_EQ(r.ReadUInt16(), 0x1234);
  EXPECT_EQ(r.ReadInt32(), -5);
  EXPECT_EQ(r.ReadInt64(), -1234567890123);
  EXPECT_EQ(r.ReadUInt64(), 0xfedcba9876543210u);
  EXPECT_EQ(r.ReadByteString(), "\x95\x5c");
  EXPECT_EQ(r.ReadWideString(), u"\u30df\u30eb");
  EXPECT_NO_THROW(r.ExpectEnd());
}

struct ShortCase {
  const char* name;
  Bytes bytes;
  std::function<void(IO::CRecordReader&)> read;
};

class RecordReaderShort : public RecordReaderTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(RecordReaderShort, IsMalformed) {
  EXPECT_THROW(GetParam().read(Over(GetParam().bytes)), IO::CMalformedRecordException);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReaderShort,
    ::testing::Values(
        ShortCase{"u16OfOneByte", {1}, [](IO::CRecordReader& r) { r.ReadUInt16(); }},
        ShortCase{"u32OfThreeBytes", {1, 2, 3}, [](IO::CRecordReader& r) { r.ReadUInt32(); }},
        ShortCase{"i64OfSevenBytes", {1, 2, 3, 4, 5, 6, 7}, [](IO::CRecordReader& r) { r.ReadInt64(); }},
        ShortCase{"countWithoutBytes", {4, 0, 0, 0, 'a', 'b'}, [](IO::CRecordReader& r) { r.ReadByteString(); }},
        ShortCase{"oddWideCount", {3, 0, 0, 0, 'a', 0, 'b'}, [](IO::CRecordReader& r) { r.ReadWideString(); }},
        ShortCase{"wideCutInTheMiddle", {4, 0, 0, 0, 'a', 0, 'b'}, [](IO::CRecordReader& r) { r.ReadWideString(); }},
        ShortCase{"trailingByte", {7}, [](IO::CRecordReader& r) { r.ExpectEnd(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordReaderTest, AForgedCountEndsAsAShortReadWithoutAllocatingIt) {
  Bytes bytes = {0xf0, 0xff, 0xff, 0xff};
  bytes.resize(bytes.size() + 10000, 'x');
  IO::CRecordReader& r = Over(bytes);
  std::string target;
  EXPECT_THROW(r.ReadByteStringInto(target), IO::CMalformedRecordException);
  // Grown as the bytes arrived: never more than the data plus one chunk.
  EXPECT_LE(target.capacity(), 2 * (10000 + IO::CRecordReader::kChunkSize));
}

TEST_F(RecordReaderTest, ALongFieldArrivesWholeAcrossChunks) {
  std::u16string text(5000, u'\u30df');
  text[4999] = u'z';
  IO::CRecordReader& r = Over(Written([&](IO::CRecordWriter& w) { w.WriteWideString(text); }));
  EXPECT_EQ(r.ReadWideString(), text);
}

TEST(RecordReader, AReaderThatClaimsMoreThanItWasAskedForIsMalformed) {
  class CLyingReader : public Object::CObjectWindowsImpl<IO::IStreamReader> {
   public:
    std::uint32_t Read(void*, std::uint32_t length) override { return length + 1; }
  } lying;
  IO::CRecordReader reader(lying);
  EXPECT_THROW(reader.ReadUInt32(), IO::CMalformedRecordException);
}

// A parser in the style of every record parser: one 32-bit field.
class CWordParser : public Object::CObjectWindowsImpl<IO::CDeserializerStreamReaderImpl> {
 public:
  void Parse(bool expectEnd) override {
    IO::CRecordReader reader(*m_input);
    word = reader.ReadUInt32();
    if (expectEnd) reader.ExpectEnd();
  }
  std::uint32_t word = 0;
};

TEST(RecordParser, TrailingBytesFailAtTheOuterLevelOnly) {
  const Bytes bytes = {1, 0, 0, 0, 9};
  for (const bool outer : {true, false}) {
    CWordParser parser;
    parser.Input().Reset(new IO::CStreamReaderMemoryImpl(bytes.data(), bytes.size()));
    if (outer) {
      EXPECT_THROW(parser.Deserialize(), IO::CMalformedRecordException);
    } else {
      EXPECT_NO_THROW(parser.Parse(false));
      EXPECT_EQ(parser.word, 1u);
    }
  }
}

}  // namespace
