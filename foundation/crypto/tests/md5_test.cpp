/*
 * Checks MD5 through three entries: the CMd5 class, the Hash::CHash object and the one-call
 * Hash::ComputeHash. Expected digests come from two included tables, one of text messages and one
 * of update sizes over a generated byte pattern, and are compared as hex strings. The remaining
 * tests fix the behaviour around the digest: restarting, output room, output resizing and the
 * values thrown on failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/crypto/hash.h"
#include "foundation/crypto/md5.h"
#include "foundation/crypto/tests/hex.h"
#include "foundation/secure/wiping_containers.h"

namespace {

using CryptoTest::ToHex;

struct MessageVector {
  const char* message;
  const char* digest;
};
const MessageVector kRfc1321[] = {
#include "foundation/crypto/tests/data/md5_rfc1321_vectors.inc"
};

struct UpdateVector {
  const char* sizes;  // the lengths of consecutive updates over one pattern stream
  const char* digest;
};
const UpdateVector kUpdateRule[] = {
#include "foundation/crypto/tests/data/md5_update_rule_vectors.inc"
};

// The message bytes of the update-rule table, as make_vectors.py makes them.
std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Gives 3, 10, 17 and so on, wrapping from 255 at index 36 to 6 at index 37; the table's
    // digests hold only for exactly these bytes.
    bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) % 256);
  }
  return bytes;
}

// Call it after Final. A refused digest is recorded as a failure but does not stop the test, so
// the buffer starts zeroed to keep the returned text defined.
std::string DigestOf(Hash::IHash& hash) {
  std::uint8_t digest[16] = {};
  const std::uint32_t size = 16;
  EXPECT_TRUE(hash.GetDigest(digest, &size));
  return ToHex(digest, 16);
}

const int kMd5 = Hash::HASH_TYPE_MD5;

TEST(Md5, Rfc1321SuiteInOneUpdate) {
  for (const auto& v : kRfc1321) {
    SCOPED_TRACE(v.message);
    const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(v.message));
    Hash::CHash hash(&kMd5);
    hash.Init();
    hash.Update(v.message, &length);
    hash.Final();
    EXPECT_EQ(v.digest, DigestOf(hash));

    std::vector<std::uint8_t> out;
    EXPECT_TRUE(Hash::ComputeHash(&kMd5, v.message, &length, out));
    EXPECT_EQ(v.digest, ToHex(out));
  }
}

TEST(Md5, UpdatesTakeTheirLengthModulo65536) {
  for (const auto& v : kUpdateRule) {
    SCOPED_TRACE(v.sizes);
    std::vector<std::uint32_t> sizes;
    std::istringstream in(v.sizes);
    // Extraction fails at the end of the text, which ends the loop; "16 5" would give two updates.
    for (std::uint32_t n; in >> n;) {
      sizes.push_back(n);
    }
    std::size_t total = 0;
    for (auto n : sizes) {
      total += n;
    }
    const auto bytes = Pattern(total);
    CMd5 md5;
    std::size_t offset = 0;
    for (auto n : sizes) {
      md5.Update(bytes.data() + offset, n);
      // Advances by the full size passed, however many bytes the update took in, so each update
      // starts at a fixed place in the pattern.
      offset += n;
    }
    md5.Final();
    std::uint8_t digest[16];
    // An assertion rather than an expectation, because the digest array is uninitialised until
    // this call succeeds.
    ASSERT_TRUE(md5.GetDigest(digest, 16));
    EXPECT_EQ(v.digest, ToHex(digest, 16));
  }
}

TEST(Md5, InitStartsAgain) {
  CMd5 md5;
  md5.Update("garbage", 7);
  // Must discard the seven bytes already taken in, so that the result is the digest of "abc"
  // alone.
  md5.Init();
  md5.Update("abc", 3);
  md5.Final();
  std::uint8_t digest[16];
  ASSERT_TRUE(md5.GetDigest(digest, 16));
  EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", ToHex(digest, 16));
}

TEST(Md5, GetDigestNeedsRoomForSixteenBytes) {
  const std::uint32_t three = 3;
  Hash::CHash hash(&kMd5);
  hash.Update("abc", &three);
  hash.Final();

  std::uint8_t buffer[20];
  // The 0xcc fill shows any write: a refused call must leave all 20 bytes alone, and a successful
  // one must stop after the first 16.
  std::memset(buffer, 0xcc, sizeof buffer);
  const std::uint32_t fifteen = 15;
  EXPECT_FALSE(hash.GetDigest(buffer, &fifteen));
  EXPECT_EQ(15u, fifteen);
  for (auto b : buffer) {
    ASSERT_EQ(0xcc, b);
  }
  for (std::uint32_t room : {16u, 20u}) {
    std::memset(buffer, 0xcc, sizeof buffer);
    EXPECT_TRUE(hash.GetDigest(buffer, &room));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", ToHex(buffer, 16));
    EXPECT_EQ(0xcc, buffer[16]);
  }
  EXPECT_EQ(16u, hash.GetDigestSize());

  CMd5 md5;
  EXPECT_FALSE(md5.GetDigest(buffer, 15));
}

TEST(Md5, UnknownHashTypeThrowsZero) {
  for (int type : {0, 2, -1}) {
    SCOPED_TRACE(type);
    try {
      Hash::CHash hash(&type);
      // Reached only if the constructor accepted the type, which is a failure here.
      ADD_FAILURE() << "constructed";
    } catch (Hash::_Exception e) {
      EXPECT_EQ(0, static_cast<int>(e));
    }
    std::vector<std::uint8_t> out;
    const std::uint32_t one = 1;
    EXPECT_THROW(Hash::ComputeHash(&type, "a", &one, out), Hash::_Exception);
  }
}

TEST(Md5, ComputeHashResizesTheOutput) {
  const UpdateVector* sixteen = nullptr;
  for (const auto& v : kUpdateRule) {
    // Compares text, not pointers, to find the row made of a single 16-byte update.
    if (std::string(v.sizes) == "16") {
      sixteen = &v;
    }
  }
  ASSERT_NE(nullptr, sixteen);
  const auto bytes = Pattern(16);
  const std::uint32_t length = 16;
  // Starts with three 0xff bytes, so output that was appended to or left at its old size would not
  // match the 32 expected digits.
  Secure::STL::ByteVector out(3, 0xff);
  ASSERT_TRUE(Hash::ComputeHash(&kMd5, bytes.data(), &length, out));
  EXPECT_EQ(sixteen->digest, ToHex(out));
}

TEST(Md5, UpdateFailuresBecomeUpdateErrors) {
  Hash::CHash hash(&kMd5);
  const std::uint32_t five = 5;
  try {
    hash.Update(nullptr, &five);
    ADD_FAILURE() << "no exception";
  } catch (Hash::_Exception e) {
    EXPECT_EQ(2, static_cast<int>(e));
  }
}

}  // namespace
