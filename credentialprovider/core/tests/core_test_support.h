// What the core's tests share: a thread that pumps its messages (the test's own thread plays the
// logon UI's), the fakes of every seam the core reaches, the machine record planted where the
// product reads it, the data folder's files, USB topologies and a listener that records what
// it heard.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "credentialprovider/core/core_impl.h"
#include "credentialprovider/platform/platform.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/settings/settings_data.h"
#include "testing/accountsfake/fake_account_api.h"
#include "testing/corefakes/core_fakes.h"
#include "testing/sessionfakes/fake_session_notification.h"
#include "testing/sessionfakes/scripted_term_service.h"
#include "testing/usbfake/fake_device_io.h"
#include "testing/usbfake/switch_device_io.h"

namespace CoreTest {

// Pumps this thread's messages until the condition holds (true) or the time is up (false).
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Lets whatever is on its way arrive.
void PumpFor(DWORD ms);

// A key identity as the fake topology reports it: vendor 0x0781, the product id given, serial
// "KEY<n>".
CUsbInfoData KeyId(std::uint16_t n);
CUsbInfoDataList KeyIds(const std::vector<std::uint16_t>& ns);
// A fake USB tree with the keys of KeyId plugged in.
std::unique_ptr<UsbFake::CFakeDeviceIo> Plugged(const std::vector<std::uint16_t>& ns);

// As Windows raises a device change: a broadcast of WM_DEVICECHANGE (DBT_DEVNODES_CHANGED).
void RaiseDeviceChange();

// The machine record of the hand-over golden files, sealed in the registry under a random key.
Quorvel::MachineID::CData TestMachine();
bool PlantMachineRecord();
void RemoveMachineRecord();
// setting.dat, oneTime.dat, signIn.dat and the hand-over files.
void RemoveDataFiles();
bool Exists(const std::string& path);
std::vector<unsigned char> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// setting.dat written or read as the product does, keyed by TestMachine.
bool SaveSettings(const Quorvel::Setting::V3::CData& settings);
bool LoadSettings(Quorvel::Setting::V3::CData& settings);
// The defaults with these sign-in integers and key entries.
Quorvel::Setting::V3::CData SettingsWith(std::int32_t keySignIn, const std::vector<Quorvel::Setting::V2::CKeyData>& keys);

// A key entry of the settings for an account.
Quorvel::Setting::V2::CKeyData LocalEntry(const std::string& sid, std::int32_t mode, const CUsbInfoDataList& keys,
                                          const std::u16string* password = nullptr, std::int32_t enabled = 1);
Quorvel::Setting::V2::CKeyData DomainEntry(const std::string& domain, const std::string& user, std::int32_t mode,
                                           const CUsbInfoDataList& keys, const std::u16string* password = nullptr);

std::u16string PasswordOf(const Secure::CPasswordBufferImpl<>& buffer);

// Records every event, with the thread it came on.
class CRecordingListener : public CredentialProvider::ICoreEventListener {
 public:
  std::atomic<int> gestures{0};
  std::atomic<int> usbChanges{0};
  std::atomic<int> enableChanges{0};
  std::atomic<int> lastEnabled{-1};
  std::atomic<DWORD> lastThread{0};
  std::function<void()> onEnableChange;  // runs inside the call, on the firing thread

  void OnMouseLButtonDownControlShift() override;
  void OnUsbChange() override;
  void OnEnableChange(const int* enabled) override;
};

// A local account of the computer the tests play, kComputer.
struct CLocalAccount {
  const char* user;
  const wchar_t* wideUser;
  const wchar_t* fullName;
  const char* sid;
};
inline constexpr char kComputer[] = "TESTPC";
// kComputer, a backslash and the user name.
std::string QualifiedName(const CLocalAccount& account);
// The fake accounts hold these local accounts of kComputer, and session 1, the current one, is
// the first account's and active.
void SetUpLocalAccounts(Testing::CFakeAccountApi& fake, std::initializer_list<const CLocalAccount*> accounts);

// A fake of each of the core's seams, for this process's platform or for the DLL's test build.
struct CCoreSeamFakes {
  Testing::CFakeAccountApi accounts;
  UsbFake::CSwitchIo usb;
  SessionFakes::CFakeSessionNotification sessions;
  SessionFakes::CScriptedTermService termService;
  CoreFakes::CFakeWindowsVersion version;
  CoreFakes::CFakeWindowHooks hooks;

  // Puts each fake in its place; the platform's other members stay as they are.
  void PutInto(CredentialProvider::CPlatform& platform);
};

// The core's seams replaced by fakes for one test; the real ones are back afterwards.
class CFakePlatform : public CCoreSeamFakes {
 public:
  CFakePlatform();
  ~CFakePlatform();
  CFakePlatform(const CFakePlatform&) = delete;
  CFakePlatform& operator=(const CFakePlatform&) = delete;

 private:
  CredentialProvider::CPlatform m_saved;
};

// A test with fakes, the machine record and an empty data folder; the core it makes is
// finalised at its end.
class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new core, initialised (the previous one of this test is finalised first).
  CredentialProvider::CCoreImpl& NewCore();
  // The keys now plugged in; a device change is raised when the core watches.
  void Plug(const std::vector<std::uint16_t>& ns);
  // Plug, then pump until the core's present keys are these.
  bool PlugAndWait(const std::vector<std::uint16_t>& ns);
  CUsbInfoDataList Present();
  CUsbInfoDataList Inserted();

  CFakePlatform platform;
  Object::CObject<CredentialProvider::CCoreImpl> core;
  std::vector<std::unique_ptr<UsbFake::CFakeDeviceIo>> topologies;  // kept for late walks
};

}  // namespace CoreTest
