// Tarnix.dll carries the provider's dialogs and their texts, from the same fragments the
// other tests build in.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "credentialprovider/dialogs/dialog_resources.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "framework/string_resource.h"

namespace {

// Maps the DLL and looks up four dialog templates by id, then compares six strings with the exact
// Japanese wording, so a missing resource or an altered text fails with its id.
TEST(ProviderDll, CarriesTheDialogsAndTheirTexts) {
  // Mapped as data only: DllMain does not run and imports are not resolved, yet resource lookups
  // work on the handle.
  HMODULE dll = ::LoadLibraryExA(TARNIX_DLL, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, dll) << TARNIX_DLL;
  for (const UINT id : {IDD_INPUT_PASSWORD, IDD_RESCUE, IDD_QUORVEL_AUTH, IDD_QUORVEL_SIGN_IN_SETTING}) {
    EXPECT_NE(nullptr, ::FindResourceA(dll, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG))) << id;
  }
  const struct {
    UINT id;
    const char16_t* text;
  } strings[] = {
      {IDS_PROMPT_KEY_AND_PASSWORD, u"USB機器を装着し、パスワードを入力してください。"},
      {IDS_PROMPT_PASSWORD_ONLY, u"パスワードを入力してください。"},
      {IDS_PROMPT_FIRST_SIGN_IN, u"初回サインインです。USB機器を装着し、パスワードを入力してください。"},
      {IDS_ATTACH_KEY, u"鍵を装着してください。"},
      {IDS_WRONG_PASSWORD, u"パスワードが違います。"},
      {IDS_UNKNOWN_ERROR, u"不明なエラーが発生しました。"},
  };
  // The texts come from the handle passed in, so the test program's own copies cannot stand in for
  // them.
  for (const auto& s : strings) EXPECT_EQ(s.text, Framework::LoadResourceStringWide(dll, s.id)) << s.id;
  ::FreeLibrary(dll);
}

}  // namespace
