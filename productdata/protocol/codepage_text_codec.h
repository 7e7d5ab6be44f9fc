// The text codec of the product: code page 932 through the system's conversion, never best-fit.
#pragma once

#include "productdata/protocol/text_codec.h"

namespace Quorvel::CredentialProviderUICommand {

class CCodePageTextCodec : public ITextCodec {
 public:
  bool ToWide(std::string_view text, std::u16string& out) override;
  bool ToMultiByte(std::u16string_view text, std::string& out) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
