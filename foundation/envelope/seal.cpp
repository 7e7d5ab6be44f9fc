/*
 * Seals and opens one envelope per call, from a raw key and a block of bytes. Each call builds its
 * own cipher and hash, so calls share no keyed state. Sealing runs the stream serializer into a
 * buffer, while opening works in place on a private copy.
 */
#include "foundation/envelope/seal.h"

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"

namespace IO::EncryptHash {

namespace {

// The cipher and digest of one envelope, keyed for it, and the set-up of the envelope object.
struct CSealTools {
  // False for a key of another size.
  bool Prepare(const Secure::STL::ByteVector& key) {
    // Checked first, because Initialize is told a fixed key size and not the vector's own.
    if (key.size() != kSealKeySize) return false;
    CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
    cipher.Initialize(key.data(), static_cast<std::int32_t>(kSealKeySize), 16);
    return true;
  }
  template <class Envelope>
  void Configure(Envelope& envelope, std::string_view header) {
    envelope.m_header.assign(header.data(), header.size());
    // The filler count is not stored in the envelope, so both directions must take it from here.
    envelope.m_fillerCount = kSealFillerCount;
    envelope.m_hash = &hash;
    envelope.m_cipher = &cipher;
  }
  // Static, so the address handed to the hash stays valid for the object's whole life.
  static constexpr int kMd5 = Hash::HASH_TYPE_MD5;
  Hash::CHash hash{&kMd5};
  CEnDecrypt cipher;
};

}  // namespace

Secure::STL::ByteVector Seal(const Secure::STL::ByteVector& key, const std::uint8_t* payload, std::size_t size,
                             std::string_view header) {
  using Sealer = CSerializerT<Secure::STL::ByteVector>;
  CSealTools tools;
  if (!tools.Prepare(key)) {
    throw Sealer::INVALID_ENVELOPE;
  }
  const Secure::STL::ByteVector plain(payload, payload + size);
  // Declared before the sealer, whose writer points at it, so it is destroyed later.
  Secure::STL::ByteVector sealed;
  Object::CObject<Sealer> sealer(new Sealer());
  tools.Configure(*sealer, header);
  sealer->m_payload = &plain;
  sealer->Output().Reset(new CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>(&sealed));
  sealer->Serialize();
  return sealed;
}

Secure::STL::ByteVector Open(const Secure::STL::ByteVector& key, const std::uint8_t* sealed, std::size_t size,
                             std::string_view header) {
  using Opener = CDeserializerT<Secure::STL::ByteVector>;
  CSealTools tools;
  if (!tools.Prepare(key)) {
    throw Opener::INVALID_ENVELOPE;
  }
  // Decryption overwrites its input, and the caller's bytes are const.
  Secure::STL::ByteVector buffer(sealed, sealed + size);
  Object::CObject<Opener> opener(new Opener());
  tools.Configure(*opener, header);
  CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
  opener->UnsealInPlace(reader, buffer);
  // UnsealInPlace has left the reader's window on the payload, so this copies out just that part.
  return Secure::STL::ByteVector(reader.Current(), reader.Current() + reader.Remaining());
}

}  // namespace IO::EncryptHash
