// Packing a sign-in for the logon UI, over a scripted LSA and credential protection: the packed
// logon against golden bytes written from the documented layout, the split of qualified names,
// the length limit, the protection rules, the package look-up, the Microsoft-account path and
// the failures. The task allocator is watched throughout: no block may still hold the password,
// plain or protected, when it is freed, and nothing may be left allocated.
#include <gtest/gtest.h>

#include <objbase.h>

#include <cstring>
#include <string>
#include <vector>

#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/logon/tests/golden/packed_logon.inc"
#include "credentialprovider/logon/kerb_logon.h"
#include "credentialprovider/logon/logon_serialization.h"
#include "foundation/secure/wipe.h"
#include "testing/logonfake/fake_logon_api.h"
#include "testing/taskmemoryspy/task_memory_spy.h"

namespace {

using namespace CredentialProvider;
using Testing::CFakeLogonApi;

const HRESULT kArithmeticOverflow = static_cast<HRESULT>(0x80070216L);
const NTSTATUS kStatusUnsuccessful = static_cast<NTSTATUS>(0xC0000001L);

class LogonPacking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_TRUE(spy.Register());
    spy.WatchSecret(kGoldenPlainPassword);
    spy.WatchSecret(kGoldenProtectedPassword);
  }
  void TearDown() override {
    EXPECT_TRUE(spy.SecretsFreedUnwiped().empty()) << "a copy of the password was freed without being zeroed";
    EXPECT_EQ(spy.LiveBlocks(), 0u) << "task memory left allocated";
    EXPECT_EQ(spy.FreesOfUnknownBlocks(), 0);
    EXPECT_FALSE(api.handleLeaked()) << "an LSA handle was not deregistered";
    spy.Revoke();
    ::CoUninitialize();
  }

  // What the owner of a serialization does with it in the end: zero it, then free it.
  static std::vector<unsigned char> TakeBytes(CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION& s) {
    std::vector<unsigned char> bytes(s.rgbSerialization, s.rgbSerialization + s.cbSerialization);
    Secure::SecureZero(s.rgbSerialization, s.cbSerialization);
    ::CoTaskMemFree(s.rgbSerialization);
    s.rgbSerialization = nullptr;
    return bytes;
  }

  static std::vector<unsigned char> Bytes(const unsigned char* data, std::size_t size) {
    return std::vector<unsigned char>(data, data + size);
  }

  static std::wstring Text(PWSTR text) {
    std::wstring copy = text != nullptr ? text : L"(null)";
    if (text != nullptr) {
      Secure::SecureZero(text, copy.size() * sizeof(wchar_t));
      ::CoTaskMemFree(text);
    }
    return copy;
  }

  HRESULT Serialize(PCWSTR qualifiedName, CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, int localAccount) {
    response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
    std::memset(&serialization, 0, sizeof serialization);
    return BuildLogonSerialization(kGoldenPlainPassword, qualifiedName, scenario, localAccount, &response,
                                   &serialization, api);
  }

  Testing::CTaskMemorySpy spy;
  CFakeLogonApi api;
  CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION serialization{};
};

struct GoldenCase {
  CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario;
  std::vector<unsigned char> golden;
};

std::vector<GoldenCase> GoldenCases() {
  return {{CPUS_LOGON, std::vector<unsigned char>(kGoldenLogon, kGoldenLogon + sizeof kGoldenLogon)},
          {CPUS_UNLOCK_WORKSTATION, std::vector<unsigned char>(kGoldenUnlock, kGoldenUnlock + sizeof kGoldenUnlock)}};
}

TEST_F(LogonPacking, PackedLogonAndUnlockMatchTheGoldenBytes) {
  for (const GoldenCase& c : GoldenCases()) {
    KERB_INTERACTIVE_UNLOCK_LOGON logon;
    ASSERT_EQ(KerbInteractiveUnlockLogonInit(kGoldenDomain, kGoldenUser, kGoldenProtectedPassword, c.scenario, &logon),
              S_OK);
    BYTE* packed = nullptr;
    DWORD size = 0;
    ASSERT_EQ(KerbInteractiveUnlockLogonPack(logon, &packed, &size), S_OK);
    const std::vector<unsigned char> bytes(packed, packed + size);
    Secure::SecureZero(packed, size);
    ::CoTaskMemFree(packed);
    EXPECT_EQ(bytes, c.golden) << "scenario " << c.scenario;
    // The domain starts right after the 64-byte structure.
    ASSERT_GE(bytes.size(), 72u);
    EXPECT_EQ(bytes[16], 64u);
  }
}

TEST_F(LogonPacking, TheWholeSerializationCarriesPackageProviderAndThePackedLogon) {
  const std::wstring qualified = std::wstring(kGoldenDomain) + L"\\" + kGoldenUser;
  for (const GoldenCase& c : GoldenCases()) {
    ASSERT_EQ(Serialize(qualified.c_str(), c.scenario, 1), S_OK);
    EXPECT_EQ(response, CPGSR_RETURN_CREDENTIAL_FINISHED);
    EXPECT_EQ(serialization.ulAuthenticationPackage, api.negotiatePackage);
    EXPECT_TRUE(IsEqualCLSID(serialization.clsidCredentialProvider, kProviderClassId));
    EXPECT_EQ(TakeBytes(serialization), c.golden) << "scenario " << c.scenario;
  }
  EXPECT_EQ(api.lookedUpPackages, (std::vector<std::string>{"Negotiate", "Negotiate"}));
  // Protected as the calling user, with the terminator counted.
  EXPECT_EQ(api.protectCounts, (std::vector<DWORD>{9, 9, 9, 9}));
  EXPECT_EQ(api.protectAsSelf, (std::vector<bool>{false, false, false, false}));
}

TEST_F(LogonPacking, SplitTakesTheFirstBackslash) {
  struct Case {
    const wchar_t* name;
    HRESULT expected;
    const wchar_t* domain;
    const wchar_t* user;
  };
  const Case cases[] = {
      {nullptr, E_UNEXPECTED, L"(null)", L"(null)"},
      {L"", E_UNEXPECTED, L"(null)", L"(null)"},
      {L"taro", E_UNEXPECTED, L"(null)", L"(null)"},
      {L"PC\\taro", S_OK, L"PC", L"taro"},
      {L"DOMAIN\\group\\taro", S_OK, L"DOMAIN", L"group\\taro"},
      {L"\\taro", S_OK, L"", L"taro"},
      {L"PC\\", S_OK, L"PC", L""},
  };
  for (const Case& c : cases) {
    PWSTR domain = reinterpret_cast<PWSTR>(1);
    PWSTR user = reinterpret_cast<PWSTR>(1);
    EXPECT_EQ(SplitDomainAndUsername(c.name, &domain, &user), c.expected) << (c.name ? c.name : L"null");
    EXPECT_EQ(Text(domain), c.domain);
    EXPECT_EQ(Text(user), c.user);
  }
}

TEST_F(LogonPacking, TextsOverSixtyFiveThousandBytesAreRefused) {
  // UTF-16 texts have an even number of bytes: 0xFFFE is the longest that fits in 0xFFFF.
  const std::wstring longest(0x7FFF, L'a');
  const std::wstring tooLong(0x8000, L'a');
  struct Case {
    const wchar_t* what;
    const std::wstring& domain;
    const std::wstring& user;
    const std::wstring& password;
    HRESULT expected;
  };
  const std::wstring shortText = L"x";
  const Case cases[] = {
      {L"all at 0xFFFE bytes", longest, longest, longest, S_OK},
      {L"domain at 0x10000", tooLong, shortText, shortText, kArithmeticOverflow},
      {L"user at 0x10000", shortText, tooLong, shortText, kArithmeticOverflow},
      {L"password at 0x10000", shortText, shortText, tooLong, kArithmeticOverflow},
  };
  for (const Case& c : cases) {
    KERB_INTERACTIVE_UNLOCK_LOGON logon;
    ASSERT_EQ(KerbInteractiveUnlockLogonInit(c.domain.c_str(), c.user.c_str(), c.password.c_str(), CPUS_LOGON, &logon),
              c.expected)
        << c.what;
    if (c.expected != S_OK) continue;
    EXPECT_EQ(logon.Logon.Password.Length, 0xFFFEu);
    BYTE* packed = nullptr;
    DWORD size = 0;
    ASSERT_EQ(KerbInteractiveUnlockLogonPack(logon, &packed, &size), S_OK);
    EXPECT_EQ(size, 64u + 3u * 0xFFFEu);
    ::CoTaskMemFree(packed);
  }

  // A password that only its protection makes too long fails as a whole, with nothing left.
  const std::wstring nearLimit(0x7FFE, L'p');
  spy.WatchSecret(nearLimit.substr(0, 64));
  EXPECT_EQ(BuildLogonSerialization(nearLimit.c_str(), L"PC\\taro", CPUS_LOGON, 1, &response, &serialization, api),
            kArithmeticOverflow);
  EXPECT_EQ(serialization.rgbSerialization, nullptr);
}

TEST_F(LogonPacking, MessageTypeFollowsTheScenario) {
  struct Case {
    CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario;
    HRESULT expected;
    int messageType;
  };
  const Case cases[] = {{CPUS_LOGON, S_OK, 2},
                        {CPUS_UNLOCK_WORKSTATION, S_OK, 7},
                        {CPUS_CREDUI, S_OK, 0},
                        {CPUS_CHANGE_PASSWORD, E_INVALIDARG, -1},
                        {CPUS_INVALID, E_INVALIDARG, -1}};
  for (const Case& c : cases) {
    KERB_INTERACTIVE_UNLOCK_LOGON logon;
    std::memset(&logon, 0xFF, sizeof logon);
    ASSERT_EQ(KerbInteractiveUnlockLogonInit(L"D", L"U", L"P", c.scenario, &logon), c.expected) << c.scenario;
    if (c.expected == S_OK) {
      EXPECT_EQ(static_cast<int>(logon.Logon.MessageType), c.messageType) << c.scenario;
    }
  }
}

TEST_F(LogonPacking, ProtectionRules) {
  struct Case {
    const char* what;
    CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario;
    CRED_PROTECTION_TYPE reported;
    bool isProtectedFails;
    std::wstring expected;
    std::vector<DWORD> protectCounts;
  };
  const std::wstring plain = kGoldenPlainPassword;
  const std::wstring protectedText = kGoldenProtectedPassword;
  const Case cases[] = {
      {"CredUI copies", CPUS_CREDUI, CredUnprotected, false, plain, {}},
      {"protected already", CPUS_LOGON, CredUserProtection, false, plain, {}},
      {"protected for a trusted caller", CPUS_UNLOCK_WORKSTATION, CredTrustedProtection, false, plain, {}},
      {"plain at logon", CPUS_LOGON, CredUnprotected, false, protectedText, {9, 9}},
      {"plain at unlock", CPUS_UNLOCK_WORKSTATION, CredUnprotected, false, protectedText, {9, 9}},
      {"no answer whether protected", CPUS_LOGON, CredUnprotected, true, protectedText, {9, 9}},
  };
  for (const Case& c : cases) {
    CFakeLogonApi fake;
    fake.reportedProtection = c.reported;
    fake.isProtectedFails = c.isProtectedFails;
    PWSTR copy = nullptr;
    ASSERT_EQ(ProtectIfNecessaryAndCopyPassword(kGoldenPlainPassword, c.scenario, &copy, fake), S_OK) << c.what;
    EXPECT_EQ(Text(copy), c.expected) << c.what;
    EXPECT_EQ(fake.protectCounts, c.protectCounts) << c.what;
    if (c.scenario == CPUS_CREDUI) {
      EXPECT_EQ(fake.isProtectedCalls, 0) << c.what;
    }
  }
}

TEST_F(LogonPacking, InCredUiThePasswordIsNeverProtected) {
  ASSERT_EQ(Serialize(L"PC\\taro", CPUS_CREDUI, 1), S_OK);
  EXPECT_TRUE(api.protectCounts.empty());
  EXPECT_EQ(api.isProtectedCalls, 0);
  const std::vector<unsigned char> bytes = TakeBytes(serialization);
  ASSERT_EQ(bytes.size(), 64u + (2 + 4 + 8) * sizeof(wchar_t));
  EXPECT_EQ(bytes[0], 0u) << "message type 0";
  EXPECT_EQ(0, std::memcmp(bytes.data() + 64 + 12, kGoldenPlainPassword, 8 * sizeof(wchar_t)));
}

TEST_F(LogonPacking, FailuresComeBackUnchangedWithNothingLeftBehind) {
  struct Case {
    const char* what;
    void (*script)(CFakeLogonApi&);
    const wchar_t* qualifiedName;
    int localAccount;
    HRESULT expected;
  };
  const Case cases[] = {
      {"missing name", [](CFakeLogonApi&) {}, nullptr, 1, E_UNEXPECTED},
      {"empty name", [](CFakeLogonApi&) {}, L"", 1, E_UNEXPECTED},
      {"empty Microsoft-account name", [](CFakeLogonApi&) {}, L"", 0, E_UNEXPECTED},
      {"no backslash", [](CFakeLogonApi&) {}, L"taro", 1, E_UNEXPECTED},
      {"LSA connection", [](CFakeLogonApi& f) { f.connectStatus = kStatusUnsuccessful; }, L"PC\\taro", 1,
       static_cast<HRESULT>(0xD0000001L)},
      {"package look-up", [](CFakeLogonApi& f) { f.lookupStatus = kStatusUnsuccessful; }, L"PC\\taro", 1,
       static_cast<HRESULT>(0xD0000001L)},
      {"protection size query", [](CFakeLogonApi& f) { f.protectSizeError = ERROR_INVALID_PARAMETER; }, L"PC\\taro",
       1, HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER)},
      {"protection size query without error code", [](CFakeLogonApi& f) { f.protectSizeError = ERROR_SUCCESS; },
       L"PC\\taro", 1, E_FAIL},
      {"protection size query that succeeds", [](CFakeLogonApi& f) { f.protectSizeQuerySucceeds = true; },
       L"PC\\taro", 1, E_UNEXPECTED},
      {"protection", [](CFakeLogonApi& f) { f.protectError = ERROR_ACCESS_DENIED; }, L"PC\\taro", 1,
       HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
      {"Microsoft account: package look-up", [](CFakeLogonApi& f) { f.lookupStatus = kStatusUnsuccessful; },
       L"MicrosoftAccount\\taro@example.com", 0, static_cast<HRESULT>(0xD0000001L)},
      {"Microsoft account: size query with another error",
       [](CFakeLogonApi& f) { f.packSizeError = ERROR_NOT_SUPPORTED; }, L"MicrosoftAccount\\taro@example.com", 0,
       HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED)},
      {"Microsoft account: size query that succeeds", [](CFakeLogonApi& f) { f.packSizeQuerySucceeds = true; },
       L"MicrosoftAccount\\taro@example.com", 0, E_UNEXPECTED},
      {"Microsoft account: packing", [](CFakeLogonApi& f) { f.packError = ERROR_INVALID_PARAMETER; },
       L"MicrosoftAccount\\taro@example.com", 0, HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER)},
  };
  for (const Case& c : cases) {
    CFakeLogonApi fake;
    c.script(fake);
    response = CPGSR_NO_CREDENTIAL_NOT_FINISHED;
    std::memset(&serialization, 0, sizeof serialization);
    EXPECT_EQ(BuildLogonSerialization(kGoldenPlainPassword, c.qualifiedName, CPUS_LOGON, c.localAccount, &response,
                                      &serialization, fake),
              c.expected)
        << c.what;
    EXPECT_EQ(response, CPGSR_NO_CREDENTIAL_NOT_FINISHED) << c.what;
    EXPECT_EQ(serialization.rgbSerialization, nullptr) << c.what;
    EXPECT_FALSE(fake.handleLeaked()) << c.what;
    EXPECT_EQ(spy.LiveBlocks(), 0u) << c.what;
    if (c.qualifiedName == nullptr || *c.qualifiedName == L'\0') {
      EXPECT_EQ(fake.connects, 0) << c.what;
    }
  }
  EXPECT_EQ(BuildLogonSerialization(nullptr, L"PC\\taro", CPUS_LOGON, 1, &response, &serialization, api),
            E_INVALIDARG);
}

TEST_F(LogonPacking, NegotiatePackageLookUp) {
  ULONG package = 0;
  ASSERT_EQ(RetrieveNegotiateAuthPackage(&package, api), S_OK);
  EXPECT_EQ(package, api.negotiatePackage);
  EXPECT_EQ(api.lookedUpPackages, std::vector<std::string>{"Negotiate"});
  EXPECT_EQ(api.deregisters, 1);

  CFakeLogonApi refused;
  refused.connectStatus = kStatusUnsuccessful;
  package = 7;
  EXPECT_EQ(RetrieveNegotiateAuthPackage(&package, refused), HRESULT_FROM_NT(kStatusUnsuccessful));
  EXPECT_EQ(package, 0u);
  EXPECT_TRUE(refused.lookedUpPackages.empty());

  CFakeLogonApi unknown;
  unknown.lookupStatus = static_cast<NTSTATUS>(0xC00000FEL);  // STATUS_NO_SUCH_PACKAGE
  EXPECT_EQ(RetrieveNegotiateAuthPackage(&package, unknown), HRESULT_FROM_NT(0xC00000FEL));
  EXPECT_EQ(unknown.deregisters, 1) << "the connection is closed after a failed look-up";
}

TEST_F(LogonPacking, MicrosoftAccountsArePackedByTheSystem) {
  const wchar_t name[] = L"MicrosoftAccount\\taro@example.com";
  ASSERT_EQ(Serialize(name, CPUS_LOGON, 0), S_OK);
  EXPECT_EQ(response, CPGSR_RETURN_CREDENTIAL_FINISHED);
  EXPECT_EQ(serialization.ulAuthenticationPackage, api.negotiatePackage);
  EXPECT_TRUE(IsEqualCLSID(serialization.clsidCredentialProvider, kProviderClassId));
  const std::wstring packed = CFakeLogonApi::PackedForm(name, kGoldenPlainPassword);
  const std::vector<unsigned char> bytes = TakeBytes(serialization);
  EXPECT_EQ(bytes, Bytes(reinterpret_cast<const unsigned char*>(packed.data()), packed.size() * sizeof(wchar_t)));
  // Protected credentials of an identity provider, asked for the size first.
  EXPECT_EQ(api.packFlags, (std::vector<DWORD>{9, 9}));
  EXPECT_TRUE(api.protectCounts.empty());
}

}  // namespace
