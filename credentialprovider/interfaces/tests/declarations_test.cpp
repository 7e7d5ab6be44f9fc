// The hand-written credential-provider declarations against their documented layout: every
// vtable slot of every interface is called as the logon UI calls it, by position, and must
// reach the method documented for that position; the ids and structure layouts are checked
// against their documented texts and sizes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"

namespace {

// A test object of one interface; each method notes its own name.
template <class Interface>
class CProbe : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return Answer("QueryInterface"); }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(Answer("AddRef")); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(Answer("Release")); }

  // Calls the object's vtable slot `index` the way a caller that knows only the layout does.
  std::string CallSlot(std::size_t index) {
    using Slot = HRESULT(STDMETHODCALLTYPE*)(void*, std::uintptr_t, std::uintptr_t, std::uintptr_t, std::uintptr_t,
                                              std::uintptr_t);
    void* self = static_cast<Interface*>(this);
    void** vtable = *reinterpret_cast<void***>(self);
    m_answered = "(none)";
    reinterpret_cast<Slot>(vtable[index])(self, 0, 0, 0, 0, 0);
    return m_answered;
  }

 protected:
  HRESULT Answer(const char* name) {
    m_answered = name;
    return S_OK;
  }

 private:
  std::string m_answered;
};

#define ANSWER(name, ...) \
  HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { return this->Answer(#name); }

class CProviderProbe : public CProbe<ICredentialProvider> {
  ANSWER(SetUsageScenario, CREDENTIAL_PROVIDER_USAGE_SCENARIO, DWORD)
  ANSWER(SetSerialization, const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*)
  ANSWER(Advise, ICredentialProviderEvents*, UINT_PTR)
  ANSWER(UnAdvise)
  ANSWER(GetFieldDescriptorCount, DWORD*)
  ANSWER(GetFieldDescriptorAt, DWORD, CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR**)
  ANSWER(GetCredentialCount, DWORD*, DWORD*, BOOL*)
  ANSWER(GetCredentialAt, DWORD, ICredentialProviderCredential**)
};

class CSetUserArrayProbe : public CProbe<ICredentialProviderSetUserArray> {
  ANSWER(SetUserArray, ICredentialProviderUserArray*)
};

#define CREDENTIAL_METHODS                                                                                        \
  ANSWER(Advise, ICredentialProviderCredentialEvents*)                                                            \
  ANSWER(UnAdvise)                                                                                                \
  ANSWER(SetSelected, BOOL*)                                                                                      \
  ANSWER(SetDeselected)                                                                                           \
  ANSWER(GetFieldState, DWORD, CREDENTIAL_PROVIDER_FIELD_STATE*, CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE*)    \
  ANSWER(GetStringValue, DWORD, LPWSTR*)                                                                          \
  ANSWER(GetBitmapValue, DWORD, HBITMAP*)                                                                         \
  ANSWER(GetCheckboxValue, DWORD, BOOL*, LPWSTR*)                                                                 \
  ANSWER(GetSubmitButtonValue, DWORD, DWORD*)                                                                     \
  ANSWER(GetComboBoxValueCount, DWORD, DWORD*, DWORD*)                                                            \
  ANSWER(GetComboBoxValueAt, DWORD, DWORD, LPWSTR*)                                                               \
  ANSWER(SetStringValue, DWORD, LPCWSTR)                                                                          \
  ANSWER(SetCheckboxValue, DWORD, BOOL)                                                                           \
  ANSWER(SetComboBoxSelectedValue, DWORD, DWORD)                                                                  \
  ANSWER(CommandLinkClicked, DWORD)                                                                               \
  ANSWER(GetSerialization, CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE*,                                       \
         CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*, LPWSTR*, CREDENTIAL_PROVIDER_STATUS_ICON*)                \
  ANSWER(ReportResult, NTSTATUS, NTSTATUS, LPWSTR*, CREDENTIAL_PROVIDER_STATUS_ICON*)

class CCredentialProbe : public CProbe<ICredentialProviderCredential> {
  CREDENTIAL_METHODS
};

class CCredential2Probe : public CProbe<ICredentialProviderCredential2> {
  CREDENTIAL_METHODS
  ANSWER(GetUserSid, LPWSTR*)
};

class CFieldOptionsProbe : public CProbe<ICredentialProviderCredentialWithFieldOptions> {
  ANSWER(GetFieldOptions, DWORD, CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS*)
};

#define CREDENTIAL_EVENTS_METHODS                                                                                 \
  ANSWER(SetFieldState, ICredentialProviderCredential*, DWORD, CREDENTIAL_PROVIDER_FIELD_STATE)                   \
  ANSWER(SetFieldInteractiveState, ICredentialProviderCredential*, DWORD,                                         \
         CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE)                                                             \
  ANSWER(SetFieldString, ICredentialProviderCredential*, DWORD, LPCWSTR)                                          \
  ANSWER(SetFieldCheckbox, ICredentialProviderCredential*, DWORD, BOOL, LPCWSTR)                                  \
  ANSWER(SetFieldBitmap, ICredentialProviderCredential*, DWORD, HBITMAP)                                          \
  ANSWER(SetFieldComboBoxSelectedItem, ICredentialProviderCredential*, DWORD, DWORD)                              \
  ANSWER(DeleteFieldComboBoxItem, ICredentialProviderCredential*, DWORD, DWORD)                                   \
  ANSWER(AppendFieldComboBoxItem, ICredentialProviderCredential*, DWORD, LPCWSTR)                                 \
  ANSWER(SetFieldSubmitButton, ICredentialProviderCredential*, DWORD, DWORD)                                      \
  ANSWER(OnCreatingWindow, HWND*)

class CCredentialEventsProbe : public CProbe<ICredentialProviderCredentialEvents> {
  CREDENTIAL_EVENTS_METHODS
};

class CCredentialEvents2Probe : public CProbe<ICredentialProviderCredentialEvents2> {
  CREDENTIAL_EVENTS_METHODS
  ANSWER(BeginFieldUpdates)
  ANSWER(EndFieldUpdates)
  ANSWER(SetFieldOptions, ICredentialProviderCredential*, DWORD, CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS)
};

class CProviderEventsProbe : public CProbe<ICredentialProviderEvents> {
  ANSWER(CredentialsChanged, UINT_PTR)
};

class CFilterProbe : public CProbe<ICredentialProviderFilter> {
  ANSWER(Filter, CREDENTIAL_PROVIDER_USAGE_SCENARIO, DWORD, GUID*, BOOL*, DWORD)
  ANSWER(UpdateRemoteCredential, const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*,
         CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*)
};

class CUserProbe : public CProbe<ICredentialProviderUser> {
  ANSWER(GetSid, LPWSTR*)
  ANSWER(GetProviderID, GUID*)
  ANSWER(GetStringValue, REFPROPERTYKEY, LPWSTR*)
  ANSWER(GetValue, REFPROPERTYKEY, PROPVARIANT*)
};

class CUserArrayProbe : public CProbe<ICredentialProviderUserArray> {
  ANSWER(SetProviderFilter, REFGUID)
  ANSWER(GetAccountOptions, CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS*)
  ANSWER(GetCount, DWORD*)
  ANSWER(GetAt, DWORD, ICredentialProviderUser**)
};

// The documented order: the three IUnknown methods, then the interface's own.
std::vector<std::string> Documented(std::vector<std::string> own) {
  std::vector<std::string> all = {"QueryInterface", "AddRef", "Release"};
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

const std::vector<std::string> kCredential = {
    "Advise",           "UnAdvise",         "SetSelected",           "SetDeselected",
    "GetFieldState",    "GetStringValue",   "GetBitmapValue",        "GetCheckboxValue",
    "GetSubmitButtonValue", "GetComboBoxValueCount", "GetComboBoxValueAt", "SetStringValue",
    "SetCheckboxValue", "SetComboBoxSelectedValue", "CommandLinkClicked", "GetSerialization",
    "ReportResult"};

const std::vector<std::string> kCredentialEvents = {
    "SetFieldState",        "SetFieldInteractiveState", "SetFieldString",
    "SetFieldCheckbox",     "SetFieldBitmap",           "SetFieldComboBoxSelectedItem",
    "DeleteFieldComboBoxItem", "AppendFieldComboBoxItem", "SetFieldSubmitButton",
    "OnCreatingWindow"};

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

template <class Probe>
void ExpectSlotOrder(const char* name, const std::vector<std::string>& documented) {
  Probe probe;
  for (std::size_t slot = 0; slot < documented.size(); ++slot)
    EXPECT_EQ(probe.CallSlot(slot), documented[slot]) << name << " slot " << slot;
}

TEST(CredentialProviderDeclarations, EverySlotReachesTheDocumentedMethod) {
  ExpectSlotOrder<CProviderProbe>(
      "ICredentialProvider",
      Documented({"SetUsageScenario", "SetSerialization", "Advise", "UnAdvise", "GetFieldDescriptorCount",
                  "GetFieldDescriptorAt", "GetCredentialCount", "GetCredentialAt"}));
  ExpectSlotOrder<CSetUserArrayProbe>("ICredentialProviderSetUserArray", Documented({"SetUserArray"}));
  ExpectSlotOrder<CCredentialProbe>("ICredentialProviderCredential", Documented(kCredential));
  ExpectSlotOrder<CCredential2Probe>("ICredentialProviderCredential2",
                                     Documented(With(kCredential, {"GetUserSid"})));
  ExpectSlotOrder<CFieldOptionsProbe>("ICredentialProviderCredentialWithFieldOptions",
                                      Documented({"GetFieldOptions"}));
  ExpectSlotOrder<CCredentialEventsProbe>("ICredentialProviderCredentialEvents", Documented(kCredentialEvents));
  ExpectSlotOrder<CCredentialEvents2Probe>(
      "ICredentialProviderCredentialEvents2",
      Documented(With(kCredentialEvents, {"BeginFieldUpdates", "EndFieldUpdates", "SetFieldOptions"})));
  ExpectSlotOrder<CProviderEventsProbe>("ICredentialProviderEvents", Documented({"CredentialsChanged"}));
  ExpectSlotOrder<CFilterProbe>("ICredentialProviderFilter", Documented({"Filter", "UpdateRemoteCredential"}));
  ExpectSlotOrder<CUserProbe>("ICredentialProviderUser",
                              Documented({"GetSid", "GetProviderID", "GetStringValue", "GetValue"}));
  ExpectSlotOrder<CUserArrayProbe>("ICredentialProviderUserArray",
                                   Documented({"SetProviderFilter", "GetAccountOptions", "GetCount", "GetAt"}));
}

GUID Parse(const wchar_t* text) {
  GUID guid{};
  EXPECT_EQ(::CLSIDFromString(text, &guid), NOERROR) << "not a GUID text";
  return guid;
}

TEST(CredentialProviderDeclarations, IdsAreTheDocumentedOnes) {
  struct Case {
    const char* name;
    const GUID& declared;
    const GUID& byUuidof;
    const wchar_t* documented;
  };
  const Case cases[] = {
      {"ICredentialProvider", IID_ICredentialProvider, __uuidof(ICredentialProvider),
       L"{D27C3481-5A1C-45B2-8AAA-C20EBBE8229E}"},
      {"ICredentialProviderSetUserArray", IID_ICredentialProviderSetUserArray,
       __uuidof(ICredentialProviderSetUserArray), L"{095C1484-1C0C-4388-9C6D-500E61BF84BD}"},
      {"ICredentialProviderCredential", IID_ICredentialProviderCredential, __uuidof(ICredentialProviderCredential),
       L"{63913A93-40C1-481A-818D-4072FF8C70CC}"},
      {"ICredentialProviderCredential2", IID_ICredentialProviderCredential2, __uuidof(ICredentialProviderCredential2),
       L"{FD672C54-40EA-4D6E-9B49-CFB1A7507BD7}"},
      {"ICredentialProviderCredentialWithFieldOptions", IID_ICredentialProviderCredentialWithFieldOptions,
       __uuidof(ICredentialProviderCredentialWithFieldOptions), L"{DBC6FB30-C843-49E3-A645-573E6F39446A}"},
      {"ICredentialProviderCredentialEvents", IID_ICredentialProviderCredentialEvents,
       __uuidof(ICredentialProviderCredentialEvents), L"{FA6FA76B-66B7-4B11-95F1-86171118E816}"},
      {"ICredentialProviderCredentialEvents2", IID_ICredentialProviderCredentialEvents2,
       __uuidof(ICredentialProviderCredentialEvents2), L"{B53C00B6-9922-4B78-B1F4-DDFE774DC39B}"},
      {"ICredentialProviderEvents", IID_ICredentialProviderEvents, __uuidof(ICredentialProviderEvents),
       L"{34201E5A-A787-41A3-A5A4-BD6DCF2A854E}"},
      {"ICredentialProviderFilter", IID_ICredentialProviderFilter, __uuidof(ICredentialProviderFilter),
       L"{A5DA53F9-D475-4080-A120-910C4A739880}"},
      {"ICredentialProviderUser", IID_ICredentialProviderUser, __uuidof(ICredentialProviderUser),
       L"{13793285-3EA6-40FD-B420-15F47DA41FBB}"},
      {"ICredentialProviderUserArray", IID_ICredentialProviderUserArray, __uuidof(ICredentialProviderUserArray),
       L"{90C119AE-0F18-4520-A1F1-114366A40FE8}"},
      {"Identity_LocalUserProvider", Identity_LocalUserProvider, Identity_LocalUserProvider,
       L"{A198529B-730F-4089-B646-A12557F5665E}"},
  };
  for (const Case& c : cases) {
    const GUID documented = Parse(c.documented);
    EXPECT_TRUE(IsEqualGUID(c.declared, documented)) << c.name;
    EXPECT_TRUE(IsEqualGUID(c.byUuidof, documented)) << c.name << " (__uuidof)";
  }
}

TEST(CredentialProviderDeclarations, StructuresHaveTheDocumentedLayout) {
  EXPECT_EQ(sizeof(CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION), 32u);
  EXPECT_EQ(offsetof(CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION, clsidCredentialProvider), 4u);
  EXPECT_EQ(offsetof(CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION, cbSerialization), 20u);
  EXPECT_EQ(offsetof(CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION, rgbSerialization), 24u);
  EXPECT_EQ(sizeof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR), 32u);
  EXPECT_EQ(offsetof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR, cpft), 4u);
  EXPECT_EQ(offsetof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR, pszLabel), 8u);
  EXPECT_EQ(offsetof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR, guidFieldType), 16u);
  EXPECT_EQ(sizeof(KERB_INTERACTIVE_UNLOCK_LOGON), 64u);
  EXPECT_EQ(sizeof(CREDENTIAL_PROVIDER_USAGE_SCENARIO), 4u);
  EXPECT_EQ(CREDENTIAL_PROVIDER_NO_DEFAULT, 0xFFFFFFFFu);
  EXPECT_EQ(CRED_PACK_PROTECTED_CREDENTIALS | CRED_PACK_ID_PROVIDER_CREDENTIALS, 9);
}

TEST(CredentialProviderDeclarations, EnumerationsHaveTheDocumentedValues) {
  const std::vector<int> declared = {
      CPUS_INVALID, CPUS_LOGON, CPUS_UNLOCK_WORKSTATION, CPUS_CHANGE_PASSWORD, CPUS_CREDUI, CPUS_PLAP,
      CPFT_INVALID, CPFT_LARGE_TEXT, CPFT_SMALL_TEXT, CPFT_COMMAND_LINK, CPFT_EDIT_TEXT, CPFT_PASSWORD_TEXT,
      CPFT_TILE_IMAGE, CPFT_CHECKBOX, CPFT_COMBOBOX, CPFT_SUBMIT_BUTTON,
      CPFS_HIDDEN, CPFS_DISPLAY_IN_SELECTED_TILE, CPFS_DISPLAY_IN_DESELECTED_TILE, CPFS_DISPLAY_IN_BOTH,
      CPFIS_NONE, CPFIS_READONLY, CPFIS_DISABLED, CPFIS_FOCUSED,
      CPGSR_NO_CREDENTIAL_NOT_FINISHED, CPGSR_NO_CREDENTIAL_FINISHED, CPGSR_RETURN_CREDENTIAL_FINISHED,
      CPGSR_RETURN_NO_CREDENTIAL_FINISHED,
      CPSI_NONE, CPSI_ERROR, CPSI_WARNING, CPSI_SUCCESS,
      CPCFO_NONE, CPCFO_ENABLE_PASSWORD_REVEAL, CPCFO_IS_EMAIL_ADDRESS, CPCFO_ENABLE_TOUCH_KEYBOARD_AUTO_INVOKE,
      CPCFO_NUMBERS_ONLY,
      CPAO_NONE, CPAO_EMPTY_LOCAL, CPAO_EMPTY_CONNECTED};
  const std::vector<int> documented = {0, 1, 2, 3, 4, 5,
                                       0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                       0, 1, 2, 3,
                                       0, 1, 2, 3,
                                       0, 1, 2, 3,
                                       0, 1, 2, 3,
                                       0, 1, 2, 4, 8,
                                       0, 1, 2};
  EXPECT_EQ(declared, documented);
}

}  // namespace
