#include "foundation/crypto/hash.h"

#include <new>

namespace Hash {

void CHashmd5Impl::Init() {
  try {
    m_md5.Init();
  } catch (...) {
    throw HASH_EXCEPTION_INIT;
  }
}

void CHashmd5Impl::Update(const void* data, const std::uint32_t* length) {
  try {
    if (length == nullptr || (data == nullptr && (*length & 0xffffu) != 0)) {
      throw HASH_EXCEPTION_UPDATE;
    }
    m_md5.Update(data, *length);
  } catch (...) {
    throw HASH_EXCEPTION_UPDATE;
  }
}

void CHashmd5Impl::Final() {
  try {
    m_md5.Final();
  } catch (...) {
    throw HASH_EXCEPTION_FINAL;
  }
}

bool CHashmd5Impl::GetDigest(void* buffer, const std::uint32_t* length) {
  try {
    if (length == nullptr || buffer == nullptr || *length < GetDigestSize()) {
      return false;
    }
    return m_md5.GetDigest(buffer, GetDigestSize());
  } catch (...) {
    return false;
  }
}

CHash::CHash(const int* type) {
  if (type == nullptr || *type != HASH_TYPE_MD5) {
    throw HASH_EXCEPTION_CREATE;
  }
  auto* impl = new (std::nothrow) CHashmd5Impl();
  if (impl == nullptr) {
    throw HASH_EXCEPTION_CREATE;
  }
  m_impl.reset(impl);
  m_impl->Init();
}

}  // namespace Hash
