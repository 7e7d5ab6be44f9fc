// The machine record: its sixteen bytes, the data-file key made from them, and reading the sealed
// record with the provisioned sealing key.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/envelope/seal.h"
#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "foundation/secure/random.h"
#include "productdata/machineid/data_file_key.h"
#include "productdata/machineid/machine_id_io.h"

namespace {

using namespace Quorvel::MachineID;
using Bytes = Secure::STL::ByteVector;

CData Sample() {
  CData record;
  record.words = {0x1234, 0xABCD, 0x0001, 0xFFFF, 0x8000, 0x0F0F, 0x5A5A, 0x0042};
  return record;
}

Bytes Serialized(const CData& record) {
  Bytes bytes;
  Object::CObject<CSerializer> serializer(new CSerializer(&record));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&bytes));
  serializer->Serialize();
  return bytes;
}

int ParseError(const Bytes& bytes, bool expectEnd, CData* out = nullptr) {
  CData record;
  Object::CObject<CParser> parser(new CParser(&record));
  parser->Input().Reset(new IO::CStreamReaderMemoryImpl(bytes.data(), bytes.size()));
  try {
    parser->Parse(expectEnd);
  } catch (CParser::_EXCEPTION e) {
    return e;
  }
  if (out != nullptr) *out = record;
  return 0;
}

TEST(MachineRecord, SerializesAsEightLittleEndianWords) {
  const Bytes bytes = Serialized(Sample());
  const Bytes expected = {0x34, 0x12, 0xCD, 0xAB, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0x0F, 0x0F, 0x5A, 0x5A, 0x42, 0x00};
  EXPECT_EQ(bytes, expected);
}

TEST(MachineRecord, ParserTakesExactlySixteenBytes) {
  const Bytes good = Serialized(Sample());
  CData parsed;
  EXPECT_EQ(ParseError(good, true, &parsed), 0);
  EXPECT_EQ(parsed, Sample());
  Bytes shorter(good.begin(), good.end() - 1);
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_EQ(ParseError(shorter, true), CParser::kBadLength);
  EXPECT_EQ(ParseError(longer, true), CParser::kBadLength);
  EXPECT_EQ(ParseError(Bytes(), true), CParser::kBadLength);
  // Embedded in a hand-over file, what follows is the outer record's.
  EXPECT_EQ(ParseError(longer, false), 0);

  Object::CObject<CParser> noRecord(new CParser(nullptr));
  noRecord->Input().Reset(new IO::CStreamReaderMemoryImpl(good.data(), good.size()));
  EXPECT_THROW(noRecord->Parse(true), CParser::_EXCEPTION);
  Object::CObject<CSerializer> noOutput(new CSerializer(&parsed));
  EXPECT_THROW(noOutput->Serialize(), CSerializer::_EXCEPTION);
}

TEST(MachineRecord, DataFileKeyIsTheMd5OfTheRecordAndFollowsEveryWord) {
  // MD5 of the sixteen bytes above, from an independent tool (python3 hashlib).
  const Bytes expected = {0xab, 0xb6, 0x05, 0x94, 0x21, 0x32, 0x64, 0x37, 0xc0, 0xdd, 0xbc, 0x93, 0x94, 0x8b, 0xbd, 0x0e};
  EXPECT_EQ(DataFileKey(Sample()), expected);
  EXPECT_EQ(DataFileKey(Sample()), DataFileKey(Sample()));
  for (std::size_t word = 0; word < 8; ++word) {
    CData changed = Sample();
    changed.words[word] ^= 0x0100;
    EXPECT_NE(DataFileKey(changed), DataFileKey(Sample())) << word;
  }
}

class CFakeStore : public IMachineRecordStore {
 public:
  std::function<void(Bytes&)> record, key;
  void ReadSealedRecord(Bytes& out) override { record(out); }
  void ReadSealingKey(Bytes& out) override { key(out); }
};

Bytes RandomKey() {
  Bytes key(16);
  Secure::GenerateRandom(key.data(), key.size());
  return key;
}

TEST(MachineRecordReading, OnlyAWellSealedSixteenByteRecordUnderTheProvisionedKeyIsRead) {
  const Bytes key = RandomKey();
  Bytes otherKey = key;
  otherKey[0] ^= 1;
  const Bytes payload = Serialized(Sample());
  const Bytes sealed = IO::EncryptHash::Seal(key, payload);
  Bytes damaged = sealed;
  damaged[20] ^= 0x80;
  const auto give = [](Bytes bytes) { return [bytes](Bytes& out) { out = bytes; }; };
  const auto missing = [](Bytes&) { throw 2L; };

  struct Case {
    const char* what;
    std::function<void(Bytes&)> record, key;
    int result;
  };
  const Case cases[] = {
      {"good", give(sealed), give(key), 1},
      {"no sealing key", give(sealed), missing, 0},
      {"sealing key of 15 bytes", give(sealed), give(Bytes(key.begin(), key.end() - 1)), 0},
      {"empty sealing key value", give(sealed), [](Bytes&) {}, 0},
      {"another key", give(sealed), give(otherKey), 0},
      {"no record", missing, give(key), 0},
      {"damaged record", give(damaged), give(key), 0},
      {"shorter than a block", give(Bytes(sealed.begin(), sealed.begin() + 15)), give(key), 0},
      {"payload of 15 bytes", give(IO::EncryptHash::Seal(key, Bytes(payload.begin(), payload.end() - 1))), give(key), 0},
      {"payload of 17 bytes", give(IO::EncryptHash::Seal(key, [&] { Bytes b = payload; b.push_back(1); return b; }())), give(key), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFakeStore store;
    store.record = c.record;
    store.key = c.key;
    CData out;
    EXPECT_EQ(CManager(store).Read(out), c.result);
    if (c.result == 1) EXPECT_EQ(out, Sample());
  }
}

TEST(MachineRecordReading, ParserErrorsKeepTheirOwnType) {
  const Bytes key = RandomKey();
  Bytes payload = Serialized(Sample());
  payload.push_back(0);
  const Bytes sealed = IO::EncryptHash::Seal(key, payload);
  CFakeStore store;
  store.record = [&](Bytes& out) { out = sealed; };
  store.key = [&](Bytes& out) { out = key; };
  CData out;
  Object::CObject<CParser> parser(new CParser(&out));
  EXPECT_THROW(CIO(store).Read(*parser), CParser::_EXCEPTION);
}

}  // namespace
