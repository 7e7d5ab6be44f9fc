#include <gtest/gtest.h>

#include <vector>

#include "loggerplugin/core/csv_row.h"

namespace QuorvelLogger {
namespace {

std::vector<std::string> ReadAll(std::string_view text) {
  CCsvRow row;
  row.SetText(text);
  std::vector<std::string> fields;
  std::string field;
  bool more = row.BeginRead() != 0;
  while (more) {
    more = row.ReadField(field) != 0;
    fields.push_back(field);
  }
  return fields;
}

struct AddCase {
  std::vector<std::string> fields;
  std::string row;
};

TEST(CsvRow, AddsAndQuotesFields) {
  const AddCase cases[] = {
      {{"a", "", "b"}, "a,,b"},
      {{"x,y"}, "\"x,y\""},
      {{"a\"b"}, "\"a\"\"b\""},
      {{"line\r\nend"}, "\"line\r\nend\""},
      {{"name", "", "", "", "", "", "", "", "", ""}, "name,,,,,,,,,"},
  };
  for (const auto& c : cases) {
    CCsvRow row;
    for (const auto& f : c.fields) row.AddField(f);
    EXPECT_EQ(row.Text(), c.row);
  }
}

TEST(CsvRow, AddFormattedAndClear) {
  CCsvRow row;
  row.AddFormatted("%d", -7);
  row.AddFormatted("%s", "a,b");
  EXPECT_EQ(row.Text(), "-7,\"a,b\"");
  row.Clear();
  row.AddField("z");
  EXPECT_EQ(row.Text(), "z");
}

struct ReadCase {
  std::string row;
  std::vector<std::string> fields;
};

TEST(CsvRow, ReadsFields) {
  const ReadCase cases[] = {
      {"", {}},
      {"1,2,", {"1", "2", ""}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"a\"\"b\",x", {"a\"b", "x"}},
      {"\"never closes", {""}},
      {"\"never, closes", {""}},
      {"a\"b,c", {"a\"b", "c"}},
      {"1,2\r\n", {"1", "2"}},
      {"\"q\"x\",y", {"q\"x", "y"}},
      {",", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.row), c.fields) << c.row;
}

TEST(CsvRow, SetTextMakesAFollowingAddFieldSeparate) {
  CCsvRow row;
  row.SetText("a\r\n");
  row.AddField("b");
  EXPECT_EQ(row.Text(), "a,b");
}

}  // namespace
}  // namespace QuorvelLogger
