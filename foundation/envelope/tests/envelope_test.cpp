#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"
#include "foundation/envelope/filler.h"
#include "foundation/envelope/tests/sealed_cases.h"
#include "foundation/io/file_reader_writer.h"

namespace {

using EnvelopeTest::kSealed;
using EnvelopeTest::SealedCase;
using IO::EncryptHash::CDeserializerT;
using IO::EncryptHash::CFixedSealClock;
using IO::EncryptHash::CSerializerT;
using Plain = std::vector<unsigned char>;
using Wiping = Secure::STL::ByteVector;

template <class C>
C Bytes(const std::string& s) {
  return C(s.begin(), s.end());
}

template <class C>
std::string Text(const C& c) {
  return std::string(c.begin(), c.end());
}

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 1) & 0xFF);
  return s;
}

// Records every write, to show that a failed envelope wrote nothing.
class CRecordingWriter : public Object::CObjectWindowsImpl<IO::IStreamWriter> {
 public:
  std::uint32_t Write(const void* bytes, std::uint32_t length) override {
    ++writes;
    data.append(static_cast<const char*>(bytes), length);
    return length;
  }
  int writes = 0;
  std::string data;
};

class CThrowingReader : public Object::CObjectWindowsImpl<IO::IStreamReader> {
 public:
  std::uint32_t Read(void*, std::uint32_t) override { throw 77; }
};

class CThrowingWriter : public Object::CObjectWindowsImpl<IO::IStreamWriter> {
 public:
  std::uint32_t Write(const void*, std::uint32_t) override { throw 78; }
};

// The key, cipher and digest every caller of the envelope sets up.
struct Crypto {
  Crypto() {
    CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
    const std::string key = ENVELOPE_KEY;
    cipher.Initialize(reinterpret_cast<const std::uint8_t*>(key.data()), 16, 16);
  }
  CEnDecrypt cipher;
  int type = Hash::HASH_TYPE_MD5;
  Hash::CHash hash{&type};
};

template <class C>
class Envelope : public ::testing::Test {
 protected:
  using Sealer = CSerializerT<C>;
  using Opener = CDeserializerT<C>;
  using SealError = typename Sealer::_EXCEPTION;
  using OpenError = typename Opener::_EXCEPTION;

  // Seals under the fixed clock unless told otherwise.
  std::string Seal(const std::string& payload, const std::string& header = "", bool useCipher = true, bool useHash = true,
                   std::int32_t filler = 4) {
    const C bytes = Bytes<C>(payload);
    Sealer sealer;
    sealer.m_header = header;
    sealer.m_fillerCount = filler;
    sealer.m_hash = useHash ? &m_crypto.hash : nullptr;
    sealer.m_cipher = useCipher ? &m_crypto.cipher : nullptr;
    sealer.m_payload = &bytes;
    auto* out = sealer.Output().template Create<CRecordingWriter>();
    sealer.Serialize();
    return out->data;
  }

  // Opens through the streams; `writes` tells how often the output was written to.
  std::string Open(const std::string& envelope, const std::string& header, int* writes = nullptr) {
    Opener opener;
    Configure(opener, header);
    opener.Input().Reset(new IO::CStreamReaderMemoryImpl(envelope.data(), envelope.size()));
    auto* out = opener.Output().template Create<CRecordingWriter>();
    try {
      opener.Deserialize();
    } catch (...) {
      if (writes != nullptr) *writes = out->writes;
      throw;
    }
    if (writes != nullptr) *writes = out->writes;
    return out->data;
  }

  void Configure(Opener& opener, const std::string& header) {
    opener.m_header = header;
    opener.m_fillerCount = 4;
    opener.m_hash = &m_crypto.hash;
    opener.m_cipher = &m_crypto.cipher;
  }

  Crypto m_crypto;
  CFixedSealClock m_clock{ENVELOPE_SECONDS};
};

using Containers = ::testing::Types<Plain, Wiping>;
TYPED_TEST_SUITE(Envelope, Containers);

TYPED_TEST(Envelope, SealsTheIndependentlyBuiltBytesAndOpensThem) {
  for (const SealedCase& c : kSealed) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(this->Seal(c.payload, c.header), c.envelope);
    EXPECT_EQ(this->Open(c.envelope, c.header), c.payload);
  }
}

TYPED_TEST(Envelope, SizesFollowThePayload) {
  EXPECT_EQ(this->Seal("").size(), 32u);
  EXPECT_EQ(this->Seal(Pattern(8)).size(), 32u);
  EXPECT_EQ(this->Seal(Pattern(12)).size(), 48u);
  EXPECT_EQ(this->Seal(Pattern(9)).size(), 48u);
  EXPECT_EQ(this->Seal(Pattern(8), "VOTR5   ").size(), 40u);
}

struct LargeCase {
  const char* name;
  std::size_t payload;
  std::size_t size;
  std::string head;
  std::string tail;
};
const LargeCase kLarge[] = {LARGE_CASES};

// The digest covers the first (size mod 65536) bytes: 65536 carries the digest of nothing.
TYPED_TEST(Envelope, LargePayloadsCarryTheSixteenBitDigest) {
  for (const LargeCase& c : kLarge) {
    SCOPED_TRACE(c.name);
    const std::string payload = Pattern(c.payload);
    const std::string sealed = this->Seal(payload);
    ASSERT_EQ(sealed.size(), c.size);
    EXPECT_EQ(sealed.substr(0, 48), c.head);
    EXPECT_EQ(sealed.substr(sealed.size() - 32), c.tail);
    EXPECT_EQ(this->Open(sealed, ""), payload);
  }
}

TYPED_TEST(Envelope, OnlyTheDigestedPartOfALargePayloadIsTamperEvident) {
  const std::string payload = Pattern(70000);
  const std::string sealed = this->Seal(payload);
  const std::size_t payloadAt = 4 + 4 + 16;
  for (const std::size_t offset : {std::size_t{0}, std::size_t{4463}, std::size_t{4464}, std::size_t{69999}}) {
    std::string tampered = sealed;
    auto* bytes = reinterpret_cast<std::uint8_t*>(tampered.data());
    const auto size = static_cast<std::int32_t>(tampered.size());
    this->m_crypto.cipher.Decrypt(bytes, bytes, size, true);
    bytes[payloadAt + offset] ^= 0x80;
    this->m_crypto.cipher.Encrypt(bytes, bytes, size, true);
    if (offset < 4464) {
      EXPECT_THROW(this->Open(tampered, ""), typename TestFixture::OpenError) << offset;
    } else {
      std::string expected = payload;
      expected[offset] = static_cast<char>(expected[offset] ^ 0x80);
      EXPECT_EQ(this->Open(tampered, ""), expected) << offset;
    }
  }
}

struct OpeningCase {
  const char* name;
  std::string header;
  std::string envelope;
  bool opens;
  std::string payload;
};
const OpeningCase kOpening[] = {OPENING_CASES};

TYPED_TEST(Envelope, OpeningChecksHeaderLengthFillerAndDigestAndWritesNothingOnFailure) {
  for (const OpeningCase& c : kOpening) {
    SCOPED_TRACE(c.name);
    int writes = -1;
    if (c.opens) {
      EXPECT_EQ(this->Open(c.envelope, c.header, &writes), c.payload);
      EXPECT_EQ(writes, 1);
    } else {
      EXPECT_THROW(this->Open(c.envelope, c.header, &writes), typename TestFixture::OpenError);
      EXPECT_EQ(writes, 0);
    }
  }
}

TYPED_TEST(Envelope, UnsealInPlaceLeavesTheReaderOnThePayload) {
  for (const OpeningCase& c : kOpening) {
    SCOPED_TRACE(c.name);
    TypeParam buffer = Bytes<TypeParam>("ab" + c.envelope);
    IO::CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
    unsigned char skip[2];
    ASSERT_EQ(reader.Read(skip, 2), 2u);
    typename TestFixture::Opener opener;
    this->Configure(opener, c.header);
    if (c.opens) {
      opener.UnsealInPlace(reader, buffer);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.Current()), reader.Remaining()), c.payload);
    } else {
      EXPECT_THROW(opener.UnsealInPlace(reader, buffer), typename TestFixture::OpenError);
      EXPECT_EQ(reader.Remaining(), c.envelope.size());
    }
  }
}

TYPED_TEST(Envelope, UnsealInPlaceRefusesAReaderOverAnotherBuffer) {
  const std::string sealed = this->Seal("payload");
  TypeParam buffer = Bytes<TypeParam>(sealed);
  IO::CStreamReaderMemoryImpl reader(sealed.data(), sealed.size());
  typename TestFixture::Opener opener;
  this->Configure(opener, "");
  EXPECT_THROW(opener.UnsealInPlace(reader, buffer), typename TestFixture::OpenError);
}

TYPED_TEST(Envelope, CheckHeaderMovesPastAMatchingHeaderOnly) {
  typename TestFixture::Opener opener;
  opener.m_header = "VOTR5   ";
  const std::string good = "VOTR5   rest";
  IO::CStreamReaderMemoryImpl reader(good.data(), good.size());
  opener.CheckHeader(reader);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.Current()), reader.Remaining()), "rest");
  for (const std::string& bad : {std::string("VOTR5  "), std::string("VOTR6   rest")}) {
    IO::CStreamReaderMemoryImpl r(bad.data(), bad.size());
    EXPECT_THROW(opener.CheckHeader(r), typename TestFixture::OpenError) << bad;
  }
}

TYPED_TEST(Envelope, ReadHeaderNeedsAnInputAndLeavesItAfterTheHeader) {
  typename TestFixture::Opener opener;
  opener.m_header = "VOTR5   ";
  EXPECT_THROW(opener.ReadHeader(), typename TestFixture::OpenError);
  const std::string data = "VOTR5   xyz";
  auto* input = opener.Input().template Create<IO::CStreamReaderMemoryImpl>(data.data(), data.size());
  opener.ReadHeader();
  EXPECT_EQ(input->Remaining(), 3u);
  const std::string other = "VOTR4   xyz";
  input->Reset(other.data(), other.size());
  EXPECT_THROW(opener.ReadHeader(), typename TestFixture::OpenError);
}

TYPED_TEST(Envelope, AWrongKeyFailsAndWritesNothing) {
  const std::string sealed = this->Seal(Pattern(100));
  const std::uint8_t otherKey[16] = {1};
  this->m_crypto.cipher.Initialize(otherKey, 16, 16);
  int writes = -1;
  EXPECT_THROW(this->Open(sealed, "", &writes), typename TestFixture::OpenError);
  EXPECT_EQ(writes, 0);
}

TYPED_TEST(Envelope, WithoutCipherHashOrFillerTheFormatShrinks) {
  EXPECT_EQ(this->Seal(CLEAR_PAYLOAD, "", false), CLEAR_ENVELOPE);
  EXPECT_EQ(this->Seal("abc", "H", false, false, 0), "Habc");
  EXPECT_EQ(this->Seal("abc", "", false, false, 4).substr(4), "abc");
}

TYPED_TEST(Envelope, TheSameSecondGivesTheSameBytesAndTheNextSecondOthers) {
  const std::string first = this->Seal("same payload");
  EXPECT_EQ(this->Seal("same payload"), first);
  this->m_clock.Set(ENVELOPE_SECONDS + 1);
  EXPECT_NE(this->Seal("same payload"), first);
}

TYPED_TEST(Envelope, MissingPartsAreTheEnvelopesOwnError) {
  typename TestFixture::Sealer sealer;
  EXPECT_THROW(sealer.Serialize(), typename TestFixture::SealError);  // no payload, no output
  const TypeParam payload = Bytes<TypeParam>("x");
  sealer.m_payload = &payload;
  EXPECT_THROW(sealer.Serialize(), typename TestFixture::SealError);  // no output
  typename TestFixture::Opener opener;
  EXPECT_THROW(opener.Deserialize(), typename TestFixture::OpenError);
  opener.Input().Reset(new IO::CStreamReaderMemoryImpl);
  EXPECT_THROW(opener.Deserialize(), typename TestFixture::OpenError);  // no output
  try {
    sealer.m_fillerCount = -1;
    sealer.Output().template Create<CRecordingWriter>();
    sealer.Serialize();
    FAIL() << "a negative filler count was sealed";
  } catch (typename TestFixture::SealError e) {
    EXPECT_EQ(e, 1);
  }
}

TYPED_TEST(Envelope, ACipherThatFailsIsTheEnvelopesErrorAndNothingIsWritten) {
  CEnDecrypt unkeyed;  // no parts at all
  const TypeParam payload = Bytes<TypeParam>("secret");
  typename TestFixture::Sealer sealer;
  sealer.m_header = "VOTR5   ";
  sealer.m_fillerCount = 4;
  sealer.m_hash = &this->m_crypto.hash;
  sealer.m_cipher = &unkeyed;
  sealer.m_payload = &payload;
  auto* out = sealer.Output().template Create<CRecordingWriter>();
  EXPECT_THROW(sealer.Serialize(), typename TestFixture::SealError);
  EXPECT_EQ(out->writes, 0);  // not even the header
}

TYPED_TEST(Envelope, StreamExceptionsPassThroughUnchanged) {
  typename TestFixture::Opener opener;
  this->Configure(opener, "VOTR5   ");
  opener.Input().Reset(new CThrowingReader);
  opener.Output().Reset(new CRecordingWriter);
  EXPECT_THROW(opener.Deserialize(), int);  // from the header read
  opener.m_header.clear();
  EXPECT_THROW(opener.Deserialize(), int);  // from the body read

  // A file that is not open fails its read with the file's own exception.
  opener.Input().Reset(new IO::File::CReaderWriterMFCFileImpl);
  EXPECT_THROW(opener.Deserialize(), IO::File::CFileException);

  const TypeParam payload = Bytes<TypeParam>("x");
  typename TestFixture::Sealer sealer;
  sealer.m_payload = &payload;
  sealer.Output().Reset(new CThrowingWriter);
  EXPECT_THROW(sealer.Serialize(), int);
}

// Each template and instantiation has its own error type, so a handler for one never catches
// another's.
static_assert(!std::is_same_v<CSerializerT<Plain>::_EXCEPTION, CSerializerT<Wiping>::_EXCEPTION>);
static_assert(!std::is_same_v<CDeserializerT<Plain>::_EXCEPTION, CDeserializerT<Wiping>::_EXCEPTION>);
static_assert(!std::is_same_v<CSerializerT<Plain>::_EXCEPTION, CDeserializerT<Plain>::_EXCEPTION>);
static_assert(!std::is_same_v<CSerializerT<Wiping>::_EXCEPTION, CDeserializerT<Wiping>::_EXCEPTION>);

TEST(EnvelopeErrors, AnotherInstantiationsHandlerDoesNotCatch) {
  bool wrongHandler = false;
  bool ownHandler = false;
  try {
    try {
      CDeserializerT<Plain> opener;
      opener.Deserialize();
    } catch (CDeserializerT<Wiping>::_EXCEPTION) {
      wrongHandler = true;
    }
  } catch (CDeserializerT<Plain>::_EXCEPTION e) {
    ownHandler = e == CDeserializerT<Plain>::INVALID_ENVELOPE;
  }
  EXPECT_FALSE(wrongHandler);
  EXPECT_TRUE(ownHandler);
}

TEST(FillerGenerator, FollowsTheRunTimeSequenceForTheSeed) {
  const std::vector<std::uint32_t> expected = FILLER_SEQUENCE;
  IO::EncryptHash::CFillerGenerator generator(ENVELOPE_SECONDS);
  for (const std::uint32_t value : expected) EXPECT_EQ(generator.Next(), value);
  const std::vector<std::uint32_t> next = FILLER_SEQUENCE_NEXT_SECOND;
  IO::EncryptHash::CFillerGenerator later(ENVELOPE_SECONDS + 1);
  for (const std::uint32_t value : next) EXPECT_EQ(later.Next(), value);
}

TEST(SealClock, AFixedClockHoldsOnItsThreadOnlyWhileItLives) {
  const std::uint32_t before = IO::EncryptHash::SealClockSeconds();
  {
    CFixedSealClock fixed(12345);
    EXPECT_EQ(IO::EncryptHash::SealClockSeconds(), 12345u);
  }
  EXPECT_GE(IO::EncryptHash::SealClockSeconds(), before);
  EXPECT_NE(IO::EncryptHash::SealClockSeconds(), 12345u);
}

TEST(CreateSecureDeserializer, ReplacesWhatTheHolderHeldAndOpensEnvelopes) {
  Crypto crypto;
  Object::CObject<IO::EncryptHash::CSecureDeserializer> holder;
  auto* first = IO::EncryptHash::CreateSecureDeserializer(holder);
  ASSERT_EQ(holder.Get(), first);
  auto* second = IO::EncryptHash::CreateSecureDeserializer(holder);
  ASSERT_EQ(holder.Get(), second);
  EXPECT_TRUE(second->m_header.empty());
  EXPECT_EQ(second->m_fillerCount, 0);
  EXPECT_EQ(second->m_hash, nullptr);
  EXPECT_EQ(second->m_cipher, nullptr);

  const SealedCase& c = kSealed[2];
  second->m_fillerCount = 4;
  second->m_hash = &crypto.hash;
  second->m_cipher = &crypto.cipher;
  second->Input().Reset(new IO::CStreamReaderMemoryImpl(c.envelope.data(), c.envelope.size()));
  Wiping payload;
  second->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Wiping>(&payload));
  second->Deserialize();
  EXPECT_EQ(Text(payload), c.payload);
}

}  // namespace
