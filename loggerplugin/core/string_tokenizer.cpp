#include "loggerplugin/core/string_tokenizer.h"

#include <stdexcept>

namespace QuorvelLogger {

void CStringTokenizer::SkipDelimiters() {
  const int length = static_cast<int>(m_text.size());
  if (m_position == length) m_position = -1;
  if (m_returnDelimiters || m_position == -1) return;
  while (m_position < length && IsDelimiter(m_text[m_position])) ++m_position;
  if (m_position == length) m_position = -1;
}

CStringTokenizer::Range CStringTokenizer::NextRange() {
  SkipDelimiters();
  const int start = m_position;
  if (start == -1) return {-1, 0};
  const int length = static_cast<int>(m_text.size());
  int next = -1;
  if (!m_delimiters.empty()) {
    for (int i = start; i < length; ++i) {
      if (IsDelimiter(m_text[i])) {
        next = i;
        break;
      }
    }
  }
  if (m_returnDelimiters && next == start) ++next;
  m_position = next;
  const int end = next == -1 ? length : next;
  return {start, end - start};
}

void CStringTokenizer::NextToken(std::string& out) {
  const Range range = NextRange();
  if (range.start == -1) throw std::out_of_range("no token left");
  out.assign(m_text, static_cast<size_t>(range.start), static_cast<size_t>(range.length));
}

bool CStringTokenizer::AtEnd() {
  SkipDelimiters();
  return m_position == -1;
}

int CStringTokenizer::CountTokens() const {
  CStringTokenizer walker(*this);
  int count = 0;
  while (walker.NextRange().start != -1) ++count;
  if (!m_returnDelimiters) {
    const std::string_view rest =
        m_position == -1 ? std::string_view() : std::string_view(m_text).substr(static_cast<size_t>(m_position));
    if (rest.empty() || IsDelimiter(rest.back())) ++count;
  }
  return count;
}

}  // namespace QuorvelLogger
