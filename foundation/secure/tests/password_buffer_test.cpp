/*
 * Checks the encrypted password buffer from outside, through Set, Get and IsEqual, and from
 * inside, by reading and damaging its ciphertext. A fixed key source makes the ciphertext
 * reproducible where exact bytes matter, while the tests of sizes, copies and separate keys use
 * the default random one. Inspected opens up the protected members, and Read returns what Get
 * gives for a buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/crypto/tests/hex.h"
#include "foundation/secure/password_buffer.h"

namespace {

using CryptoTest::FromHex;
using CryptoTest::ToHex;
using Secure::CPasswordBuffer;
using Secure::STL::WString;

struct SealVector {
  const char* name;
  const char* utf16le;
  const char* cipher;
};
const SealVector kVectors[] = {
#include "foundation/secure/tests/data/password_buffer_vectors.inc"
};
const char kTestKey[] = "8899aabbccddeeff0011223344556677";

// n has to be the key's 16 bytes, the length MakeCipher asks for.
void TestKey(void* p, std::size_t n) {
  const auto key = FromHex(kTestKey);
  ASSERT_EQ(key.size(), n);
  std::memcpy(p, key.data(), n);
}

void FailingSource(void*, std::size_t) { throw std::runtime_error("no entropy"); }

// Shows a buffer's ciphertext, which the class keeps to itself.
class Inspected : public CPasswordBuffer {
 public:
  using CPasswordBuffer::CPasswordBuffer;
  const Secure::STL::ByteVector& CipherText() const { return m_cipherText; }
  Secure::STL::ByteVector& CipherText() { return m_cipherText; }
  const CEnDecrypt* Cipher() const { return m_cipher.get(); }
};

// Joins bytes in pairs, low byte first; a single byte left at the end is dropped.
std::u16string Utf16(const char* hex) {
  const auto bytes = FromHex(hex);
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return text;
}

std::u16string Read(const CPasswordBuffer& b) {
  // Starts with text in it, so a Get that did not clear its output would show.
  WString out(u"left over");
  b.Get(out);
  return std::u16string(out.view());
}

TEST(PasswordBuffer, CiphertextIsTheLayoutUnderAes128CbcFromTheZeroIV) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.name);
    Inspected b(&TestKey);
    const std::u16string text = Utf16(v.utf16le);
    b.Set(text);
    EXPECT_EQ(v.cipher, ToHex(b.CipherText()));
    EXPECT_EQ(text, Read(b));
    EXPECT_TRUE(b.IsEqual(text));
  }
}

TEST(PasswordBuffer, SizesFollowTheBlockRule) {
  struct Case {
    std::size_t units;
    std::size_t bytes;
  };
  // Each size is 4 + 2 * units rounded up to a multiple of 16: 6 units fill one block exactly, 7
  // need 18 bytes and so two blocks, and 1000 need 2004, giving 2016.
  for (const Case& c : {Case{0, 16}, Case{6, 16}, Case{7, 32}, Case{14, 32}, Case{1000, 2016}}) {
    SCOPED_TRACE(c.units);
    Inspected b;
    const std::u16string text(c.units, u'k');
    b.Set(text);
    EXPECT_EQ(c.bytes, b.CipherText().size());
    EXPECT_EQ(text, Read(b));
  }
}

TEST(PasswordBuffer, NeverSetReadsEmpty) {
  Inspected b;
  EXPECT_TRUE(b.CipherText().empty());
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(u"", Read(b));
  // Sealing the empty text gives 16 bytes, which cannot match a stored size of 0.
  EXPECT_FALSE(b.IsEqual(u""));

  // A stored empty password is a block of ciphertext, not an empty buffer.
  b.Set(u"");
  EXPECT_FALSE(b.IsEmpty());
  EXPECT_TRUE(b.IsEqual(u""));
  EXPECT_EQ(u"", Read(b));
}

TEST(PasswordBuffer, EachBufferHasItsOwnKey) {
  Inspected a;
  Inspected b;
  a.Set(u"hunter2");
  b.Set(u"hunter2");
  EXPECT_NE(ToHex(a.CipherText()), ToHex(b.CipherText()));
  EXPECT_TRUE(a.IsEqual(u"hunter2"));
  EXPECT_FALSE(a.IsEqual(u"hunter3"));
  // The shorter text seals to 16 bytes against 32 and fails on size; the one with a trailing space
  // also takes 32 and fails on the bytes.
  EXPECT_FALSE(a.IsEqual(u"hunter"));
  EXPECT_FALSE(a.IsEqual(u"hunter2 "));
}

TEST(PasswordBuffer, CopiesShareTheKey) {
  Inspected a;
  a.Set(u"shared");
  Inspected copy(a);
  EXPECT_EQ(a.Cipher(), copy.Cipher());
  EXPECT_EQ(u"shared", Read(copy));

  Inspected assigned;
  assigned.Set(u"before");
  assigned = a;
  EXPECT_EQ(a.Cipher(), assigned.Cipher());
  EXPECT_EQ(u"shared", Read(assigned));
  // Set replaces only this buffer's ciphertext; the shared cipher keeps its key, so a still
  // decrypts.
  assigned.Set(u"changed");
  EXPECT_EQ(u"shared", Read(a));
  EXPECT_TRUE(a.IsEqual(u"shared"));

  const Inspected& self = assigned;
  assigned = self;
  EXPECT_EQ(u"changed", Read(assigned));
}

TEST(PasswordBuffer, FailingRandomSourceThrowsInsteadOfAWeakKey) {
  EXPECT_THROW(CPasswordBuffer b(&FailingSource), std::runtime_error);
  EXPECT_THROW(CPasswordBuffer b(nullptr), std::runtime_error);
}

TEST(PasswordBuffer, DamagedCiphertextReadsEmpty) {
  // Layouts sealed under the test key with a count that does not fit, or that is odd.
  CEnDecrypt cipher;
  CreateEnDecrypt(2, 2, cipher);
  const auto key = FromHex(kTestKey);
  cipher.Initialize(key.data(), 16, 16);
  struct Case {
    const char* name;
    const char* plain;
  };
  const Case cases[] = {
      {"count beyond the block", "0d000000610062006300640065006600"},
      {"huge count", "ffffffff610062006300640065006600"},
      {"odd count", "03000000610062006300640065006600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The layouts are encrypted directly, since Seal writes only counts that fit. Of 16 bytes, 12
    // are left for text, which bounds the count.
    auto bytes = FromHex(c.plain);
    cipher.Encrypt(bytes.data(), bytes.data(), 16, true);
    Inspected b(&TestKey);
    b.Set(u"x");
    b.CipherText().assign(bytes.begin(), bytes.end());
    EXPECT_EQ(u"", Read(b));
  }
  Inspected truncated(&TestKey);
  truncated.Set(u"abcdefgh");
  // Fifteen bytes pass Open's minimum of four, so a later step has to reject them.
  truncated.CipherText().resize(15);
  EXPECT_EQ(u"", Read(truncated));
}

}  // namespace
