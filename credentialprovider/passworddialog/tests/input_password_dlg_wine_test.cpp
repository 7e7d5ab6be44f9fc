// Both builds of the password dialog, shown as a person sees them: the view each request
// gets, the masked edit, the foreground, and the answer GetInputPasswordValue makes of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "credentialprovider/passworddialog/input_password_dlg.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "testing/display/display_test_support.h"

namespace {

using namespace Quorvel::CredentialProviderUICommand;
using CredentialProvider::CInputPasswordDlgT;
using DisplayTest::CDialogWatcher;

const std::wstring kCaption = L"Tavi \x30DF\x30EB\x30C0\x30F3" L"5 Pro";  // Tavi ミルダン5 Pro

std::string Cp932(std::u16string_view text) {
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int n = ::WideCharToMultiByte(932, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(932, 0, wide, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// What differs between the provider's build and the agent's.
template <class Char>
struct Build;
template <>
struct Build<char> {
  static constexpr UINT kTemplate = IDD_INPUT_PASSWORD;
  static constexpr wchar_t kMask = 0xFF97;  // the mask byte D7 of code page 932
  static constexpr const char* kName = "110";
  static std::string Text(std::u16string_view text) { return Cp932(text); }
};
template <>
struct Build<char16_t> {
  static constexpr UINT kTemplate = IDD_AGENT_INPUT_PASSWORD;
  static constexpr wchar_t kMask = 0x25CF;
  static constexpr const char* kName = "129";
  static std::u16string Text(std::u16string_view text) { return std::u16string(text); }
};

struct TestUser {
  std::u16string account;
  std::u16string displayName;
  std::int64_t userValue;
};
const TestUser kTaro{u"taro", u"山田 太郎", 7};
const TestUser kHanako{u"hanako", u"花子", 8};
const TestUser kJiro{u"jiro", u"", 9};

template <class Char>
CInputPasswordParamT<std::basic_string<Char>> RequestOf(std::int32_t mode, const std::vector<TestUser>& users) {
  CInputPasswordParamT<std::basic_string<Char>> request;
  request.SetMode(mode);
  for (const TestUser& u : users)
    request.AddUser({Build<Char>::Text(u.account), Build<Char>::Text(u.displayName), u.userValue});
  return request;
}

// The dialog as the watcher found it.
struct Seen {
  std::wstring prompt;
  bool listShown = false;
  bool listEnabled = false;
  bool userShown = false;
  bool userEnabled = false;
  std::vector<std::wstring> entries;
  int selected = -2;
  std::wstring userText;
  bool foreground = false;
  std::wstring editText;
};

Seen Look(HWND dialog) {
  Seen seen;
  const HWND list = ::GetDlgItem(dialog, IDC_PASSWORD_USERS);
  const HWND user = ::GetDlgItem(dialog, IDC_PASSWORD_USER);
  seen.prompt = DisplayTest::ItemText(dialog, IDC_PASSWORD_PROMPT);
  seen.listShown = ::IsWindowVisible(list);
  seen.listEnabled = ::IsWindowEnabled(list);
  seen.userShown = ::IsWindowVisible(user);
  seen.userEnabled = ::IsWindowEnabled(user);
  const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    seen.entries.push_back(text);
  }
  seen.selected = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
  seen.userText = DisplayTest::WindowTextOf(user);
  seen.foreground = DisplayTest::WaitForForeground(dialog, 3000);
  return seen;
}

// Characters as typed ones arrive: posted, and taken by the dialog's own loop. Waits until the
// edit shows as many masks as the build keeps units.
void Type(HWND dialog, const std::wstring& text, size_t masks) {
  const HWND edit = ::GetDlgItem(dialog, IDC_PASSWORD_EDIT);
  for (wchar_t c : text) ::PostMessageW(edit, WM_CHAR, c, 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (DisplayTest::WindowTextOf(edit).size() < masks && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

const std::wstring kPromptPasswordOnly = L"パスワードを入力してください。";
const std::wstring kPromptKey = L"USB機器を装着し、パスワードを入力してください。";
const std::wstring kPromptFirst = L"初回サインインです。USB機器を装着し、パスワードを入力してください。";

struct Case {
  const char* what;
  std::int32_t mode;
  std::vector<TestUser> users;
  // How the dialog starts; empty prompt: it ends at once with IDCANCEL, never shown.
  std::wstring prompt;
  std::vector<std::wstring> entries;  // the list view's entries; empty: the single-user view
  std::wstring userText;
  // What the test does: the list entry to pick (-1 clears the selection, -2 leaves it).
  int pick;
  // The answer: 0 for none, else the user's index in `users`.
  int answer;
  const char* picture;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"password only with several users: the list", kDialogPasswordOnly, {kTaro, kHanako, kJiro},
       kPromptPasswordOnly, {L"山田 太郎", L"花子", L""}, L"", 1, 2, "list"},
      {"password only with one user: the single-user view", kDialogPasswordOnly, {kTaro}, kPromptPasswordOnly, {},
       L"山田 太郎", -2, 1, "one_user"},
      {"key and password: the first user", kDialogKeyAndPassword, {kTaro, kHanako}, kPromptKey, {}, L"山田 太郎", -2, 1,
       "key"},
      {"first sign-in", kDialogFirstSignIn, {kHanako}, kPromptFirst, {}, L"花子", -2, 1, "first_sign_in"},
      {"password only with no selection in the list: no answer", kDialogPasswordOnly, {kTaro, kHanako},
       kPromptPasswordOnly, {L"山田 太郎", L"花子"}, L"", -1, 0, nullptr},
      {"mode 0 ends at once", 0, {kTaro}, L"", {}, L"", -2, 0, nullptr},
      {"an unknown mode ends at once", 4, {kTaro}, L"", {}, L"", -2, 0, nullptr},
      {"a request without users ends at once", kDialogKeyAndPassword, {}, L"", {}, L"", -2, 0, nullptr},
      {"password only without users ends at once", kDialogPasswordOnly, {}, L"", {}, L"", -2, 0, nullptr},
  };
  return cases;
}

template <class Char>
class InputPasswordDialog : public ::testing::Test {};
using Builds = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(InputPasswordDialog, Builds);

TYPED_TEST(InputPasswordDialog, StartsByModeAndAnswersForTheChosenUser) {
  using B = Build<TypeParam>;
  // x山: one byte and a double-byte character in the provider's build, two units in the agent's.
  const std::wstring typed = L"x\x5C71";
  const size_t masks = std::is_same_v<TypeParam, char> ? 3 : 2;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const auto request = RequestOf<TypeParam>(c.mode, c.users);
    CInputPasswordDlgT<TypeParam> dialog(B::kTemplate, request);
    Seen seen;
    std::wstring maskedText;
    CDialogWatcher watcher(kCaption, [&](HWND window) {
      seen = Look(window);
      if (c.pick != -2) ::SendMessageW(::GetDlgItem(window, IDC_PASSWORD_USERS), CB_SETCURSEL, static_cast<WPARAM>(c.pick), 0);
      Type(window, typed, masks);
      maskedText = DisplayTest::ItemText(window, IDC_PASSWORD_EDIT);
      if (c.picture) DisplayTest::SaveScreenshot(window, (std::string("input_password_") + B::kName + "_" + c.picture).c_str());
      DisplayTest::PostClick(window, IDOK);
    }, c.prompt.empty() ? 1000 : 10000);
    const INT_PTR result = dialog.DoModal();
    const bool shown = watcher.Join();

    typename CInputPasswordDlgT<TypeParam>::Value value;
    value.SetMode(99);
    value.SetUserValue(99);
    const int answered = dialog.GetInputPasswordValue(value);
    if (c.prompt.empty()) {
      EXPECT_FALSE(shown);
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(answered, 0);
      EXPECT_EQ(value.GetMode(), 0);
      EXPECT_EQ(value.GetUserValue(), kNoUserValue);
      continue;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.prompt, c.prompt);
    const bool list = !c.entries.empty();
    EXPECT_EQ(seen.listShown, list);
    EXPECT_EQ(seen.listEnabled, list);
    EXPECT_EQ(seen.userShown, !list);
    EXPECT_EQ(seen.userEnabled, !list);
    if (list) {
      EXPECT_EQ(seen.entries, c.entries);
      EXPECT_EQ(seen.selected, 0) << "the first user is selected at start";
    } else {
      EXPECT_EQ(seen.userText, c.userText);
    }
    EXPECT_TRUE(seen.foreground) << "the dialog comes to the foreground";
    EXPECT_EQ(maskedText, std::wstring(masks, B::kMask)) << "the edit shows masks only";

    if (c.answer == 0) {
      EXPECT_EQ(answered, 0);
      EXPECT_EQ(value.GetMode(), 0);
      EXPECT_TRUE(value.GetAccount().empty());
      EXPECT_TRUE(value.GetPasswordText().empty());
      continue;
    }
    const TestUser& user = c.users[static_cast<size_t>(c.answer - 1)];
    ASSERT_EQ(answered, 1);
    EXPECT_EQ(value.GetMode(), c.mode);
    EXPECT_EQ(value.GetAccount(), B::Text(user.account));
    EXPECT_EQ(value.GetUserValue(), user.userValue);
    const auto password = value.GetPasswordText();
    EXPECT_EQ(std::u16string(password.data(), password.size()), u"x山") << "the double-byte character arrived whole";
  }
}

TYPED_TEST(InputPasswordDialog, CancelEndsWithIdCancel) {
  const auto request = RequestOf<TypeParam>(kDialogKeyAndPassword, {kTaro});
  CInputPasswordDlgT<TypeParam> dialog(Build<TypeParam>::kTemplate, request);
  CDialogWatcher watcher(kCaption, [](HWND window) {
    // As an owner closes it from outside: the Cancel command with the button's window.
    ::SendMessageW(window, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(::GetDlgItem(window, IDCANCEL)));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(watcher.Join());
}

}  // namespace
