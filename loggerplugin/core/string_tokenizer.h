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

  explicit CStringTokenizer(std::string_view text) : text_(text) {}
  virtual ~CStringTokenizer() = default;

  void SetDelimiters(std::string_view delimiters) { delimiters_ = delimiters; }
  // When set, every delimiter character comes back as a token of its own.
  void SetReturnDelimiters(bool returnDelimiters) { returnDelimiters_ = returnDelimiters; }

  virtual bool AtEnd();
  // Throws std::out_of_range when no token is left.
  virtual void NextToken(std::string& out);
  virtual Range NextRange();
  // Counts from the current position without moving it. With the return-delimiters flag
  // clear, a remainder that is empty or ends in a delimiter counts one token more.
  virtual int CountTokens() const;
  virtual void SkipDelimiters();

 private:
  bool IsDelimiter(char c) const { return delimiters_.find(c) != std::string::npos; }

  int position_ = 0;
  std::string text_;
  std::string delimiters_;
  bool returnDelimiters_ = false;
};

}  // namespace QuorvelLogger
