// The sealed envelope as the system uses it everywhere: an optional clear header, 4 filler bytes,
// the MD5 check of the payload and AES-128-CBC from a zero IV under a 16-byte key. Each data file,
// the machine record, each hand-over file and the protocol's two secret payloads are one such
// envelope; only the key and the header differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/envelope/envelope.h"
#include "foundation/secure/wiping_containers.h"

namespace IO::EncryptHash {

inline constexpr std::size_t kSealKeySize = 16;
inline constexpr std::int32_t kSealFillerCount = 4;

using CSealError = CSerializerT<Secure::STL::ByteVector>::_EXCEPTION;
using COpenError = CDeserializerT<Secure::STL::ByteVector>::_EXCEPTION;

// The envelope of `size` bytes at `payload`, behind `header`. Throws CSealError when the key is
// not 16 bytes or the envelope cannot be made.
Secure::STL::ByteVector Seal(const Secure::STL::ByteVector& key, const std::uint8_t* payload, std::size_t size,
                             std::string_view header = {});
inline Secure::STL::ByteVector Seal(const Secure::STL::ByteVector& key, const Secure::STL::ByteVector& payload,
                                    std::string_view header = {}) {
  return Seal(key, payload.data(), payload.size(), header);
}

// The payload of the `size` bytes at `sealed`, which begin with `header`. Throws COpenError when
// the key is not 16 bytes or the bytes are not one valid envelope under it.
Secure::STL::ByteVector Open(const Secure::STL::ByteVector& key, const std::uint8_t* sealed, std::size_t size,
                             std::string_view header = {});

}  // namespace IO::EncryptHash
