// The Windows credential-provider interfaces, enumerations and structures that the provider,
// its credentials and its filter implement or call. Declared here from their documented
// layout: the order of the methods is the order of the vtable slots the logon UI calls.
// CPFG_CREDENTIAL_PROVIDER_LOGO and _LABEL come from <shlguid.h>, PKEY_Identity_QualifiedUserName
// from <propkey.h>.
#pragma once

#include <windows.h>
#include <ntsecapi.h>
#include <objbase.h>
#include <propidl.h>
#include <propkeydef.h>
#include <unknwn.h>
#include <wtypes.h>

// --- Enumerations -------------------------------------------------------------------------

enum CREDENTIAL_PROVIDER_USAGE_SCENARIO {
  CPUS_INVALID = 0,
  CPUS_LOGON = 1,
  CPUS_UNLOCK_WORKSTATION = 2,
  CPUS_CHANGE_PASSWORD = 3,
  CPUS_CREDUI = 4,
  CPUS_PLAP = 5,
};

enum CREDENTIAL_PROVIDER_FIELD_TYPE {
  CPFT_INVALID = 0,
  CPFT_LARGE_TEXT = 1,
  CPFT_SMALL_TEXT = 2,
  CPFT_COMMAND_LINK = 3,
  CPFT_EDIT_TEXT = 4,
  CPFT_PASSWORD_TEXT = 5,
  CPFT_TILE_IMAGE = 6,
  CPFT_CHECKBOX = 7,
  CPFT_COMBOBOX = 8,
  CPFT_SUBMIT_BUTTON = 9,
};

enum CREDENTIAL_PROVIDER_FIELD_STATE {
  CPFS_HIDDEN = 0,
  CPFS_DISPLAY_IN_SELECTED_TILE = 1,
  CPFS_DISPLAY_IN_DESELECTED_TILE = 2,
  CPFS_DISPLAY_IN_BOTH = 3,
};

enum CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE {
  CPFIS_NONE = 0,
  CPFIS_READONLY = 1,
  CPFIS_DISABLED = 2,
  CPFIS_FOCUSED = 3,
};

enum CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE {
  CPGSR_NO_CREDENTIAL_NOT_FINISHED = 0,
  CPGSR_NO_CREDENTIAL_FINISHED = 1,
  CPGSR_RETURN_CREDENTIAL_FINISHED = 2,
  CPGSR_RETURN_NO_CREDENTIAL_FINISHED = 3,
};

enum CREDENTIAL_PROVIDER_STATUS_ICON {
  CPSI_NONE = 0,
  CPSI_ERROR = 1,
  CPSI_WARNING = 2,
  CPSI_SUCCESS = 3,
};

// Flags.
enum CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS {
  CPCFO_NONE = 0,
  CPCFO_ENABLE_PASSWORD_REVEAL = 0x1,
  CPCFO_IS_EMAIL_ADDRESS = 0x2,
  CPCFO_ENABLE_TOUCH_KEYBOARD_AUTO_INVOKE = 0x4,
  CPCFO_NUMBERS_ONLY = 0x8,
};

// Flags.
enum CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS {
  CPAO_NONE = 0,
  CPAO_EMPTY_LOCAL = 0x1,
  CPAO_EMPTY_CONNECTED = 0x2,
};

#define CREDENTIAL_PROVIDER_NO_DEFAULT ((DWORD)-1)

// Flags of CredPackAuthenticationBufferW that <wincred.h> does not carry.
#ifndef CRED_PACK_PROTECTED_CREDENTIALS
#define CRED_PACK_PROTECTED_CREDENTIALS 0x1
#endif
#ifndef CRED_PACK_ID_PROVIDER_CREDENTIALS
#define CRED_PACK_ID_PROVIDER_CREDENTIALS 0x8
#endif

// --- Structures ---------------------------------------------------------------------------

struct CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR {
  DWORD dwFieldID;
  CREDENTIAL_PROVIDER_FIELD_TYPE cpft;
  LPWSTR pszLabel;
  GUID guidFieldType;
};

struct CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION {
  ULONG ulAuthenticationPackage;
  GUID clsidCredentialProvider;
  ULONG cbSerialization;
  byte* rgbSerialization;
};

// The provider id that ICredentialProviderUser::GetProviderID answers for a local account.
inline constexpr GUID Identity_LocalUserProvider = {
    0xA198529B, 0x730F, 0x4089, {0xB6, 0x46, 0xA1, 0x25, 0x57, 0xF5, 0x66, 0x5E}};

// --- Interfaces ---------------------------------------------------------------------------

struct ICredentialProviderCredential;
struct ICredentialProviderCredentialEvents;
struct ICredentialProviderEvents;
struct ICredentialProviderUser;
struct ICredentialProviderUserArray;

struct ICredentialProviderCredentialEvents : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFieldState(ICredentialProviderCredential* credential, DWORD fieldId,
                                                  CREDENTIAL_PROVIDER_FIELD_STATE state) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldInteractiveState(ICredentialProviderCredential* credential, DWORD fieldId,
                                                             CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE state) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldString(ICredentialProviderCredential* credential, DWORD fieldId,
                                                   LPCWSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldCheckbox(ICredentialProviderCredential* credential, DWORD fieldId,
                                                     BOOL checked, LPCWSTR label) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldBitmap(ICredentialProviderCredential* credential, DWORD fieldId,
                                                   HBITMAP bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldComboBoxSelectedItem(ICredentialProviderCredential* credential,
                                                                 DWORD fieldId, DWORD selectedItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteFieldComboBoxItem(ICredentialProviderCredential* credential, DWORD fieldId,
                                                            DWORD item) = 0;
  virtual HRESULT STDMETHODCALLTYPE AppendFieldComboBoxItem(ICredentialProviderCredential* credential, DWORD fieldId,
                                                            LPCWSTR item) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldSubmitButton(ICredentialProviderCredential* credential, DWORD fieldId,
                                                         DWORD adjacentTo) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnCreatingWindow(HWND* window) = 0;
};

struct ICredentialProviderCredentialEvents2 : public ICredentialProviderCredentialEvents {
  virtual HRESULT STDMETHODCALLTYPE BeginFieldUpdates() = 0;
  virtual HRESULT STDMETHODCALLTYPE EndFieldUpdates() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFieldOptions(ICredentialProviderCredential* credential, DWORD fieldId,
                                                    CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS options) = 0;
};

struct ICredentialProviderCredential : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Advise(ICredentialProviderCredentialEvents* events) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnAdvise() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSelected(BOOL* autoLogon) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDeselected() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldState(DWORD fieldId, CREDENTIAL_PROVIDER_FIELD_STATE* state,
                                                  CREDENTIAL_PROVIDER_FIELD_INTERACTIVE_STATE* interactiveState) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStringValue(DWORD fieldId, LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBitmapValue(DWORD fieldId, HBITMAP* bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCheckboxValue(DWORD fieldId, BOOL* checked, LPWSTR* label) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSubmitButtonValue(DWORD fieldId, DWORD* adjacentTo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetComboBoxValueCount(DWORD fieldId, DWORD* count, DWORD* selectedItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetComboBoxValueAt(DWORD fieldId, DWORD item, LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStringValue(DWORD fieldId, LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCheckboxValue(DWORD fieldId, BOOL checked) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetComboBoxSelectedValue(DWORD fieldId, DWORD selectedItem) = 0;
  virtual HRESULT STDMETHODCALLTYPE CommandLinkClicked(DWORD fieldId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSerialization(CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE* response,
                                                     CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization,
                                                     LPWSTR* statusText,
                                                     CREDENTIAL_PROVIDER_STATUS_ICON* statusIcon) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReportResult(NTSTATUS status, NTSTATUS subStatus, LPWSTR* statusText,
                                                 CREDENTIAL_PROVIDER_STATUS_ICON* statusIcon) = 0;
};

struct ICredentialProviderCredential2 : public ICredentialProviderCredential {
  virtual HRESULT STDMETHODCALLTYPE GetUserSid(LPWSTR* sid) = 0;
};

struct ICredentialProviderCredentialWithFieldOptions : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetFieldOptions(DWORD fieldId,
                                                    CREDENTIAL_PROVIDER_CREDENTIAL_FIELD_OPTIONS* options) = 0;
};

struct ICredentialProviderEvents : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CredentialsChanged(UINT_PTR adviseContext) = 0;
};

struct ICredentialProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSerialization(
      const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization) = 0;
  virtual HRESULT STDMETHODCALLTYPE Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnAdvise() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldDescriptorCount(DWORD* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFieldDescriptorAt(DWORD index,
                                                         CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCredentialCount(DWORD* count, DWORD* defaultIndex,
                                                       BOOL* autoLogonWithDefault) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) = 0;
};

struct ICredentialProviderFilter : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags,
                                           GUID* providerClsids, BOOL* allow, DWORD count) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateRemoteCredential(
      const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* in, CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* out) = 0;
};

struct ICredentialProviderUser : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSid(LPWSTR* sid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProviderID(GUID* providerId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStringValue(REFPROPERTYKEY key, LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) = 0;
};

struct ICredentialProviderUserArray : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetProviderFilter(REFGUID guidProviderToFilterTo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAccountOptions(CREDENTIAL_PROVIDER_ACCOUNT_OPTIONS* options) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAt(DWORD index, ICredentialProviderUser** user) = 0;
};

struct ICredentialProviderSetUserArray : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetUserArray(ICredentialProviderUserArray* users) = 0;
};

// --- Interface ids ------------------------------------------------------------------------

inline constexpr IID IID_ICredentialProvider = {
    0xD27C3481, 0x5A1C, 0x45B2, {0x8A, 0xAA, 0xC2, 0x0E, 0xBB, 0xE8, 0x22, 0x9E}};
inline constexpr IID IID_ICredentialProviderSetUserArray = {
    0x095C1484, 0x1C0C, 0x4388, {0x9C, 0x6D, 0x50, 0x0E, 0x61, 0xBF, 0x84, 0xBD}};
inline constexpr IID IID_ICredentialProviderCredential = {
    0x63913A93, 0x40C1, 0x481A, {0x81, 0x8D, 0x40, 0x72, 0xFF, 0x8C, 0x70, 0xCC}};
inline constexpr IID IID_ICredentialProviderCredential2 = {
    0xFD672C54, 0x40EA, 0x4D6E, {0x9B, 0x49, 0xCF, 0xB1, 0xA7, 0x50, 0x7B, 0xD7}};
inline constexpr IID IID_ICredentialProviderCredentialWithFieldOptions = {
    0xDBC6FB30, 0xC843, 0x49E3, {0xA6, 0x45, 0x57, 0x3E, 0x6F, 0x39, 0x44, 0x6A}};
inline constexpr IID IID_ICredentialProviderCredentialEvents = {
    0xFA6FA76B, 0x66B7, 0x4B11, {0x95, 0xF1, 0x86, 0x17, 0x11, 0x18, 0xE8, 0x16}};
inline constexpr IID IID_ICredentialProviderCredentialEvents2 = {
    0xB53C00B6, 0x9922, 0x4B78, {0xB1, 0xF4, 0xDD, 0xFE, 0x77, 0x4D, 0xC3, 0x9B}};
inline constexpr IID IID_ICredentialProviderEvents = {
    0x34201E5A, 0xA787, 0x41A3, {0xA5, 0xA4, 0xBD, 0x6D, 0xCF, 0x2A, 0x85, 0x4E}};
inline constexpr IID IID_ICredentialProviderFilter = {
    0xA5DA53F9, 0xD475, 0x4080, {0xA1, 0x20, 0x91, 0x0C, 0x4A, 0x73, 0x98, 0x80}};
inline constexpr IID IID_ICredentialProviderUser = {
    0x13793285, 0x3EA6, 0x40FD, {0xB4, 0x20, 0x15, 0xF4, 0x7D, 0xA4, 0x1F, 0xBB}};
inline constexpr IID IID_ICredentialProviderUserArray = {
    0x90C119AE, 0x0F18, 0x4520, {0xA1, 0xF1, 0x11, 0x43, 0x66, 0xA4, 0x0F, 0xE8}};

// So that __uuidof and IID_PPV_ARGS work with these interfaces as with the system's own.
__CRT_UUID_DECL(ICredentialProvider, 0xD27C3481, 0x5A1C, 0x45B2, 0x8A, 0xAA, 0xC2, 0x0E, 0xBB, 0xE8, 0x22, 0x9E)
__CRT_UUID_DECL(ICredentialProviderSetUserArray, 0x095C1484, 0x1C0C, 0x4388, 0x9C, 0x6D, 0x50, 0x0E, 0x61, 0xBF,
                0x84, 0xBD)
__CRT_UUID_DECL(ICredentialProviderCredential, 0x63913A93, 0x40C1, 0x481A, 0x81, 0x8D, 0x40, 0x72, 0xFF, 0x8C, 0x70,
                0xCC)
__CRT_UUID_DECL(ICredentialProviderCredential2, 0xFD672C54, 0x40EA, 0x4D6E, 0x9B, 0x49, 0xCF, 0xB1, 0xA7, 0x50, 0x7B,
                0xD7)
__CRT_UUID_DECL(ICredentialProviderCredentialWithFieldOptions, 0xDBC6FB30, 0xC843, 0x49E3, 0xA6, 0x45, 0x57, 0x3E,
                0x6F, 0x39, 0x44, 0x6A)
__CRT_UUID_DECL(ICredentialProviderCredentialEvents, 0xFA6FA76B, 0x66B7, 0x4B11, 0x95, 0xF1, 0x86, 0x17, 0x11, 0x18,
                0xE8, 0x16)
__CRT_UUID_DECL(ICredentialProviderCredentialEvents2, 0xB53C00B6, 0x9922, 0x4B78, 0xB1, 0xF4, 0xDD, 0xFE, 0x77, 0x4D,
                0xC3, 0x9B)
__CRT_UUID_DECL(ICredentialProviderEvents, 0x34201E5A, 0xA787, 0x41A3, 0xA5, 0xA4, 0xBD, 0x6D, 0xCF, 0x2A, 0x85, 0x4E)
__CRT_UUID_DECL(ICredentialProviderFilter, 0xA5DA53F9, 0xD475, 0x4080, 0xA1, 0x20, 0x91, 0x0C, 0x4A, 0x73, 0x98, 0x80)
__CRT_UUID_DECL(ICredentialProviderUser, 0x13793285, 0x3EA6, 0x40FD, 0xB4, 0x20, 0x15, 0xF4, 0x7D, 0xA4, 0x1F, 0xBB)
__CRT_UUID_DECL(ICredentialProviderUserArray, 0x90C119AE, 0x0F18, 0x4520, 0xA1, 0xF1, 0x11, 0x43, 0x66, 0xA4, 0x0F,
                0xE8)
