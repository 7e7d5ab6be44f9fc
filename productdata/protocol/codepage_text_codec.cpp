#include "productdata/protocol/codepage_text_codec.h"

#include "foundation/text/codepage.h"

namespace Quorvel::CredentialProviderUICommand {

bool CCodePageTextCodec::ToWide(std::string_view text, std::u16string& out) {
  out = Text::MultiByteToWide(text);
  // Bytes that are not code page 932 would reach the agent as replacement characters, a name
  // that matches no account; such a name goes as empty text instead.
  // Code page 932 has no character that maps to U+FFFD, so one in the result marks bad bytes.
  return out.find(u'\uFFFD') == std::u16string::npos;
}

bool CCodePageTextCodec::ToMultiByte(std::u16string_view text, std::string& out) {
  out = Text::WideToMultiByte(text);
  return true;
}

}  // namespace Quorvel::CredentialProviderUICommand
