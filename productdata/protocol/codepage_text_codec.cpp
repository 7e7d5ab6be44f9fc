#include "productdata/protocol/codepage_text_codec.h"

#include "foundation/text/codepage.h"
#include "foundation/text/cp932.h"

namespace Quorvel::CredentialProviderUICommand {
namespace {

// A lead byte must be followed by a trail byte. The system's conversion would turn a broken
// pair into a replacement character (on Windows the code page's own, an ordinary character),
// and a name sent that way could match some other account.
bool IsWellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!Text::IsCp932LeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (i + 1 >= text.size() || !Text::IsCp932TrailByte(static_cast<unsigned char>(text[i + 1]))) return false;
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
