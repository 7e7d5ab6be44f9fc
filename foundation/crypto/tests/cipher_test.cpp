#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/tests/hex.h"

namespace {

using CryptoTest::FromHex;
using CryptoTest::ToHex;
using Bytes = std::vector<std::uint8_t>;

struct BlockVector {
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};
const BlockVector kBlockVectors[] = {
#include "foundation/crypto/tests/data/aes_block_vectors.inc"
};

struct CbcVector {
  const char* name;
  const char* key;
  const char* iv;
  const char* plain;
  const char* cipher;
};
const CbcVector kCbcVectors[] = {
#include "foundation/crypto/tests/data/aes_cbc_vectors.inc"
};

// A keyed AES-CBC front object as every caller of the system makes one.
std::unique_ptr<CEnDecrypt> MakeCipher(const Bytes& key) {
  auto c = std::make_unique<CEnDecrypt>();
  EXPECT_EQ(0, CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, c.get()));
  EXPECT_EQ(0, c->Initialize(key.data(), static_cast<std::int32_t>(key.size()), 16));
  return c;
}

const Bytes kKey16 = FromHex("000102030405060708090a0b0c0d0e0f");

template <class F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (_tagENDECRYPTERROR e) {
    return static_cast<int>(e);
  }
  return -1;
}

TEST(AesBlock, Fips197AppendixC) {
  for (const auto& v : kBlockVectors) {
    SCOPED_TRACE(v.name);
    const Bytes key = FromHex(v.key);
    const Bytes plain = FromHex(v.plain);
    CEnDecryptAESImp aes;
    ASSERT_EQ(0, aes.SetKey(key.data(), static_cast<std::int32_t>(key.size()), 16));
    std::uint8_t out[16];
    ASSERT_EQ(0, aes.EncryptBlock(plain.data(), out));
    EXPECT_EQ(v.cipher, ToHex(out, 16));
    std::uint8_t back[16];
    ASSERT_EQ(0, aes.DecryptBlock(out, back));
    EXPECT_EQ(v.plain, ToHex(back, 16));
  }
}

TEST(AesBlock, RefusesKeyLengthsBeforeBlockLengths) {
  struct Case {
    std::int32_t keyLength;
    std::int32_t blockLength;
    int error;
  };
  const Case cases[] = {
      {20, 16, 3}, {28, 16, 3}, {0, 16, 3}, {-16, 16, 3}, {33, 16, 3}, {16, 24, 4}, {32, 8, 4}, {20, 24, 3},
  };
  const std::uint8_t key[32] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.keyLength) + "/" + std::to_string(c.blockLength));
    CEnDecryptAESImp aes;
    EXPECT_EQ(c.error, ErrorOf([&] { aes.SetKey(key, c.keyLength, c.blockLength); }));
    EXPECT_EQ(16, aes.GetBlockSize());
  }
}

TEST(AesBlock, UnkeyedOrRefusedKeyBlocksThrow) {
  std::uint8_t block[16] = {};
  CEnDecryptAESImp fresh;
  EXPECT_EQ(256, ErrorOf([&] { fresh.EncryptBlock(block, block); }));
  EXPECT_EQ(257, ErrorOf([&] { fresh.DecryptBlock(block, block); }));

  // A key that was good, then replaced by a refused one, must not stay in use.
  CEnDecryptAESImp replaced;
  ASSERT_EQ(0, replaced.SetKey(kKey16.data(), 16, 16));
  EXPECT_EQ(3, ErrorOf([&] { replaced.SetKey(kKey16.data(), 20, 16); }));
  EXPECT_EQ(256, ErrorOf([&] { replaced.EncryptBlock(block, block); }));
  EXPECT_EQ(257, ErrorOf([&] { replaced.DecryptBlock(block, block); }));
}

TEST(AesCbc, Sp800_38aThroughSetIV) {
  for (const auto& v : kCbcVectors) {
    SCOPED_TRACE(v.name);
    const Bytes key = FromHex(v.key);
    const Bytes iv = FromHex(v.iv);
    const Bytes plain = FromHex(v.plain);
    auto c = MakeCipher(key);
    ASSERT_EQ(0, c->GetChainMode()->SetIV(c->GetCipher(), iv.data(), static_cast<std::int32_t>(iv.size())));

    Bytes out(plain.size());
    ASSERT_EQ(0, c->Encrypt(plain.data(), out.data(), static_cast<std::int32_t>(plain.size()), true));
    EXPECT_EQ(v.cipher, ToHex(out));

    Bytes inPlace = plain;
    ASSERT_EQ(0, c->Encrypt(inPlace.data(), inPlace.data(), static_cast<std::int32_t>(inPlace.size()), true));
    EXPECT_EQ(v.cipher, ToHex(inPlace));

    Bytes back(out.size());
    ASSERT_EQ(0, c->Decrypt(out.data(), back.data(), static_cast<std::int32_t>(out.size()), true));
    EXPECT_EQ(v.plain, ToHex(back));

    ASSERT_EQ(0, c->Decrypt(inPlace.data(), inPlace.data(), static_cast<std::int32_t>(inPlace.size()), true));
    EXPECT_EQ(v.plain, ToHex(inPlace));
  }
}

TEST(AesCbc, ChainCarriesOverUnlessReset) {
  const Bytes plain = FromHex("00112233445566778899aabbccddeeff102132435465768798a9bacbdcedfe0f");
  auto c = MakeCipher(kKey16);
  Bytes whole(32);
  ASSERT_EQ(0, c->Encrypt(plain.data(), whole.data(), 32, true));

  Bytes pieces(32);
  ASSERT_EQ(0, c->Encrypt(plain.data(), pieces.data(), 16, true));
  ASSERT_EQ(0, c->Encrypt(plain.data() + 16, pieces.data() + 16, 16, false));
  EXPECT_EQ(ToHex(whole), ToHex(pieces));

  Bytes restarted(32);
  ASSERT_EQ(0, c->Encrypt(plain.data(), restarted.data(), 16, true));
  ASSERT_EQ(0, c->Encrypt(plain.data() + 16, restarted.data() + 16, 16, true));
  EXPECT_NE(ToHex(whole), ToHex(restarted));

  // Decryption continues the same way.
  Bytes back(32);
  ASSERT_EQ(0, c->Decrypt(whole.data(), back.data(), 16, true));
  ASSERT_EQ(0, c->Decrypt(whole.data() + 16, back.data() + 16, 16, false));
  EXPECT_EQ(ToHex(plain), ToHex(back));
}

TEST(AesCbc, LengthChecks) {
  auto c = MakeCipher(kKey16);
  std::uint8_t buffer[48];
  std::memset(buffer, 0x5a, sizeof buffer);
  EXPECT_EQ(0, c->Encrypt(buffer, buffer, 0, true));
  EXPECT_EQ(0, c->Decrypt(buffer, buffer, 0, true));
  for (int i = 0; i < 48; ++i) {
    ASSERT_EQ(0x5a, buffer[i]);
  }

  // Negative lengths pass a plain multiple-of-16 test; they must not reach the chain.
  for (std::int32_t length : {17, 15, 1, -1, -16, -32, INT32_MIN}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(4, ErrorOf([&] { c->Encrypt(buffer, buffer, length, true); }));
    EXPECT_EQ(4, ErrorOf([&] { c->Decrypt(buffer, buffer, length, true); }));
  }
}

TEST(AesCbc, RefusedLengthHasResetTheChainFirst) {
  const Bytes plain(16, 0x42);
  auto c = MakeCipher(kKey16);
  Bytes fresh(16);
  ASSERT_EQ(0, c->Encrypt(plain.data(), fresh.data(), 16, true));

  Bytes advanced(16);
  ASSERT_EQ(0, c->Encrypt(plain.data(), advanced.data(), 16, true));
  std::uint8_t odd[17] = {};
  EXPECT_EQ(4, ErrorOf([&] { c->Encrypt(odd, odd, 17, true); }));
  Bytes afterwards(16);
  ASSERT_EQ(0, c->Encrypt(plain.data(), afterwards.data(), 16, false));
  EXPECT_EQ(ToHex(fresh), ToHex(afterwards));
}

TEST(AesCbc, SetIVLengths) {
  auto c = MakeCipher(kKey16);
  std::uint8_t iv[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  EXPECT_EQ(5, ErrorOf([&] { c->GetChainMode()->SetIV(c->GetCipher(), iv, 17); }));
  EXPECT_EQ(5, ErrorOf([&] { c->GetChainMode()->SetIV(c->GetCipher(), iv, -1); }));

  // Five IV bytes are the first five of a block whose other eleven are zero.
  const Bytes zero(16, 0);
  Bytes shortIv(16);
  ASSERT_EQ(0, c->GetChainMode()->SetIV(c->GetCipher(), iv, 5));
  ASSERT_EQ(0, c->Encrypt(zero.data(), shortIv.data(), 16, true));
  std::uint8_t padded[16] = {1, 2, 3, 4, 5};
  Bytes paddedIv(16);
  ASSERT_EQ(0, c->GetChainMode()->SetIV(c->GetCipher(), padded, 16));
  ASSERT_EQ(0, c->Encrypt(zero.data(), paddedIv.data(), 16, true));
  EXPECT_EQ(ToHex(paddedIv), ToHex(shortIv));
}

TEST(AesCbc, CreateEnDecryptNumbers) {
  CEnDecrypt c;
  EXPECT_EQ(1, ErrorOf([&] { CreateEnDecrypt(1, 2, &c); }));
  EXPECT_EQ(1, ErrorOf([&] { CreateEnDecrypt(3, 2, &c); }));
  EXPECT_EQ(2, ErrorOf([&] { CreateEnDecrypt(2, 1, &c); }));
  EXPECT_EQ(2, ErrorOf([&] { CreateEnDecrypt(2, 3, &c); }));
  EXPECT_EQ(65539, ErrorOf([&] { CreateEnDecrypt(2, 2, nullptr); }));
  EXPECT_EQ(nullptr, c.GetCipher());
  EXPECT_EQ(0, CreateEnDecrypt(2, 2, c));
  EXPECT_EQ(16, c.GetBlockSize());
}

TEST(AesCbc, MissingOrUnkeyedPartsThrowInsteadOfCrashing) {
  std::uint8_t block[16] = {};
  CEnDecrypt bare;
  EXPECT_EQ(65539, ErrorOf([&] { bare.Encrypt(block, block, 16, true); }));
  EXPECT_EQ(65539, ErrorOf([&] { bare.Decrypt(block, block, 16, true); }));
  EXPECT_EQ(65539, ErrorOf([&] { bare.Initialize(kKey16.data(), 16, 16); }));
  EXPECT_EQ(65539, ErrorOf([&] { bare.GetBlockSize(); }));

  CEnDecrypt unkeyed;
  ASSERT_EQ(0, CreateEnDecrypt(2, 2, &unkeyed));
  for (bool reset : {true, false}) {
    EXPECT_EQ(256, ErrorOf([&] { unkeyed.Encrypt(block, block, 16, reset); }));
    EXPECT_EQ(257, ErrorOf([&] { unkeyed.Decrypt(block, block, 16, reset); }));
  }

  // Keyed once, then re-keyed with a refused key: no silent use of a half-cleared cipher.
  auto rekeyed = MakeCipher(kKey16);
  EXPECT_EQ(3, ErrorOf([&] { rekeyed->Initialize(kKey16.data(), 20, 16); }));
  EXPECT_EQ(256, ErrorOf([&] { rekeyed->Encrypt(block, block, 16, true); }));
  EXPECT_EQ(257, ErrorOf([&] { rekeyed->Decrypt(block, block, 16, true); }));
}

// An AES cipher that fails its n-th block, and reports its own destruction.
class FailingAes : public CEnDecryptImp {
 public:
  FailingAes(int failAt, bool* destroyed) : m_failAt(failAt), m_destroyed(destroyed) {
    m_aes.SetKey(kKey16.data(), 16, 16);
  }
  ~FailingAes() override {
    if (m_destroyed != nullptr) {
      *m_destroyed = true;
    }
  }
  int SetKey(const std::uint8_t* key, std::int32_t keyLength, std::int32_t blockLength) override {
    return m_aes.SetKey(key, keyLength, blockLength);
  }
  int EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    if (++m_blocks == m_failAt) {
      throw ENDECRYPT_ERROR_ENCRYPT_BLOCK;
    }
    return m_aes.EncryptBlock(in, out);
  }
  int DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
    if (++m_blocks == m_failAt) {
      throw ENDECRYPT_ERROR_DECRYPT_BLOCK;
    }
    return m_aes.DecryptBlock(in, out);
  }

 private:
  CEnDecryptAESImp m_aes;
  int m_failAt;
  int m_blocks = 0;
  bool* m_destroyed;
};

TEST(AesCbc, FailedBlockResetsTheChainOnTheExceptionPath) {
  const Bytes plain(48, 0x33);
  Bytes expected(16);
  ASSERT_EQ(0, MakeCipher(kKey16)->Encrypt(plain.data(), expected.data(), 16, true));

  for (bool decrypt : {false, true}) {
    SCOPED_TRACE(decrypt ? "decrypt" : "encrypt");
    CEnDecrypt c;
    c.SetParts(std::make_unique<FailingAes>(3, nullptr), std::make_unique<CChainModeCBCImp>());
    ASSERT_EQ(0, c.GetChainMode()->SetIV(c.GetCipher(), nullptr, 0));
    Bytes out(48);
    const int error = ErrorOf([&] {
      if (decrypt) {
        c.Decrypt(plain.data(), out.data(), 48, true);
      } else {
        c.Encrypt(plain.data(), out.data(), 48, true);
      }
    });
    EXPECT_EQ(decrypt ? 257 : 256, error);
    // Without a reset the next call must still start from the IV.
    Bytes next(16);
    ASSERT_EQ(0, c.Encrypt(plain.data(), next.data(), 16, false));
    EXPECT_EQ(ToHex(expected), ToHex(next));
  }
}

TEST(AesCbc, EquippingAgainFreesThePreviousParts) {
  bool destroyed = false;
  CEnDecrypt c;
  c.SetParts(std::make_unique<FailingAes>(0, &destroyed), std::make_unique<CChainModeCBCImp>());
  ASSERT_EQ(0, CreateEnDecrypt(2, 2, &c));
  EXPECT_TRUE(destroyed);
  EXPECT_NE(nullptr, dynamic_cast<CEnDecryptAESImp*>(c.GetCipher()));
}

TEST(AesCbc, InitializeRestartsFromTheZeroIV) {
  const Bytes plain(16, 0x11);
  auto c = MakeCipher(kKey16);
  Bytes first(16);
  ASSERT_EQ(0, c->Encrypt(plain.data(), first.data(), 16, true));
  Bytes chained(16);
  ASSERT_EQ(0, c->Encrypt(plain.data(), chained.data(), 16, false));
  ASSERT_EQ(0, c->Initialize(kKey16.data(), 16, 16));
  Bytes again(16);
  ASSERT_EQ(0, c->Encrypt(plain.data(), again.data(), 16, false));
  EXPECT_EQ(ToHex(first), ToHex(again));
  EXPECT_NE(ToHex(first), ToHex(chained));
}

}  // namespace
