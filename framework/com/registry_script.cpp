#include "framework/com/registry_script.h"

#include <cstddef>

namespace Framework::RegistryScript {
namespace {

enum class TokenKind { kEnd, kOpen, kClose, kEquals, kWord, kQuoted };

struct CToken {
  TokenKind kind = TokenKind::kEnd;
  std::string text;  // words and quoted texts, replacements applied
  std::size_t line = 1;
};

// Thrown inside the parser only; Parse turns it into its false answer.
struct CSyntaxError {
  std::size_t line;
  std::string message;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class CTokenizer {
 public:
  CTokenizer(std::string_view text, const Replacements& replacements) : m_text(text), m_replacements(replacements) {}

  CToken Next() {
    SkipSpace();
    CToken token;
    token.line = m_line;
    if (m_pos >= m_text.size()) return token;
    const char c = m_text[m_pos];
    if ((c == '{' || c == '}') && EndsToken(m_pos + 1)) {
      ++m_pos;
      token.kind = c == '{' ? TokenKind::kOpen : TokenKind::kClose;
    } else if (c == '=') {
      ++m_pos;
      token.kind = TokenKind::kEquals;
    } else if (c == '\'') {
      token.kind = TokenKind::kQuoted;
      token.text = Replace(ReadQuoted(), token.line);
    } else {
      token.kind = TokenKind::kWord;
      token.text = Replace(ReadWord(), token.line);
    }
    return token;
  }

 private:
  // A brace stands alone only when nothing but space follows it; "{guid}" is a word.
  bool EndsToken(std::size_t pos) const {
    return pos >= m_text.size() || IsSpace(m_text[pos]) || m_text[pos] == '{' || m_text[pos] == '}';
  }

  void SkipSpace() {
    while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) {
      if (m_text[m_pos] == '\n') ++m_line;
      ++m_pos;
    }
  }

  std::string ReadQuoted() {
    const std::size_t startLine = m_line;
    std::string text;
    ++m_pos;  // the opening quote
    for (;;) {
      if (m_pos >= m_text.size()) throw CSyntaxError{startLine, "a quoted text is not closed"};
      const char c = m_text[m_pos++];
      if (c == '\n') ++m_line;
      if (c != '\'') {
        text += c;
      } else if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
        text += '\'';
        ++m_pos;
      } else {
        return text;
      }
    }
  }

  std::string ReadWord() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != '=' && m_text[m_pos] != '\'') {
      ++m_pos;
    }
    return std::string(m_text.substr(start, m_pos - start));
  }

  std::string Replace(const std::string& raw, std::size_t line) const {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '%') {
        out += raw[i];
        continue;
      }
      const std::size_t close = raw.find('%', i + 1);
      if (close == std::string::npos) throw CSyntaxError{line, "a lone % sign"};
      const std::string_view name = std::string_view(raw).substr(i + 1, close - i - 1);
      if (name.empty()) {
        out += '%';
      } else {
        const std::string* replacement = Find(name);
        if (replacement == nullptr) throw CSyntaxError{line, "unknown replacement %" + std::string(name) + "%"};
        out += *replacement;
      }
      i = close;
    }
    return out;
  }

  const std::string* Find(std::string_view name) const {
    for (const auto& [key, value] : m_replacements)
      if (EqualsNoCase(key, name)) return &value;
    return nullptr;
  }

  std::string_view m_text;
  const Replacements& m_replacements;
  std::size_t m_pos = 0;
  std::size_t m_line = 1;
};

class CParser {
 public:
  CParser(std::string_view text, const Replacements& replacements) : m_tokens(text, replacements) { Advance(); }

  CScript ParseScript() {
    CScript script;
    while (m_token.kind != TokenKind::kEnd) {
      CRootBlock block;
      block.root = ParseRoot();
      Expect(TokenKind::kOpen, "'{' after the root key");
      while (m_token.kind != TokenKind::kClose) block.keys.push_back(ParseKey());
      Advance();
      script.roots.push_back(std::move(block));
    }
    return script;
  }

 private:
  void Advance() { m_token = m_tokens.Next(); }

  [[noreturn]] void Fail(const std::string& message) const { throw CSyntaxError{m_token.line, message}; }

  void Expect(TokenKind kind, const char* what) {
    if (m_token.kind != kind) Fail(std::string("expected ") + what);
    Advance();
  }

  bool IsKeyword(const char* keyword) const {
    return m_token.kind == TokenKind::kWord && EqualsNoCase(m_token.text, keyword);
  }

  Root ParseRoot() {
    if (m_token.kind == TokenKind::kWord) {
      if (EqualsNoCase(m_token.text, "HKCR") || EqualsNoCase(m_token.text, "HKEY_CLASSES_ROOT")) {
        Advance();
        return Root::kClassesRoot;
      }
      if (EqualsNoCase(m_token.text, "HKLM") || EqualsNoCase(m_token.text, "HKEY_LOCAL_MACHINE")) {
        Advance();
        return Root::kLocalMachine;
      }
    }
    Fail("expected HKCR or HKLM");
  }

  std::string ParseName(const char* what) {
    if (m_token.kind != TokenKind::kWord && m_token.kind != TokenKind::kQuoted) Fail(std::string("expected ") + what);
    std::string name = m_token.text;
    // One name is one key: a backslash would reach a key the script does not show.
    if (name.empty() || name.find('\\') != std::string::npos) Fail(std::string("not a valid ") + what);
    Advance();
    return name;
  }

  // "= s 'text'"; the only value type these scripts know is the string.
  std::string ParseStringAssignment() {
    Expect(TokenKind::kEquals, "'='");
    if (!IsKeyword("s")) Fail("only string values (s) are supported");
    Advance();
    if (m_token.kind != TokenKind::kWord && m_token.kind != TokenKind::kQuoted) Fail("expected a text");
    std::string data = m_token.text;
    Advance();
    return data;
  }

  CKey ParseKey() {
    CKey key;
    if (IsKeyword("NoRemove")) {
      key.flag = KeyFlag::kNoRemove;
      Advance();
    } else if (IsKeyword("ForceRemove")) {
      key.flag = KeyFlag::kForceRemove;
      Advance();
    } else if (IsKeyword("Delete") || IsKeyword("val")) {
      Fail("'" + m_token.text + "' is not allowed here");
    }
    key.name = ParseName("key name");
    if (m_token.kind == TokenKind::kEquals) key.defaultValue = ParseStringAssignment();
    if (m_token.kind == TokenKind::kOpen) {
      Advance();
      while (m_token.kind != TokenKind::kClose) {
        if (m_token.kind == TokenKind::kEnd) Fail("a key's block is not closed");
        if (IsKeyword("val")) {
          Advance();
          CValue value;
          value.name = ParseName("value name");
          value.data = ParseStringAssignment();
          key.values.push_back(std::move(value));
        } else {
          key.subkeys.push_back(ParseKey());
        }
      }
      Advance();
    }
    return key;
  }

  CTokenizer m_tokens;
  CToken m_token;
};

void PlanKey(const CKey& key, Root root, const std::string& parent, Mode mode, std::vector<COperation>& out) {
  const std::string path = parent.empty() ? key.name : parent + "\\" + key.name;
  if (mode == Mode::kRegister) {
    if (key.flag == KeyFlag::kForceRemove) out.push_back({OperationKind::kDeleteTree, root, path, {}, {}});
    out.push_back({OperationKind::kCreateKey, root, path, {}, {}});
    if (key.defaultValue) out.push_back({OperationKind::kSetValue, root, path, {}, *key.defaultValue});
    for (const CValue& value : key.values) out.push_back({OperationKind::kSetValue, root, path, value.name, value.data});
    for (const CKey& subkey : key.subkeys) PlanKey(subkey, root, path, mode, out);
    return;
  }
  if (key.flag == KeyFlag::kForceRemove) {
    out.push_back({OperationKind::kDeleteTree, root, path, {}, {}});
    return;
  }
  for (const CKey& subkey : key.subkeys) PlanKey(subkey, root, path, mode, out);
  if (key.flag == KeyFlag::kNone) out.push_back({OperationKind::kDeleteKeyIfNoSubkeys, root, path, {}, {}});
}

}  // namespace

bool Parse(std::string_view text, const Replacements& replacements, CScript& script, std::string* error) {
  script = CScript{};
  try {
    script = CParser(text, replacements).ParseScript();
    return true;
  } catch (const CSyntaxError& e) {
    if (error != nullptr) *error = "line " + std::to_string(e.line) + ": " + e.message;
    return false;
  }
}

std::vector<COperation> Plan(const CScript& script, Mode mode) {
  std::vector<COperation> operations;
  for (const CRootBlock& block : script.roots)
    for (const CKey& key : block.keys) PlanKey(key, block.root, {}, mode, operations);
  return operations;
}

}  // namespace Framework::RegistryScript
