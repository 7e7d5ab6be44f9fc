// Base of the buffers that keep a secret only as ciphertext, under a key held by a cipher object
// that copies of the buffer share.
#pragma once

#include <memory>

#include "foundation/crypto/endecrypt.h"

namespace Secure {

template <class Text, class Bytes>
class CEncryptBuffer {
 public:
  virtual ~CEncryptBuffer() {
    // The cipher dies with its key when no other buffer shares it; Bytes wipes itself.
    m_cipher.reset();
  }

 protected:
  CEncryptBuffer() = default;
  CEncryptBuffer(const CEncryptBuffer&) = default;
  CEncryptBuffer& operator=(const CEncryptBuffer&) = default;

  Bytes m_cipherText;
  std::shared_ptr<CEnDecrypt> m_cipher;
};

}  // namespace Secure
