// The product's envelope codec: the wiping instantiation of the sealed envelope, no clear
// header, 4 filler bytes, MD5, AES-128-CBC from a zero IV. The same bytes as the plain one.
#pragma once

#include "productdata/protocol/envelope_codec.h"

class CEnDecrypt;

namespace Quorvel::CredentialProviderUICommand {

// AES in CBC mode from a zero IV under a 16-byte protocol key (a token's or a reply key).
// Throws std::invalid_argument for a key of another length, the cipher's error otherwise.
void InitializeProtocolCipher(const Secure::STL::ByteVector& key, CEnDecrypt& cipher);

class CSealedEnvelopeCodec : public IEnvelopeCodec {
 public:
  // Throws when the key is not 16 bytes or the envelope cannot be made.
  void Seal(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> payload,
            Secure::STL::ByteVector& out) override;
  // False for a key that is not 16 bytes and for every envelope that does not open.
  bool Open(const Secure::STL::ByteVector& key, std::span<const std::uint8_t> sealed,
            Secure::STL::ByteVector& payload) override;
};

}  // namespace Quorvel::CredentialProviderUICommand
