// The INI-style text of both settings files: ordered sections of ordered key/value pairs,
// byte strings compared exactly (no trimming, no case folding, no code-page conversion).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorvelLogger {

class CIniDocument {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };

  // An empty value removes the key; the section stays, possibly empty.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void SetInt(std::string_view section, std::string_view key, int32_t number);
  bool Get(std::string_view section, std::string_view key, std::string& out) const;
  // Adds what text holds; lines that fit no rule are skipped, so parsing never fails.
  void Parse(std::string_view text);
  std::string ToText() const;

  const std::vector<Section>& Sections() const { return m_sections; }

 private:
  Section& FindOrAddSection(std::string_view name);

  std::vector<Section> m_sections;
};

}  // namespace QuorvelLogger
