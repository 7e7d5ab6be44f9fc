// Splits a byte string at delimiter characters. The settings files rely on the exact token
// counts of this tokenizer (see CountTokens), so its quirks are part of the file format.
#pragma once

#include <string>
#include <string_view>

namespace QuorvelLogger {

class CStringTokenizer {
 public:
  struct Range {
    int start;  // -1 when no token was left
    int length;
  };

  explicit CStringTokenizer(std::string_view text) : m_text(text) {}
  virtual ~CStringTokenizer() = default;

  void SetDelimiters(std::string_view delimiters) { m_delimiters = delimiters; }
  // When set, every delimiter character comes back as a token of its own.
  void SetReturnDelimiters(bool returnDelimiters) { m_returnDelimiters = returnDelimiters; }

  virtual bool AtEnd();
  // Throws std::out_of_range when no token is left.
  virtual void NextToken(std::string& out);
  virtual Range NextRange();
  // Counts from the current position without moving it. With the return-delimiters flag
  // clear, a remainder that is empty or ends in a delimiter counts one token more.
  virtual int CountTokens() const;
  virtual void SkipDelimiters();

 private:
  bool IsDelimiter(char c) const { return m_delimiters.find(c) != std::string::npos; }

  int m_position = 0;
  std::string m_text;
  std::string m_delimiters;
  bool m_returnDelimiters = false;
};

}  // namespace QuorvelLogger
