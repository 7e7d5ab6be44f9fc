/*
 * Builds and reads one comma-separated row held as a single string. The writer quotes a field only
 * when it holds a quote, comma or line end, and doubles inner quotes, which the reader undoes.
 * Reading moves a cursor kept apart from the text: BeginRead has to rewind it before another row
 * is read, since neither SetText nor Clear touches it.
 */
#include "loggerplugin/core/csv_row.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace QuorvelLogger {

void CCsvRow::AddFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string formatted;
  // A formatting error or an empty result still adds an empty field, which keeps later columns in
  // place.
  if (needed > 0) {
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    formatted.assign(buffer.data(), static_cast<size_t>(needed));
  }
  va_end(again);
  AddField(formatted);
}

void CCsvRow::AddField(std::string_view text) {
  std::string field;
  bool hadQuote = false;
  for (char c : text) {
    if (c == '"') {
      field += '"';
      hadQuote = true;
    }
    field += c;
  }
  if (hadQuote || text.find_first_of(",\r\n") != std::string_view::npos) field = '"' + field + '"';
  // A flag rather than an empty-text test, because an empty first field leaves the text empty yet
  // still needs a comma after it.
  if (m_firstField) {
    m_firstField = false;
  } else {
    m_text += ',';
  }
  m_text += field;
}

void CCsvRow::Clear() {
  m_text.clear();
  m_firstField = true;
}

void CCsvRow::SetText(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  m_text.assign(text);
  m_firstField = false;
}

size_t CCsvRow::BeginRead() {
  m_position = 0;
  return m_text.size();
}

namespace {

std::string Unquote(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    out += field[i];
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

int CCsvRow::ReadField(std::string& out) {
  out.clear();
  const long long length = static_cast<long long>(m_text.size());
  if (m_position == -1 || m_position >= length) return 0;
  const size_t p = static_cast<size_t>(m_position);
  if (m_text[p] == '"') {
    size_t search = p + 1;
    for (;;) {
      const size_t quote = m_text.find('"', search);
      if (quote == std::string::npos) {
        m_position = -1;
        return 0;
      }
      if (quote + 1 == m_text.size()) {
        out = Unquote(std::string_view(m_text).substr(p));
        m_position = -1;
        return 0;
      }
      if (m_text[quote + 1] == '"') {
        // A doubled quote is data, so both are skipped. For "a""b",c the quotes at 2 and 3 are
        // passed, the one at 5 closes the field, and reading resumes at 7.
        search = quote + 2;
      } else if (m_text[quote + 1] == ',') {
        out = Unquote(std::string_view(m_text).substr(p, quote + 1 - p));
        m_position = static_cast<long long>(quote + 2);
        return 1;
      } else {
        search = quote + 1;
      }
    }
  }
  const size_t comma = m_text.find(',', p);
  if (comma == std::string::npos) {
    out = m_text.substr(p);
    m_position = -1;
    return 0;
  }
  out = m_text.substr(p, comma - p);
  m_position = static_cast<long long>(comma + 1);
  return 1;
}

}  // namespace QuorvelLogger
