// The digest interface the sealed envelope talks to, its MD5 implementation, the front object
// that picks the implementation by type number, and a one-call digest of one buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/crypto/interface_class.h"
#include "foundation/crypto/md5.h"

namespace Hash {

// Thrown by value.
enum _Exception {
  HASH_EXCEPTION_CREATE = 0,  // unknown hash type, or the implementation could not be made
  HASH_EXCEPTION_INIT = 1,
  HASH_EXCEPTION_UPDATE = 2,
  HASH_EXCEPTION_FINAL = 3,
};

enum : int {
  HASH_TYPE_MD5 = 1,
};

class IHash : public DesignPatterns::InterfaceClass<IHash> {
 public:
  virtual void Init() = 0;
  // *length is an unsigned 32-bit count; MD5 digests only its low 16 bits' worth (see md5.h).
  virtual void Update(const void* data, const std::uint32_t* length) = 0;
  virtual void Final() = 0;
  // Copies the digest when *length is at least GetDigestSize(); *length is not changed.
  virtual bool GetDigest(void* buffer, const std::uint32_t* length) = 0;
  virtual std::uint32_t GetDigestSize() = 0;
};

class CHashmd5Impl final : public IHash {
 public:
  void Init() override;
  void Update(const void* data, const std::uint32_t* length) override;
  void Final() override;
  bool GetDigest(void* buffer, const std::uint32_t* length) override;
  std::uint32_t GetDigestSize() override { return CMd5::kDigestSize; }

 private:
  CMd5 m_md5;
};

class CHash final : public IHash {
 public:
  // Type 1 is MD5; any other throws _Exception 0.
  explicit CHash(const int* type);

  void Init() override { m_impl->Init(); }
  void Update(const void* data, const std::uint32_t* length) override { m_impl->Update(data, length); }
  void Final() override { m_impl->Final(); }
  bool GetDigest(void* buffer, const std::uint32_t* length) override { return m_impl->GetDigest(buffer, length); }
  std::uint32_t GetDigestSize() override { return m_impl->GetDigestSize(); }

 private:
  std::unique_ptr<IHash> m_impl;
};

// Digests one buffer into output (resized to the digest size) and answers what GetDigest
// answers. ByteVector is any vector of bytes, the wiping one included.
template <class ByteVector>
bool ComputeHash(const int* type, const void* data, const std::uint32_t* length, ByteVector& output) {
  CHash hash(type);
  hash.Init();
  hash.Update(data, length);
  hash.Final();
  const std::uint32_t size = hash.GetDigestSize();
  output.resize(size);
  return hash.GetDigest(output.data(), &size);
}

}  // namespace Hash
