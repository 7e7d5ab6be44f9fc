#include <gtest/gtest.h>

#include <stdexcept>

#include "loggerplugin/core/ini_document.h"
#include "loggerplugin/core/string_tokenizer.h"

namespace QuorvelLogger {
namespace {

struct CountCase {
  const char* text;
  const char* delimiters;
  bool returnDelimiters;
  int count;
};

TEST(StringTokenizer, CountsTokensAsTheFileFormatExpects) {
  const CountCase cases[] = {
      {"abc", "]", false, 1},    {"abc]", "]", false, 2}, {"]", "]", false, 1},     {"", "]", false, 1},
      {"A", "[]", false, 1}, {"[A]", "[]", false, 2}, {"[A][B]", "[]", false, 3}, {"[]", "[]", false, 1},
      {"k=a=b", "=", true, 5},   {"k=", "=", true, 2},    {"k", "=", true, 1},      {"=x", "=", true, 2},
  };
  for (const auto& c : cases) {
    CStringTokenizer tokenizer(c.text);
    tokenizer.SetDelimiters(c.delimiters);
    tokenizer.SetReturnDelimiters(c.returnDelimiters);
    EXPECT_EQ(tokenizer.CountTokens(), c.count) << '"' << c.text << "\" over \"" << c.delimiters << '"';
  }
}

TEST(StringTokenizer, ReturnsDelimitersAsTokensAndFailsPastTheEnd) {
  CStringTokenizer tokenizer("a==b");
  tokenizer.SetDelimiters("=");
  tokenizer.SetReturnDelimiters(true);
  std::string token;
  std::vector<std::string> tokens;
  while (!tokenizer.AtEnd()) {
    tokenizer.NextToken(token);
    tokens.push_back(token);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "=", "=", "b"}));
  EXPECT_THROW(tokenizer.NextToken(token), std::out_of_range);
}

TEST(StringTokenizer, RunsOfDelimitersOnlySeparate) {
  CStringTokenizer tokenizer("\r\n\r\nx\r\r\ny\n");
  tokenizer.SetDelimiters("\r\n");
  std::string token;
  std::vector<std::string> tokens;
  while (!tokenizer.AtEnd()) {
    tokenizer.NextToken(token);
    tokens.push_back(token);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"x", "y"}));
}

std::string ValueOf(const CIniDocument& document, const char* section, const char* key) {
  std::string value;
  return document.Get(section, key, value) ? value : std::string("<absent>");
}

TEST(IniDocument, ParsesSectionsAndWritesThemBack) {
  CIniDocument document;
  document.Parse("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  EXPECT_EQ(ValueOf(document, "A", "x"), "1");
  EXPECT_EQ(ValueOf(document, "B", "y"), "2");
  EXPECT_EQ(document.ToText(), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");
}

TEST(IniDocument, KeyBeforeAnySectionGoesToTheUnnamedSection) {
  CIniDocument document;
  document.Parse("x=1\r\n");
  EXPECT_EQ(ValueOf(document, "", "x"), "1");
  EXPECT_EQ(document.ToText(), "[]\r\nx=1\r\n\r\n");
}

struct LineCase {
  const char* text;
  const char* section;
  const char* key;
  const char* value;  // "<absent>" when nothing is stored
};

TEST(IniDocument, LinesThatFitNoRuleAreSkipped) {
  const LineCase cases[] = {
      {"[S]\r\n[A][B]\r\nk=v", "S", "k", "v"},
      {"[S]\r\n[]\r\nk=v", "S", "k", "v"},
      {"[S]\r\n[[A]]\r\nk=v", "A", "k", "v"},
      {"[S]\r\nk=a=b", "S", "k", "a=b"},
      {"[S]\r\nk=", "S", "k", "<absent>"},
      {"[S]\r\nk", "S", "k", "<absent>"},
      {"[S]\r\n=v", "S", "", "<absent>"},
      {"[S]\r\n==v", "S", "=", "<absent>"},
      {"[S]\r\n k = v ", "S", " k ", " v "},
      {"[S]\nk=v\n", "S", "k", "v"},
      {"[S]\rk=v\r", "S", "k", "v"},
      {"[S]\r\nk=1\r\nk=2\r\n", "S", "k", "2"},
      {"[S]\r\nk=1\r\n[T]\r\n[S]\r\nj=2\r\n", "S", "k", "1"},
  };
  for (const auto& c : cases) {
    CIniDocument document;
    document.Parse(c.text);
    EXPECT_EQ(ValueOf(document, c.section, c.key), c.value) << c.text;
  }
}

TEST(IniDocument, RepeatedKeyKeepsOneEntryAndRepeatedSectionContinues) {
  CIniDocument document;
  document.Parse("[A]\r\nx=1\r\nx=2\r\n[B]\r\n[A]\r\ny=3\r\n");
  EXPECT_EQ(document.ToText(), "[A]\r\nx=2\r\ny=3\r\n\r\n");
}

TEST(IniDocument, SetWithEmptyValueRemovesTheKeyButKeepsTheSection) {
  CIniDocument document;
  document.Set("A", "x", "1");
  document.Set("A", "y", "2");
  document.Set("A", "x", "");
  EXPECT_EQ(ValueOf(document, "A", "x"), "<absent>");
  EXPECT_EQ(document.ToText(), "[A]\r\ny=2\r\n\r\n");
  document.Set("A", "y", "");
  EXPECT_EQ(document.ToText(), "[A]\r\n\r\n");
}

TEST(IniDocument, SetIntWritesPlainDecimal) {
  CIniDocument document;
  document.SetInt("N", "min", INT32_MIN);
  document.SetInt("N", "neg", -5);
  document.SetInt("N", "zero", 0);
  EXPECT_EQ(document.ToText(), "[N]\r\nmin=-2147483648\r\nneg=-5\r\nzero=0\r\n\r\n");
  EXPECT_EQ(CIniDocument().ToText(), "");
}

TEST(IniDocument, ComparesNamesByteForByte) {
  CIniDocument document;
  document.Parse("[Log]\r\nLogLock=1\r\n");
  EXPECT_EQ(ValueOf(document, "log", "LogLock"), "<absent>");
  EXPECT_EQ(ValueOf(document, "Log", "loglock"), "<absent>");
}

}  // namespace
}  // namespace QuorvelLogger
