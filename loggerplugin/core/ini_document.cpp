/*
 * Keeps sections and their pairs in insertion order, so text that is parsed, changed and written
 * back keeps its order. Parse feeds each pair through Set, which makes a repeated key overwrite
 * the earlier value and a repeated section header continue the earlier section. Lookups are linear
 * scans.
 */
#include "loggerplugin/core/ini_document.h"

#include "loggerplugin/core/number_text.h"
#include "loggerplugin/core/string_tokenizer.h"

namespace QuorvelLogger {

// The returned reference holds only until another section is added, since growing the vector can
// move its elements.
CIniDocument::Section& CIniDocument::FindOrAddSection(std::string_view name) {
  for (auto& section : m_sections) {
    if (section.name == name) return section;
  }
  m_sections.push_back(Section{std::string(name), {}});
  return m_sections.back();
}

void CIniDocument::Set(std::string_view sectionName, std::string_view key, std::string_view value) {
  Section& section = FindOrAddSection(sectionName);
  auto& entries = section.entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first != key) continue;
    if (value.empty()) {
      entries.erase(it);
    } else {
      it->second.assign(value);
    }
    return;
  }
  // Removing an absent key or passing an empty key stores nothing, but the section has already
  // been created by then.
  if (!value.empty() && !key.empty()) entries.emplace_back(std::string(key), std::string(value));
}

void CIniDocument::SetInt(std::string_view section, std::string_view key, int32_t number) {
  Set(section, key, FormatDecimal(number));
}

bool CIniDocument::Get(std::string_view sectionName, std::string_view key, std::string& out) const {
  out.clear();
  for (const auto& section : m_sections) {
    if (section.name != sectionName) continue;
    for (const auto& entry : section.entries) {
      if (entry.first == key) {
        out = entry.second;
        return true;
      }
    }
    // Section names are unique because FindOrAddSection is the only place that adds one, so no
    // later section needs searching.
    return false;
  }
  return false;
}

namespace {

bool IsSectionLine(const std::string& line) { return line.front() == '[' && line.back() == ']'; }

}  // namespace

void CIniDocument::Parse(std::string_view text) {
  // Pairs ahead of the first accepted header go to the section with the empty name.
  std::string current;
  CStringTokenizer lines(text);
  lines.SetDelimiters("\r\n");
  std::string line;
  while (!lines.AtEnd()) {
    lines.NextToken(line);
    if (IsSectionLine(line)) {
      CStringTokenizer brackets(line);
      brackets.SetDelimiters("[]");
      if (brackets.CountTokens() == 2) brackets.NextToken(current);
      continue;
    }
    CStringTokenizer parts(line);
    parts.SetDelimiters("=");
    parts.SetReturnDelimiters(true);
    const int count = parts.CountTokens();
    if (count <= 1) continue;
    std::string key;
    parts.NextToken(key);
    // A line that begins with "=" has no key; taking the "=" itself as the key would store
    // an entry that cannot be written back.
    if (key == "=") continue;
    std::string token;
    parts.NextToken(token);  // the "=" after the key
    std::string value;
    // Further "=" signs belong to the value: a=b=c splits into five tokens and yields the value
    // b=c.
    for (int i = 2; i < count; ++i) {
      parts.NextToken(token);
      value += token;
    }
    // Set would treat an empty value as a removal, so a line such as "key=" must not reach it and
    // leaves an earlier value standing.
    if (!value.empty()) Set(current, key, value);
  }
}

std::string CIniDocument::ToText() const {
  std::string text;
  for (const auto& section : m_sections) {
    text += '[';
    text += section.name;
    text += "]\r\n";
    for (const auto& entry : section.entries) {
      text += entry.first;
      text += '=';
      text += entry.second;
      text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace QuorvelLogger
