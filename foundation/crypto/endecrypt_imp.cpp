#include "foundation/crypto/endecrypt_imp.h"

#include "foundation/secure/wipe.h"

namespace {
constexpr std::int32_t kAesBlock = 16;
}

CEnDecryptAESImp::CEnDecryptAESImp() noexcept { ClearSchedules(); }

CEnDecryptAESImp::~CEnDecryptAESImp() { ClearSchedules(); }

void CEnDecryptAESImp::ClearSchedules() noexcept {
  Secure::SecureZero(&m_encrypt, sizeof m_encrypt);
  Secure::SecureZero(&m_decrypt, sizeof m_decrypt);
}

int CEnDecryptAESImp::SetKey(const std::uint8_t* key, std::int32_t keyLength, std::int32_t blockLength) {
  // A refused key leaves the cipher unkeyed, so a caller that goes on regardless gets 256/257
  // from the block functions instead of the previous key.
  ClearSchedules();
  if (keyLength != 16 && keyLength != 24 && keyLength != 32) {
    throw ENDECRYPT_ERROR_KEY_LENGTH;
  }
  // The lengths are taken only once they are valid: the block size stays 16 for the chain mode
  // and the length checks even after a refused call.
  if (blockLength != kAesBlock) {
    throw ENDECRYPT_ERROR_BLOCK_LENGTH;
  }
  if (key == nullptr) {
    throw ENDECRYPT_ERROR_KEY_SCHEDULE;
  }
  m_keyLength = keyLength;
  m_blockSize = blockLength;
  if (!Aes::ExpandEncryptKey(key, static_cast<std::size_t>(keyLength), m_encrypt) ||
      !Aes::ExpandDecryptKey(m_encrypt, m_decrypt)) {
    ClearSchedules();
    throw ENDECRYPT_ERROR_KEY_SCHEDULE;
  }
  return 0;
}

int CEnDecryptAESImp::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  if (m_encrypt.valid != Aes::kScheduleValid || in == nullptr || out == nullptr) {
    throw ENDECRYPT_ERROR_ENCRYPT_BLOCK;
  }
  Aes::EncryptBlock(m_encrypt, in, out);
  return 0;
}

int CEnDecryptAESImp::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
  if (m_decrypt.valid != Aes::kScheduleValid || in == nullptr || out == nullptr) {
    throw ENDECRYPT_ERROR_DECRYPT_BLOCK;
  }
  Aes::DecryptBlock(m_decrypt, in, out);
  return 0;
}
