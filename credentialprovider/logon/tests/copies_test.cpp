// Field descriptor copies with labels from the string table, and the bounded text copy.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlguid.h>
#include <strsafe.h>

#include <string>

#include "credentialprovider/logon/bounded_copy.h"
#include "credentialprovider/logon/field_descriptor_copy.h"
#include "credentialprovider/logon/tests/copies_test_resources.h"

namespace {

using CredentialProvider::CopyWideStringBounded;
using CredentialProvider::GetFieldDescriptorCopy;

TEST(FieldDescriptorCopy, CopiesTheDescriptorWithTheStringsText) {
  struct Case {
    UINT labelId;
    std::wstring label;
  };
  const Case cases[] = {{kLabelWithText, L"\u753b\u50cf Image"}, {kLabelWithoutText, L""}};
  const CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR source = {3, CPFT_TILE_IMAGE, const_cast<LPWSTR>(L"not this"),
                                                       CPFG_CREDENTIAL_PROVIDER_LOGO};
  for (const Case& c : cases) {
    CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* copy = nullptr;
    ASSERT_EQ(GetFieldDescriptorCopy(source, c.labelId, &copy), S_OK);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->dwFieldID, 3u);
    EXPECT_EQ(copy->cpft, CPFT_TILE_IMAGE);
    EXPECT_TRUE(IsEqualGUID(copy->guidFieldType, CPFG_CREDENTIAL_PROVIDER_LOGO));
    ASSERT_NE(copy->pszLabel, nullptr) << "an id without text gives an empty label, not none";
    EXPECT_EQ(std::wstring(copy->pszLabel), c.label);
    ::CoTaskMemFree(copy->pszLabel);
    ::CoTaskMemFree(copy);
  }
  EXPECT_EQ(GetFieldDescriptorCopy(source, kLabelWithText, nullptr), E_INVALIDARG);
}

TEST(BoundedCopy, CopiesAtMostTheCountWithItsTerminator) {
  struct Case {
    const char* what;
    std::size_t count;
    const wchar_t* source;
    HRESULT expected;
    std::wstring result;  // what the destination holds afterwards
  };
  const Case cases[] = {
      {"fits", 8, L"taro", S_OK, L"taro"},
      {"fits exactly", 5, L"taro", S_OK, L"taro"},
      {"one short", 4, L"taro", STRSAFE_E_INSUFFICIENT_BUFFER, L"tar"},
      {"room for the terminator only", 1, L"taro", STRSAFE_E_INSUFFICIENT_BUFFER, L""},
      {"empty text", 1, L"", S_OK, L""},
      {"count 0", 0, L"taro", E_INVALIDARG, L"#######"},
      {"count above the signed 32-bit maximum", 0x80000000u, L"taro", E_INVALIDARG, L"#######"},
      {"count at the signed 32-bit maximum", 0x7FFFFFFFu, L"taro", S_OK, L"taro"},
      {"no source", 8, nullptr, E_INVALIDARG, L"#######"},
  };
  for (const Case& c : cases) {
    wchar_t destination[8] = L"#######";
    EXPECT_EQ(CopyWideStringBounded(destination, c.count, c.source), c.expected) << c.what;
    EXPECT_EQ(std::wstring(destination), c.result) << c.what;
  }
  EXPECT_EQ(CopyWideStringBounded(nullptr, 8, L"taro"), E_INVALIDARG);
}

}  // namespace
