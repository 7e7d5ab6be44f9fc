// The password request that the credential provider hands to the session agents: the dialog's
// mode and the accounts it offers. One template serves both builds: the provider keeps its
// texts as code-page-932 `std::string`, the agent as UTF-16 `std::u16string`.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel::CredentialProviderUICommand {

// Dialog kinds carried as the request's mode.
enum DialogMode : std::int32_t {
  kDialogPasswordOnly = 1,
  kDialogKeyAndPassword = 2,
  kDialogFirstSignIn = 3,
};

inline constexpr std::int64_t kNoUserValue = -1;

template <class String>
class CInputPasswordUserT {
 public:
  CInputPasswordUserT() = default;
  CInputPasswordUserT(String account, String displayName, std::int64_t userValue)
      : m_account(std::move(account)), m_displayName(std::move(displayName)), m_userValue(userValue) {}
  CInputPasswordUserT(const CInputPasswordUserT&) = default;
  CInputPasswordUserT& operator=(const CInputPasswordUserT&) = default;
  virtual ~CInputPasswordUserT() = default;

  const String& GetAccount() const { return m_account; }
  const String& GetDisplayName() const { return m_displayName; }
  std::int64_t GetUserValue() const { return m_userValue; }
  void SetAccount(String v) { m_account = std::move(v); }
  void SetDisplayName(String v) { m_displayName = std::move(v); }
  void SetUserValue(std::int64_t v) { m_userValue = v; }

 private:
  String m_account;
  String m_displayName;
  std::int64_t m_userValue = kNoUserValue;
};

template <class String>
class CInputPasswordParamT {
 public:
  using User = CInputPasswordUserT<String>;

  CInputPasswordParamT() = default;
  CInputPasswordParamT(const CInputPasswordParamT&) = default;
  CInputPasswordParamT& operator=(const CInputPasswordParamT&) = default;
  virtual ~CInputPasswordParamT() = default;

  std::int32_t GetMode() const { return m_mode; }
  void SetMode(std::int32_t mode) { m_mode = mode; }
  const std::vector<User>& GetUsers() const { return m_users; }
  void AddUser(User user) { m_users.push_back(std::move(user)); }
  void ClearUsers() { m_users.clear(); }

 private:
  std::int32_t m_mode = 0;
  std::vector<User> m_users;
};

using CInputPasswordUser = CInputPasswordUserT<std::string>;
using CInputPasswordParam = CInputPasswordParamT<std::string>;
using CInputPasswordUserW = CInputPasswordUserT<std::u16string>;
using CInputPasswordParamW = CInputPasswordParamT<std::u16string>;

}  // namespace Quorvel::CredentialProviderUICommand
