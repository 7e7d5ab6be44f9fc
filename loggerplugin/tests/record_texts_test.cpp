#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "loggerplugin/core/plugin_identity.h"
#include "loggerplugin/core/record_texts.h"

namespace QuorvelLogger {
namespace {

class FixedTexts : public ITextSource {
 public:
  std::string Text(int id) const override {
    static const std::map<int, std::string> texts = {{7, "LOCKED"},  {8, "UNLOCKED"}, {9, "CHANGED"}, {10, "ALARM RAISED"},
                                                     {109, "Lk"},    {110, "Ul"},     {113, "Ch"},    {114, "Al"}};
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
};

RecordView Own(int32_t kind) {
  RecordView record;
  record.guid = kPluginGuid;
  record.size = 4;
  record.hasData = true;
  record.kind = kind;
  return record;
}

TEST(PluginInfo, BlockLayout) {
  const auto block = PluginInfoBlock();
  const uint8_t expected[32] = {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00,
                                0x00, 0x04, 0x00, 0x00, 0x00, 0x78, 0x94, 0x63, 0x7C, 0x2E, 0xEA,
                                0xE3, 0x4D, 0x9B, 0x7E, 0xA9, 0xB8, 0xA7, 0x0B, 0x13, 0xFE};
  EXPECT_EQ(std::memcmp(block.data(), expected, 32), 0);
}

TEST(RecordTexts, ListTextCopiesLikeStrncpy) {
  const FixedTexts texts;
  char buffer[16];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(ListViewText(Own(4), 0, buffer, 10, texts), 12u);
  EXPECT_EQ(std::string(buffer, 10), "ALARM RAIS");
  EXPECT_EQ(buffer[10], 'z') << "nothing beyond size bytes";

  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(ListViewText(Own(1), 0, buffer, 16, texts), 6u);
  EXPECT_EQ(std::string(buffer, 16), std::string("LOCKED") + std::string(10, '\0'));
}

TEST(RecordTexts, ListTextLeavesForeignAndUnknownRecordsAlone) {
  const FixedTexts texts;
  char buffer[8];
  RecordView foreign = Own(1);
  foreign.guid[15] ^= 1;
  RecordView wrongSize = Own(1);
  wrongSize.size = 8;
  RecordView noData = Own(1);
  noData.hasData = false;
  for (const RecordView& record : {foreign, wrongSize, noData, Own(5), Own(0)}) {
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(ListViewText(record, 0, buffer, sizeof buffer, texts), 0u);
    EXPECT_EQ(std::string(buffer, 8), "zzzzzzzz");
  }
  EXPECT_EQ(ListViewText(Own(1), 0, nullptr, 8, texts), 0u);
}

TEST(RecordTexts, OtherColumnsAreZeroed) {
  const FixedTexts texts;
  char buffer[8];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(ListViewText(Own(1), 1, buffer, sizeof buffer, texts), 0u);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
}

TEST(RecordTexts, CsvRowIsKindNameAndNineEmptyFields) {
  const FixedTexts texts;
  char buffer[32];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(CsvText(Own(2), 0, buffer, sizeof buffer, texts), 11u);
  EXPECT_EQ(std::string(buffer), "Ul,,,,,,,,,");
  EXPECT_EQ(CsvText(Own(5), 0, buffer, sizeof buffer, texts), 9u);
  EXPECT_EQ(std::string(buffer), ",,,,,,,,,");
}

TEST(RecordTexts, CsvRowZeroesForOtherIndexesAndLeavesForeignRecordsAlone) {
  const FixedTexts texts;
  char buffer[8];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(CsvText(Own(1), 1, buffer, sizeof buffer, texts), 0u);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
  RecordView wrongSize = Own(1);
  wrongSize.size = 2;
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(CsvText(wrongSize, 0, buffer, sizeof buffer, texts), 0u);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
  RecordView foreign = Own(1);
  foreign.guid[0] = 0;
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(CsvText(foreign, 0, buffer, sizeof buffer, texts), 0u);
  EXPECT_EQ(std::string(buffer, 8), "zzzzzzzz");
}

TEST(RecordTexts, KindNameReplacesPercentS) {
  EXPECT_EQ(WithKindName("<%s>?", "Lk"), "<Lk>?");
  EXPECT_EQ(WithKindName("none", "Lk"), "none");
}

}  // namespace
}  // namespace QuorvelLogger
