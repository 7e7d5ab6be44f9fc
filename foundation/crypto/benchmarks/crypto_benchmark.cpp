// AES-128-CBC and MD5 throughput of our portable code next to OpenSSL's on the same data.
// tools/bench masks AES-NI and SSSE3 in OPENSSL_ia32cap, so OpenSSL runs its table code.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/md5.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/md5.h"

namespace {

const std::uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                               0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

std::vector<std::uint8_t> Data(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  return v;
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(16)->Arg(4096)->Arg(1 << 20); }

void OursAesCbcEncrypt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = Data(n);
  std::vector<std::uint8_t> out(n);
  CEnDecrypt c;
  CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, c);
  c.Initialize(kKey, 16, 16);
  for (auto _ : state) {
    c.Encrypt(in.data(), out.data(), static_cast<std::int32_t>(n), true);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void OpenSslAesCbcEncrypt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = Data(n);
  std::vector<std::uint8_t> out(n);
  AES_KEY key;
  AES_set_encrypt_key(kKey, 128, &key);
  for (auto _ : state) {
    std::uint8_t iv[16] = {};
    AES_cbc_encrypt(in.data(), out.data(), n, &key, iv, AES_ENCRYPT);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void OursAesCbcDecrypt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = Data(n);
  std::vector<std::uint8_t> out(n);
  CEnDecrypt c;
  CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, c);
  c.Initialize(kKey, 16, 16);
  for (auto _ : state) {
    c.Decrypt(in.data(), out.data(), static_cast<std::int32_t>(n), true);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void OpenSslAesCbcDecrypt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = Data(n);
  std::vector<std::uint8_t> out(n);
  AES_KEY key;
  AES_set_decrypt_key(kKey, 128, &key);
  for (auto _ : state) {
    std::uint8_t iv[16] = {};
    AES_cbc_encrypt(in.data(), out.data(), n, &key, iv, AES_DECRYPT);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// Our MD5 takes each update's length modulo 65536, so a large input goes in 32 KiB updates;
// OpenSSL gets it in one. The per-update cost is negligible at that size.
constexpr std::size_t kMd5Piece = 32 * 1024;

void OursMd5(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = Data(n);
  std::uint8_t digest[16];
  for (auto _ : state) {
    CMd5 md5;
    for (std::size_t offset = 0; offset < n; offset += kMd5Piece) {
      md5.Update(in.data() + offset, static_cast<std::uint32_t>(std::min(kMd5Piece, n - offset)));
    }
    md5.Final();
    md5.GetDigest(digest, 16);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void OpenSslMd5(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = Data(n);
  std::uint8_t digest[16];
  for (auto _ : state) {
    MD5_CTX ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, in.data(), n);
    MD5_Final(digest, &ctx);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

}  // namespace

BENCHMARK(OursAesCbcEncrypt)->Apply(Sizes);
BENCHMARK(OpenSslAesCbcEncrypt)->Apply(Sizes);
BENCHMARK(OursAesCbcDecrypt)->Apply(Sizes);
BENCHMARK(OpenSslAesCbcDecrypt)->Apply(Sizes);
BENCHMARK(OursMd5)->Apply(Sizes);
BENCHMARK(OpenSslMd5)->Apply(Sizes);

BENCHMARK_MAIN();
