// One sign-in account as the provider's core builds it from the settings' key entries: the
// account's key, its kind and names, and the sign-in entries (a stored password and the keys
// that select it) of every enabled key entry that names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/secure/password_buffer.h"
#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel::SignIn::Account {

class CAuthData {
 public:
  virtual ~CAuthData() = default;

  // The key entry's sign-in mode: 1 the keys sign in with the stored password when there is
  // one, 2 the password is asked each time.
  std::int32_t kind = 0;
  // The stored Windows password; empty when none is stored.
  Secure::CPasswordBufferImpl<> password;
  CUsbInfoDataList keys;
};

class CData {
 public:
  enum : std::int32_t { kLocalAccount = 1, kDomainAccount = 2 };

  virtual ~CData() = default;

  // The account's key: the SID text of a local account, "domain\user" of a domain account.
  std::string name;
  std::int32_t type = 0;
  std::string sid;
  std::string domain;
  std::string user;
  std::vector<CAuthData> authData;
};

}  // namespace Quorvel::SignIn::Account
