#include "productdata/protocol/codepage_text_codec.h"

#include "foundation/text/codepage.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// A lead byte must be followed by a trail byte. The system's conversion would turn a broken
// pair into a replacement character (on Windows the code page's own, an ordinary character),
// and a name sent that way could match some other account.
bool IsWellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (i + 1 >= text.size() || !IsTrailByte(static_cast<unsigned char>(text[i + 1]))) return false;
    ++i;
  }
  return true;
}

}  // namespace

bool CCodePageTextCodec::ToWide(std::string_view text, std::u16string& out) {
  out.clear();
  if (!IsWellFormed(text)) return false;
  out = Text::MultiByteToWide(text);
  return true;
}

bool CCodePageTextCodec::ToMultiByte(std::u16string_view text, std::string& out) {
  out = Text::WideToMultiByte(text);
  return true;
}

}  // namespace Quorvel::CredentialProviderUICommand
