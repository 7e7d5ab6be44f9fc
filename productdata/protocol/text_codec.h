// The credential provider keeps account and display names as code-page-932 text and sends
// them as UTF-16. Conversion sits behind this interface so that the message handling stays
// free of the platform's conversion calls.
#pragma once

#include <string>
#include <string_view>

namespace Quorvel::CredentialProviderUICommand {

class ITextCodec {
 public:
  virtual ~ITextCodec() = default;
  // False when `text` is not valid in the code page.
  virtual bool ToWide(std::string_view text, std::u16string& out) = 0;
  // Never best-fit: a character the code page lacks becomes its default character.
  virtual bool ToMultiByte(std::u16string_view text, std::string& out) = 0;
};

// The UTF-16 form in which the provider sends a name: empty when it cannot be converted.
std::u16string ToWireText(ITextCodec& codec, std::string_view text);

// Account names compare without regard to case. The comparison folds the letters of Latin,
// Greek, Cyrillic and the full-width forms; a Japanese name has no case to fold.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace Quorvel::CredentialProviderUICommand
