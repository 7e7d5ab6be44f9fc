#include <gtest/gtest.h>

#include <string>

#include "eventapi/event_table.h"

namespace EventNotice {
namespace {

// Built here from the documented layout rather than by any helper of the library.
std::vector<uint8_t> Payload(const std::string& prefix, std::vector<uint8_t> kindBytes, size_t extra = 0) {
  std::vector<uint8_t> bytes(prefix.begin(), prefix.end());
  bytes.insert(bytes.end(), kindBytes.begin(), kindBytes.end());
  bytes.resize(bytes.size() + extra, 0xEE);
  return bytes;
}

const std::string kPrefix = "{62DDD11B-7C78-4A14-8C48-0E1D16A2707A}";

TEST(EventTable, IdsAreTheSmallestFreeValue) {
  CEventTable table;
  EXPECT_EQ(table.Insert({1}), 0u);
  EXPECT_EQ(table.Insert({2}), 1u);
  EXPECT_EQ(table.Insert({3}), 2u);
  std::vector<uint8_t> out;
  ASSERT_TRUE(table.Take(1, out));
  EXPECT_EQ(out, std::vector<uint8_t>{2});
  EXPECT_EQ(table.Insert({4}), 1u) << "ids 0 and 2 in use";
  EXPECT_EQ(table.Insert({5}), 3u);
}

TEST(EventTable, TakingTwiceFindsNothingTheSecondTime) {
  CEventTable table;
  table.Insert({});
  table.Insert({9});
  std::vector<uint8_t> out{7};
  EXPECT_TRUE(table.Take(1, out));
  EXPECT_FALSE(table.Take(1, out));
  EXPECT_FALSE(table.Take(42, out));
  EXPECT_EQ(table.Size(), 1u);
}

struct KindCase {
  std::vector<uint8_t> payload;
  bool ok;
  int32_t kind;
};

TEST(EventPayload, KindIsReadOnlyFromWellFormedPayloads) {
  std::string foreign = kPrefix;
  foreign[37] = ')';
  std::string foreignFirst = kPrefix;
  foreignFirst[0] = '[';
  const KindCase cases[] = {
      {Payload(kPrefix, {1, 0, 0, 0}), true, 1},
      {Payload(kPrefix, {4, 0, 0, 0}, 20), true, 4},
      {Payload(kPrefix, {0xFE, 0xFF, 0xFF, 0xFF}), true, -2},
      {Payload(kPrefix, {0x78, 0x56, 0x34, 0x12}), true, 0x12345678},
      {Payload(kPrefix, {1, 0, 0}), false, 0},
      {Payload(foreign, {1, 0, 0, 0}), false, 0},
      {Payload(foreignFirst, {1, 0, 0, 0}), false, 0},
      {{}, false, 0},
  };
  for (const auto& c : cases) {
    int32_t kind = 99;
    EXPECT_EQ(ReadEventKind(c.payload.data(), c.payload.size(), kind), c.ok) << c.payload.size();
    EXPECT_EQ(kind, c.kind);
  }
  int32_t kind = 99;
  EXPECT_FALSE(ReadEventKind(nullptr, 42, kind));
  EXPECT_EQ(kind, 0);
}

TEST(EventPayload, KindMayStartAtAnUnalignedAddress) {
  std::vector<uint8_t> shifted(1, 0);
  const auto payload = Payload(kPrefix, {3, 0, 0, 0});
  shifted.insert(shifted.end(), payload.begin(), payload.end());
  int32_t kind = 0;
  EXPECT_TRUE(ReadEventKind(shifted.data() + 1, payload.size(), kind));
  EXPECT_EQ(kind, 3);
}

}  // namespace
}  // namespace EventNotice
