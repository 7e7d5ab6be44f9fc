// One row of comma-separated values: the notification schedule's value list and the row the
// host asks for per record. Separator ",", quote character the double quote.
#pragma once

#include <string>
#include <string_view>

namespace QuorvelLogger {

class CCsvRow {
 public:
  virtual ~CCsvRow() = default;

  // Formats like printf and appends the result as one field.
  virtual void AddFormatted(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  virtual void AddField(std::string_view text);
  virtual void Clear();
  // Starts reading at the first field; a zero result means there is nothing to read.
  virtual size_t BeginRead();
  // Returns 1 when a separator followed the field, 0 for the row's last field or when
  // nothing was left (out is then empty). An unterminated quoted field reads as empty.
  virtual int ReadField(std::string& out);

  // Takes a row to read, without its trailing line ends.
  void SetText(std::string_view text);
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
  long long m_position = 0;  // -1 once the row has been read to its end
  bool m_firstField = true;
};

}  // namespace QuorvelLogger
