// What both envelope fuzzers share: the fixed key, the cipher and digest set up as every caller
// of the envelope sets them up, and an opener of either instantiation.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"

namespace FuzzEnvelope {

inline constexpr std::uint8_t kKey[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                                          0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

struct Crypto {
  Crypto() {
    CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
    cipher.Initialize(kKey, 16, 16);
  }
  CEnDecrypt cipher;
  int type = Hash::HASH_TYPE_MD5;
  Hash::CHash hash{&type};
};

template <class Opener>
void Configure(Opener& opener, Crypto& crypto, const std::string& header) {
  opener.m_header = header;
  opener.m_fillerCount = 4;
  opener.m_hash = &crypto.hash;
  opener.m_cipher = &crypto.cipher;
}

// Opens through the streams. Answers whether it opened; `payload` gets what was written.
template <class C>
bool OpenStream(Crypto& crypto, const std::string& header, const std::uint8_t* data, std::size_t size, std::string& payload) {
  IO::EncryptHash::CDeserializerT<C> opener;
  Configure(opener, crypto, header);
  opener.Input().Reset(new IO::CStreamReaderMemoryImpl(data, size));
  std::string out;
  opener.Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::string>(&out));
  try {
    opener.Deserialize();
  } catch (typename IO::EncryptHash::CDeserializerT<C>::_EXCEPTION) {
    if (!out.empty()) std::abort();  // a failed opening wrote something
    return false;
  }
  payload = out;
  return true;
}

// Opens in place. Answers whether it opened; `payload` gets the reader's window.
template <class C>
bool OpenInPlace(Crypto& crypto, const std::string& header, const std::uint8_t* data, std::size_t size, std::string& payload) {
  IO::EncryptHash::CDeserializerT<C> opener;
  Configure(opener, crypto, header);
  C buffer(data, data + size);
  IO::CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
  try {
    opener.UnsealInPlace(reader, buffer);
  } catch (typename IO::EncryptHash::CDeserializerT<C>::_EXCEPTION) {
    return false;
  }
  payload.assign(reinterpret_cast<const char*>(reader.Current()), reader.Remaining());
  return true;
}

}  // namespace FuzzEnvelope
