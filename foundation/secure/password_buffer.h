// A password kept only encrypted in memory. Each buffer makes its own AES-128 key from the
// operating system's random source when it is constructed; the key lives only inside the
// buffer's cipher object, which copies of the buffer share. Plain text exists only inside Set,
// Get and IsEqual, in wiping containers, and in the caller's own output.
//
// Plain layout before encryption: a 32-bit little-endian byte count L (twice the number of
// UTF-16 units), the L bytes of UTF-16LE text, zeros up to a multiple of 16. The ciphertext is
// AES-128-CBC of it from the zero IV, so equal texts give equal ciphertexts within one buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "foundation/crypto/endecrypt.h"
#include "foundation/secure/encrypt_buffer.h"
#include "foundation/secure/random.h"
#include "foundation/secure/wiping_containers.h"

namespace Secure {

namespace PasswordLayout {
// Builds the encrypted layout of text with cipher into out; false (out empty) on any failure.
bool Seal(CEnDecrypt& cipher, std::u16string_view text, STL::ByteVector& out) noexcept;
// Decrypts cipherText and appends the text to out; false (out empty) on any failure.
bool Open(CEnDecrypt& cipher, const STL::ByteVector& cipherText, STL::WString& out) noexcept;
// A new AES-CBC cipher keyed with 16 bytes from source. Throws what source throws, or the
// cipher's error value.
std::shared_ptr<CEnDecrypt> MakeCipher(RandomSource source);
}  // namespace PasswordLayout

template <class Text = STL::WString>
class CPasswordBufferImpl : public CEncryptBuffer<Text, STL::ByteVector> {
  using Base = CEncryptBuffer<Text, STL::ByteVector>;

 public:
  // Throws std::runtime_error when the random source fails: there is no weaker key.
  CPasswordBufferImpl() : CPasswordBufferImpl(&GenerateRandom) {}
  // For tests: the source of the key's bytes.
  explicit CPasswordBufferImpl(RandomSource source) { this->m_cipher = PasswordLayout::MakeCipher(source); }

  CPasswordBufferImpl(const CPasswordBufferImpl& other) : Base() {
    this->m_cipherText = other.m_cipherText;
    this->m_cipher = other.m_cipher;
  }
  CPasswordBufferImpl& operator=(const CPasswordBufferImpl& other) {
    if (this != &other) {
      this->m_cipherText = other.m_cipherText;
      this->m_cipher = other.m_cipher;
    }
    return *this;
  }

  // Never throws; on failure the buffer is left empty.
  void Set(std::u16string_view text) noexcept {
    STL::ByteVector sealed;
    if (this->m_cipher && PasswordLayout::Seal(*this->m_cipher, text, sealed)) {
      this->m_cipherText.swap(sealed);
    } else {
      SecureZero(this->m_cipherText.data(), this->m_cipherText.size());
      this->m_cipherText.clear();
    }
  }

  // Never throws; an empty buffer or any failure gives an empty text.
  void Get(Text& out) const noexcept {
    out.clear();
    if (!this->m_cipher || this->m_cipherText.empty()) {
      return;
    }
    if constexpr (std::is_same_v<Text, STL::WString>) {
      PasswordLayout::Open(*this->m_cipher, this->m_cipherText, out);
    } else {
      STL::WString text;
      if (PasswordLayout::Open(*this->m_cipher, this->m_cipherText, text)) {
        out.assign(text.data(), text.size());
      }
    }
  }

  // Whether text encrypts to the stored ciphertext under this buffer's key.
  bool IsEqual(std::u16string_view text) const noexcept {
    STL::ByteVector sealed;
    if (!this->m_cipher || !PasswordLayout::Seal(*this->m_cipher, text, sealed) ||
        sealed.size() != this->m_cipherText.size()) {
      return false;
    }
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < sealed.size(); ++i) {
      difference |= static_cast<std::uint8_t>(sealed[i] ^ this->m_cipherText[i]);
    }
    return difference == 0;
  }

  // An empty buffer was never set, or its Set failed; a set empty password is not empty.
  bool IsEmpty() const noexcept { return this->m_cipherText.empty(); }
};

using CPasswordBuffer = CPasswordBufferImpl<STL::WString>;

}  // namespace Secure
