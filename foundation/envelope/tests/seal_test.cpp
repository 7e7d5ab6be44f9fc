// The system's one envelope configuration against the envelopes that make_envelope_vectors.py
// built from the layout with hashlib and openssl.
#include <gtest/gtest.h>

#include <string>

#include "foundation/envelope/filler.h"
#include "foundation/envelope/seal.h"
#include "foundation/envelope/tests/sealed_cases.h"

namespace {

using EnvelopeTest::SealedCase;
using EnvelopeTest::kSealed;
using Bytes = Secure::STL::ByteVector;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Seal, GivesTheIndependentlyBuiltBytesWithAndWithoutHeader) {
  const IO::EncryptHash::CFixedSealClock clock(ENVELOPE_SECONDS);
  const Bytes key = ToBytes(ENVELOPE_KEY);
  bool sawHeader = false;
  for (const SealedCase& c : kSealed) {
    SCOPED_TRACE(c.name);
    sawHeader = sawHeader || !c.header.empty();
    EXPECT_EQ(ToText(IO::EncryptHash::Seal(key, ToBytes(c.payload), c.header)), c.envelope);
    const Bytes sealed = ToBytes(c.envelope);
    EXPECT_EQ(ToText(IO::EncryptHash::Open(key, sealed.data(), sealed.size(), c.header)), c.payload);
  }
  EXPECT_TRUE(sawHeader);
}

TEST(Seal, KeysOfAnotherSizeAndEnvelopesThatDoNotOpenAreTheEnvelopesErrors) {
  const Bytes key = ToBytes(ENVELOPE_KEY);
  const Bytes payload = {1, 2, 3};
  for (std::size_t size : {std::size_t{0}, std::size_t{15}, std::size_t{17}, std::size_t{32}}) {
    const Bytes other(size, 7);
    EXPECT_THROW(IO::EncryptHash::Seal(other, payload), IO::EncryptHash::CSealError) << size;
    const Bytes sealed = IO::EncryptHash::Seal(key, payload);
    EXPECT_THROW(IO::EncryptHash::Open(other, sealed.data(), sealed.size()), IO::EncryptHash::COpenError) << size;
  }
  const Bytes sealed = IO::EncryptHash::Seal(key, payload, "VOTR5   ");
  Bytes wrongKey = key;
  wrongKey[0] ^= 1;
  EXPECT_THROW(IO::EncryptHash::Open(wrongKey, sealed.data(), sealed.size(), "VOTR5   "), IO::EncryptHash::COpenError);
  EXPECT_THROW(IO::EncryptHash::Open(key, sealed.data(), sealed.size(), "VOTR6   "), IO::EncryptHash::COpenError);
  EXPECT_THROW(IO::EncryptHash::Open(key, sealed.data(), sealed.size()), IO::EncryptHash::COpenError);
  EXPECT_EQ(IO::EncryptHash::Open(key, sealed.data(), sealed.size(), "VOTR5   "), payload);
}

}  // namespace
