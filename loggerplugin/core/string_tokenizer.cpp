#include "loggerplugin/core/string_tokenizer.h"

#include <stdexcept>

namespace QuorvelLogger {

void CStringTokenizer::SkipDelimiters() {
  const int length = static_cast<int>(text_.size());
  if (position_ == length) position_ = -1;
  if (returnDelimiters_ || position_ == -1) return;
  while (position_ < length && IsDelimiter(text_[position_])) ++position_;
  if (position_ == length) position_ = -1;
}

CStringTokenizer::Range CStringTokenizer::NextRange() {
  SkipDelimiters();
  const int start = position_;
  if (start == -1) return {-1, 0};
  const int length = static_cast<int>(text_.size());
  int next = -1;
  if (!delimiters_.empty()) {
    for (int i = start; i < length; ++i) {
      if (IsDelimiter(text_[i])) {
        next = i;
        break;
      }
    }
  }
  if (returnDelimiters_ && next == start) ++next;
  position_ = next;
  const int end = next == -1 ? length : next;
  return {start, end - start};
}

void CStringTokenizer::NextToken(std::string& out) {
  const Range range = NextRange();
  if (range.start == -1) throw std::out_of_range("no token left");
  out.assign(text_, static_cast<size_t>(range.start), static_cast<size_t>(range.length));
}

bool CStringTokenizer::AtEnd() {
  SkipDelimiters();
  return position_ == -1;
}

int CStringTokenizer::CountTokens() const {
  CStringTokenizer walker(*this);
  int count = 0;
  while (walker.NextRange().start != -1) ++count;
  if (!returnDelimiters_) {
    const std::string_view rest =
        position_ == -1 ? std::string_view() : std::string_view(text_).substr(static_cast<size_t>(position_));
    if (rest.empty() || IsDelimiter(rest.back())) ++count;
  }
  return count;
}

}  // namespace QuorvelLogger
