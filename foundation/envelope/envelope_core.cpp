/*
 * Builds the envelope body in one buffer and takes it apart again in place. Sealing hashes the
 * payload, lays out the parts, then pads and encrypts; opening decrypts, then narrows a window
 * past the length, filler and digest until only the payload is left. Both directions share one
 * digest helper, and both turn exceptions into a false result.
 */
#include "foundation/envelope/envelope_core.h"

#include <cstring>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/filler.h"

namespace IO::EncryptHash::Detail {

namespace {

// Init comes first because the caller's hash object may still hold an earlier message. Empty data
// skips Update, so its pointer may be null. Both callers bound the size by kMaxLength, so the
// narrowing to 32 bits loses nothing.
bool Digest(Hash::IHash& hash, const std::uint8_t* data, std::size_t size, Secure::STL::ByteVector& digest) {
  hash.Init();
  if (size > 0) {
    const auto length = static_cast<std::uint32_t>(size);
    hash.Update(data, &length);
  }
  hash.Final();
  const std::uint32_t digestSize = hash.GetDigestSize();
  digest.assign(digestSize, 0);
  return hash.GetDigest(digest.data(), &digestSize);
}

}  // namespace

bool SealBody(const std::uint8_t* payload, std::size_t payloadSize, std::int32_t fillerCount, Hash::IHash* hash,
              CEnDecrypt* cipher, Secure::STL::ByteVector& body) noexcept {
  try {
    body.clear();
    if (fillerCount < 0 || payloadSize > kMaxLength) {
      return false;
    }
    Secure::STL::ByteVector digest;
    if (hash != nullptr && !Digest(*hash, payload, payloadSize, digest)) {
      return false;
    }
    // Only an encrypted body is padded and so needs a stored length; in clear, the end of the data
    // marks the end of the payload.
    const std::size_t lengthField = cipher != nullptr ? 4 : 0;
    const std::size_t counted = static_cast<std::size_t>(fillerCount) + digest.size() + payloadSize;
    // Leaves room for the length field and the padding, so with 16-byte blocks the final size
    // still fits the signed 32-bit length given to the cipher.
    if (counted > kMaxLength - 4 - 16) {
      return false;
    }
    body.reserve(lengthField + counted + 16);
    // Holds the place of the length field, which is filled in further down.
    body.resize(lengthField);

    CFillerGenerator filler(SealClockSeconds());
    for (std::int32_t i = 0; i < fillerCount; ++i) {
      body.push_back(static_cast<std::uint8_t>(filler.Next() & 0xFF));
    }
    body.insert(body.end(), digest.begin(), digest.end());
    if (payloadSize > 0) {
      body.insert(body.end(), payload, payload + payloadSize);
    }

    if (cipher != nullptr) {
      // Leaves out the field itself and the padding: 4 filler, 16 digest and 100 payload bytes
      // store 120, and the 124-byte body is padded to 128.
      const auto length = static_cast<std::uint32_t>(counted);
      // Split by shifts, so the order is little-endian on any host.
      const std::uint8_t field[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                     static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
      std::memcpy(body.data(), field, sizeof field);
      const std::int32_t block = cipher->GetBlockSize();
      if (block <= 0) {
        return false;
      }
      const std::size_t remainder = body.size() % static_cast<std::size_t>(block);
      if (remainder != 0) {
        body.resize(body.size() + static_cast<std::size_t>(block) - remainder, 0);
      }
      cipher->Encrypt(body.data(), body.data(), static_cast<std::int32_t>(body.size()), true);
    }
    return true;
  } catch (...) {
    body.clear();
    return false;
  }
}

// The offset and size are set only on success. The data may already be decrypted when a later
// check fails, so a caller cannot retry on the same bytes.
bool OpenInPlace(std::uint8_t* data, std::size_t size, std::int32_t fillerCount, Hash::IHash* hash, CEnDecrypt* cipher,
                 std::size_t& payloadOffset, std::size_t& payloadSize) noexcept {
  try {
    if (fillerCount < 0 || size > kMaxLength) {
      return false;
    }
    std::size_t at = 0;
    std::size_t window = size;
    if (cipher != nullptr) {
      const std::int32_t block = cipher->GetBlockSize();
      if (block <= 0 || size % static_cast<std::size_t>(block) != 0) {
        return false;
      }
      cipher->Decrypt(data, data, static_cast<std::int32_t>(size), true);
      if (size < 4) {
        return false;
      }
      // Signed and sign-extended: a length with its top bit set can never fit.
      const std::int32_t signedLength = static_cast<std::int32_t>(
          static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
          (static_cast<std::uint32_t>(data[2]) << 16) | (static_cast<std::uint32_t>(data[3]) << 24));
      // Stored bytes 00 00 00 80 become 0xFFFFFFFF80000000, far above any size that reaches this
      // point.
      const auto length = static_cast<std::uint64_t>(static_cast<std::int64_t>(signedLength));
      if (length > size - 4) {
        return false;
      }
      at = 4;
      window = static_cast<std::size_t>(length);
    }
    const auto filler = static_cast<std::size_t>(fillerCount);
    // Tested before subtracting, as the unsigned window would wrap round to a huge value.
    if (window < filler) {
      return false;
    }
    at += filler;
    window -= filler;
    if (hash != nullptr) {
      const std::size_t digestSize = hash->GetDigestSize();
      if (window < digestSize) {
        return false;
      }
      Secure::STL::ByteVector computed;
      // The digest covers only the payload behind it, as in sealing. The size comparison must
      // precede memcmp, which reads digestSize bytes from both buffers.
      if (!Digest(*hash, data + at + digestSize, window - digestSize, computed) || computed.size() != digestSize ||
          std::memcmp(computed.data(), data + at, digestSize) != 0) {
        return false;
      }
      at += digestSize;
      window -= digestSize;
    }
    // For 128 bytes with a stored length of 120, 4 filler bytes and a 16-byte digest, this gives
    // offset 24 and size 100.
    payloadOffset = at;
    payloadSize = window;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace IO::EncryptHash::Detail
