// The byte work of the sealed envelope, shared by every instantiation of the two templates in
// envelope.h. Nothing here touches a stream; a false answer is an envelope that cannot be made
// or is not valid, and the templates turn it into their own error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/secure/wiping_containers.h"

class CEnDecrypt;
namespace Hash {
class IHash;
}

namespace IO::EncryptHash::Detail {

// Everything after the clear header: [L][filler][digest][payload] and the zero padding,
// encrypted; without a cipher [filler][digest][payload] in clear; without a hash no digest.
// `body` is replaced. Never throws.
bool SealBody(const std::uint8_t* payload, std::size_t payloadSize, std::int32_t fillerCount, Hash::IHash* hash,
              CEnDecrypt* cipher, Secure::STL::ByteVector& body) noexcept;

// Decrypts `size` bytes at `data` in place and checks length, filler and digest. On success the
// payload is `payloadSize` bytes at `data + payloadOffset`. Never throws.
bool OpenInPlace(std::uint8_t* data, std::size_t size, std::int32_t fillerCount, Hash::IHash* hash, CEnDecrypt* cipher,
                 std::size_t& payloadOffset, std::size_t& payloadSize) noexcept;

// An envelope's lengths are signed 32-bit on the opening side, so nothing larger is sealed.
constexpr std::size_t kMaxLength = 0x7FFFFFFF;

}  // namespace IO::EncryptHash::Detail
