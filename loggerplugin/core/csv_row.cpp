#include "loggerplugin/core/csv_row.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace QuorvelLogger {

void CCsvRow::AddFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string formatted;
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
  if (firstField_) {
    firstField_ = false;
  } else {
    text_ += ',';
  }
  text_ += field;
}

void CCsvRow::Clear() {
  text_.clear();
  firstField_ = true;
}

void CCsvRow::SetText(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  text_.assign(text);
  firstField_ = false;
}

size_t CCsvRow::BeginRead() {
  position_ = 0;
  return text_.size();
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
  const long long length = static_cast<long long>(text_.size());
  if (position_ == -1 || position_ >= length) return 0;
  const size_t p = static_cast<size_t>(position_);
  if (text_[p] == '"') {
    size_t search = p + 1;
    for (;;) {
      const size_t quote = text_.find('"', search);
      if (quote == std::string::npos) {
        position_ = -1;
        return 0;
      }
      if (quote + 1 == text_.size()) {
        out = Unquote(std::string_view(text_).substr(p));
        position_ = -1;
        return 0;
      }
      if (text_[quote + 1] == '"') {
        search = quote + 2;
      } else if (text_[quote + 1] == ',') {
        out = Unquote(std::string_view(text_).substr(p, quote + 1 - p));
        position_ = static_cast<long long>(quote + 2);
        return 1;
      } else {
        search = quote + 1;
      }
    }
  }
  const size_t comma = text_.find(',', p);
  if (comma == std::string::npos) {
    out = text_.substr(p);
    position_ = -1;
    return 0;
  }
  out = text_.substr(p, comma - p);
  position_ = static_cast<long long>(comma + 1);
  return 1;
}

}  // namespace QuorvelLogger
