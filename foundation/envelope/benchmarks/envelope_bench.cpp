// Sealing and opening a 4 KiB payload, the size of a settings file, in both instantiations;
// beside them the same work (MD5 of the payload, AES-128-CBC over the padded body) done by
// OpenSSL, which tools/bench runs with its table code (AES-NI and SSSE3 masked off).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"

namespace {

constexpr std::size_t kPayload = 4096;
// Both implementations use this one key, so they run the same cipher work.
constexpr std::uint8_t kKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct Crypto {
  Crypto() {
    CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
    cipher.Initialize(kKey, 16, 16);
  }
  CEnDecrypt cipher;
  int type = Hash::HASH_TYPE_MD5;
  // Members are initialised in declaration order, so type must stay above hash, which is built
  // from its address.
  Hash::CHash hash{&type};
};

template <class C>
C Payload() {
  C payload(kPayload);
  // Both sides get the same bytes, 1, 8, 15 and so on modulo 256, whatever the container.
  for (std::size_t i = 0; i < kPayload; ++i) payload[i] = static_cast<unsigned char>(i * 7 + 1);
  return payload;
}

// Borrows the caller's hash and cipher and sets no clear header, so the output is the encrypted
// part alone: 4 + 4 + 16 + 4096 = 4120 bytes, padded to 4128.
template <class C>
std::vector<unsigned char> Seal(Crypto& crypto, const C& payload) {
  IO::EncryptHash::CSerializerT<C> sealer;
  sealer.m_fillerCount = 4;
  sealer.m_hash = &crypto.hash;
  sealer.m_cipher = &crypto.cipher;
  sealer.m_payload = &payload;
  std::vector<unsigned char> out;
  sealer.Output().Reset(new IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>>(&out));
  sealer.Serialize();
  return out;
}

template <class C>
void BM_EnvelopeSeal(benchmark::State& state) {
  // Built before the timed loop, so creating and keying the cipher is not measured.
  Crypto crypto;
  const C payload = Payload<C>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Seal(crypto, payload));
  }
  // Counts payload bytes only, as the other benchmarks do, so that the rates compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}

template <class C>
void BM_EnvelopeOpen(benchmark::State& state) {
  Crypto crypto;
  // Sealed once and reused: Deserialize collects the input in its own buffer and decrypts there,
  // leaving these bytes intact for the next iteration.
  const std::vector<unsigned char> sealed = Seal(crypto, Payload<C>());
  for (auto _ : state) {
    IO::EncryptHash::CDeserializerT<C> opener;
    opener.m_fillerCount = 4;
    opener.m_hash = &crypto.hash;
    opener.m_cipher = &crypto.cipher;
    opener.Input().Reset(new IO::CStreamReaderMemoryImpl(sealed.data(), sealed.size()));
    C out;
    opener.Output().Reset(new IO::CStreamWriterSTLContainerImpl<C>(&out));
    opener.Deserialize();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}

// The same bytes moved the same way, with OpenSSL doing the digest and the cipher.
std::vector<unsigned char> OpenSslSeal(EVP_CIPHER_CTX* ctx, const std::vector<unsigned char>& payload) {
  // Length field, filler, digest, then payload; for 4096 payload bytes the body is 4120 and the
  // stored length, which leaves out its own field, is 4116.
  std::vector<unsigned char> body(4 + 4 + 16 + payload.size());
  const std::uint32_t length = static_cast<std::uint32_t>(body.size() - 4);
  std::memcpy(body.data(), &length, 4);
  // A constant stands where the envelope code puts generated filler; opening skips these bytes
  // without checking them.
  std::memset(body.data() + 4, 0x5a, 4);
  EVP_Digest(payload.data(), payload.size(), body.data() + 8, nullptr, EVP_md5(), nullptr);
  std::memcpy(body.data() + 24, payload.data(), payload.size());
  // Rounds up to whole blocks with zeros: (4120 + 15) / 16 * 16 = 4128.
  body.resize((body.size() + 15) / 16 * 16, 0);
  std::vector<unsigned char> out(body.size());
  int written = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey, std::vector<unsigned char>(16, 0).data());
  // The body is already whole blocks, and no final call follows to emit a padding block.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, out.data(), &written, body.data(), static_cast<int>(body.size()));
  return out;
}

void BM_OpenSslSeal(benchmark::State& state) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const auto payload = Payload<std::vector<unsigned char>>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(OpenSslSeal(ctx, payload));
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}

void BM_OpenSslOpen(benchmark::State& state) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const auto sealed = OpenSslSeal(ctx, Payload<std::vector<unsigned char>>());
  const std::vector<unsigned char> iv(16, 0);
  for (auto _ : state) {
    std::vector<unsigned char> plain(sealed.size());
    int written = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey, iv.data());
    // With padding on, OpenSSL would hold back the last block until a final call, and the end of
    // the plaintext would be missing.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, plain.data(), &written, sealed.data(), static_cast<int>(sealed.size()));
    std::uint32_t length = 0;
    std::memcpy(&length, plain.data(), 4);
    unsigned char digest[16];
    // The length covers 4 filler and 16 digest bytes besides the payload, so 4116 - 20 = 4096
    // bytes are hashed, starting at offset 24.
    EVP_Digest(plain.data() + 24, length - 20, digest, nullptr, EVP_md5(), nullptr);
    if (std::memcmp(digest, plain.data() + 8, 16) != 0) state.SkipWithError("digest mismatch");
    // Ends at 4 + 4116 = 4120, which leaves out the eight zero bytes of padding.
    std::vector<unsigned char> out(plain.begin() + 24, plain.begin() + 4 + length);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPayload));
}

// Each template runs once over a plain vector and once over the wiping container, which shows what
// the container costs.
BENCHMARK_TEMPLATE(BM_EnvelopeSeal, std::vector<unsigned char>);
BENCHMARK_TEMPLATE(BM_EnvelopeSeal, Secure::STL::ByteVector);
BENCHMARK(BM_OpenSslSeal);
BENCHMARK_TEMPLATE(BM_EnvelopeOpen, std::vector<unsigned char>);
BENCHMARK_TEMPLATE(BM_EnvelopeOpen, Secure::STL::ByteVector);
BENCHMARK(BM_OpenSslOpen);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
