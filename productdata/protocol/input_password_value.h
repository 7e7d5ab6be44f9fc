// The answer of a password dialog: the request's mode, the chosen account with its user value,
// and the typed password. The password is UTF-16 in both builds and is kept only encrypted, in
// the value's password buffer; the account is in the build's own string type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/secure/password_buffer.h"
#include "foundation/secure/wiping_containers.h"
#include "productdata/protocol/input_password_param.h"

namespace Quorvel::CredentialProviderUICommand {

template <class String>
class CInputPasswordValueT {
 public:
  CInputPasswordValueT() = default;
  CInputPasswordValueT(const CInputPasswordValueT&) = default;
  CInputPasswordValueT& operator=(const CInputPasswordValueT&) = default;
  virtual ~CInputPasswordValueT() = default;

  std::int32_t GetMode() const { return m_mode; }
  void SetMode(std::int32_t mode) { m_mode = mode; }
  const String& GetAccount() const { return m_account; }
  void SetAccount(String account) { m_account = std::move(account); }
  std::int64_t GetUserValue() const { return m_userValue; }
  void SetUserValue(std::int64_t v) { m_userValue = v; }

  const Secure::CPasswordBuffer& GetPassword() const { return m_password; }
  void SetPassword(std::u16string_view password) { m_password.Set(password); }
  // The plain text, in a wiping string, for the moment it is needed.
  Secure::STL::WString GetPasswordText() const {
    Secure::STL::WString text;
    m_password.Get(text);
    return text;
  }

 private:
  std::int32_t m_mode = 0;
  String m_account;
  Secure::CPasswordBuffer m_password;
  std::int64_t m_userValue = kNoUserValue;
};

// A copy whose password is sealed again under a key of its own. A plain copy shares the
// original's cipher object, which must never be used by two threads: a copy that another
// thread takes over is made this way. Throws what the copy of the account throws.
template <class String>
CInputPasswordValueT<String> ResealedCopy(const CInputPasswordValueT<String>& value) {
  CInputPasswordValueT<String> copy;
  copy.SetMode(value.GetMode());
  copy.SetAccount(value.GetAccount());
  copy.SetUserValue(value.GetUserValue());
  const Secure::STL::WString text = value.GetPasswordText();
  copy.SetPassword({text.data(), text.size()});
  return copy;
}

using CInputPasswordValue = CInputPasswordValueT<std::string>;
using CInputPasswordValueW = CInputPasswordValueT<std::u16string>;

}  // namespace Quorvel::CredentialProviderUICommand
