#include "credentialprovider/passworddialog/input_password_dlg.h"

#include <stdexcept>
#include <string_view>

#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "foundation/path/system_helpers.h"
#include "foundation/secure/wiping_containers.h"
#include "framework/string_resource.h"

namespace CredentialProvider {
namespace {

using namespace Quorvel::CredentialProviderUICommand;

// Posted by the dialog to itself at start, so that it comes forward only once it is shown.
constexpr UINT kBringForward = WM_APP + 0x10;

UINT PromptOf(std::int32_t mode) {
  switch (mode) {
    case kDialogPasswordOnly:
      return IDS_PROMPT_PASSWORD_ONLY;
    case kDialogKeyAndPassword:
      return IDS_PROMPT_KEY_AND_PASSWORD;
    case kDialogFirstSignIn:
      return IDS_PROMPT_FIRST_SIGN_IN;
    default:
      return 0;
  }
}

}  // namespace

template <class Char>
CInputPasswordDlgT<Char>::CInputPasswordDlgT(UINT templateId, const Param& request, HWND parent, HMODULE resources)
    : CDialog(templateId, parent, resources), m_request(request) {
  if constexpr (std::is_same_v<Char, char16_t>) m_charSet = Framework::CharSet::Wide;
  // A double-byte character typed into the multibyte edit must reach it whole.
  SetWideMessages(true);
}

template <class Char>
bool CInputPasswordDlgT<Char>::OnInitDialog() {
  const UINT prompt = PromptOf(m_request.GetMode());
  const auto& users = m_request.GetUsers();
  if (prompt == 0 || users.empty()) {
    EndDialog(IDCANCEL);
    return false;
  }
  if (!Framework::TryLoadResourceString(Resources(), prompt, m_prompt)) throw std::runtime_error("prompt missing");

  const bool list = m_request.GetMode() == kDialogPasswordOnly && users.size() > 1;
  ShowControl(IDC_PASSWORD_USERS, list);
  ShowControl(IDC_PASSWORD_USER, !list);
  if (list) {
    for (const User& user : users) AddListEntry(user.GetDisplayName());
    m_userIndex = 0;
  } else {
    m_userText = users.front().GetDisplayName();
    m_userIndex = -1;
  }
  // Without its masked edit the dialog would show what is typed: it does not run without it.
  if (!UpdateData(false)) throw std::runtime_error("controls missing");
  PostMessage(kBringForward);
  return true;
}

template <class Char>
void CInputPasswordDlgT<Char>::DoDataExchange(Framework::CDataExchange& dx) {
  dx.Text(IDC_PASSWORD_PROMPT, m_prompt);
  dx.Text(IDC_PASSWORD_USER, m_userText);
  dx.ComboIndex(IDC_PASSWORD_USERS, m_userIndex);
  dx.Control(IDC_PASSWORD_EDIT, m_password);
}

template <class Char>
bool CInputPasswordDlgT<Char>::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != kBringForward) return CDialog::HandleMessage(message, wParam, lParam, result);
  // Someone else's window may have the foreground: the user would otherwise type into it.
  Path::ForceForegroundWindow(Handle(), HWND_TOP);
  result = 0;
  return true;
}

template <class Char>
void CInputPasswordDlgT<Char>::ShowControl(int id, bool shown) const {
  const HWND control = ::GetDlgItem(Handle(), id);
  if (control == nullptr) throw std::runtime_error("control missing");
  ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  ::EnableWindow(control, shown ? TRUE : FALSE);
}

template <class Char>
void CInputPasswordDlgT<Char>::AddListEntry(const String& text) const {
  const HWND list = ::GetDlgItem(Handle(), IDC_PASSWORD_USERS);
  LRESULT added;
  if constexpr (std::is_same_v<Char, char16_t>) {
    added = ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } else {
    added = ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (added == CB_ERR || added == CB_ERRSPACE) throw std::runtime_error("list entry not added");
}

template <class Char>
const typename CInputPasswordDlgT<Char>::User* CInputPasswordDlgT<Char>::ChosenUser() const {
  const auto& users = m_request.GetUsers();
  if (users.empty()) return nullptr;
  switch (m_request.GetMode()) {
    case kDialogPasswordOnly:
      if (users.size() == 1) return &users.front();
      if (m_userIndex < 0 || static_cast<std::size_t>(m_userIndex) >= users.size()) return nullptr;
      return &users[static_cast<std::size_t>(m_userIndex)];
    case kDialogKeyAndPassword:
    case kDialogFirstSignIn:
      return &users.front();
    default:
      return nullptr;
  }
}

template <class Char>
int CInputPasswordDlgT<Char>::GetInputPasswordValue(Value& value) const {
  try {
    value.SetMode(0);
    value.SetAccount(String());
    value.SetUserValue(kNoUserValue);
    value.SetPassword(std::u16string_view());
    const User* user = ChosenUser();
    if (user == nullptr) return 0;
    // The value gets a buffer of its own, sealed under its own key, not a share of the edit's.
    Secure::STL::WString password;
    m_password.GetPassword(password);
    value.SetMode(m_request.GetMode());
    value.SetAccount(user->GetAccount());
    value.SetUserValue(user->GetUserValue());
    value.SetPassword(std::u16string_view(password.data(), password.size()));
    return 1;
  } catch (...) {
    value.SetMode(0);
    value.SetPassword(std::u16string_view());
    return 0;
  }
}

template class CInputPasswordDlgT<char>;
template class CInputPasswordDlgT<char16_t>;

}  // namespace CredentialProvider
