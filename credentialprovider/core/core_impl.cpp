#include "credentialprovider/core/core_impl.h"

#include <utility>

#include "credentialprovider/agentlink/cp_ui_manager_impl.h"
#include "credentialprovider/core/core_gesture.h"
#include "credentialprovider/platform/platform.h"
#include "framework/ui_thread.h"
#include "productdata/accounts/accounts.h"
#include "productdata/handover/handover_manager.h"
#include "productdata/importtime/imported_manager.h"
#include "productdata/machineid/machine_id_io.h"
#include "productdata/recordfile/data_files.h"
#include "productdata/startup/startup_import.h"

namespace CredentialProvider {

namespace {

// The timer procedure and the message hook find the core only through this pointer.
std::atomic<CCoreImpl*> g_core{nullptr};

}  // namespace

CCoreImpl::CCoreImpl()
    : m_settings(std::make_unique<Quorvel::Setting::V3::CData>()), m_listeners(::GetCurrentThreadId()) {
  g_core.store(this);
}

CCoreImpl::~CCoreImpl() {
  CCoreImpl* self = this;
  g_core.compare_exchange_strong(self, nullptr);
  // Normally Finalize has let go of everything. What is left belongs to a window or a thread
  // that could not be ended: the window must not call into this object any more, and a thread
  // that still runs must not lose the object it runs on.
  if (m_messageWindow != nullptr) m_messageWindow->Detach();
  if (Gesture::PublishedWindow() == m_messageWindowHandle.load()) Gesture::PublishWindow(nullptr);
  if (m_enumeratorThread && m_enumeratorThread->IsRunning()) (void)m_enumeratorThread.release();
}

CCoreImpl* CCoreImpl::Instance() noexcept { return g_core.load(); }

void CCoreImpl::Initialize() {
  CreateWindows();

  Quorvel::MachineID::CManager machineRecords;
  Quorvel::MachineID::CData machineRecord;
  if (machineRecords.Read(machineRecord) != 1) throw CException(CException::kGeneral);
  m_machineRecord = machineRecord;
  m_settingManager.SetMachineRecord(machineRecord);
  m_oneTimeManager.SetMachineID(machineRecord);

  // A one-time record serves at most one start of the core, whether it could be read or not.
  m_oneTimeData.Clear();
  if (m_oneTimeManager.Read(m_oneTimeData) != 1) m_oneTimeData.Clear();
  m_oneTimeManager.Delete();
  // A save that a crash cut short leaves its new file beside the target; a leftover of
  // oneTime.dat would be a sealed record that outlives its one start.
  Quorvel::RecordFile::RemoveDataFileLeftovers();

  LoadSettingsAtStart();
}

void CCoreImpl::LoadSettingsAtStart() {
  Framework::CScopeLock lock(m_settingsLock);
  auto loaded = std::make_unique<Quorvel::Setting::V3::CData>();
  try {
    Quorvel::InstallSetting::CManager handOver;
    Quorvel::ExportTime::CImportedManager imported;
    Quorvel::Startup::CStartupParts parts{m_settingManager, handOver, imported};
    Accounts::IAccountApi& accounts = *Platform().accounts;
    Quorvel::Startup::RunCoreStartupImport(m_machineRecord, *loaded, parts,
                                           [&accounts] { return Accounts::CountUserSessions(accounts) > 0; });
  } catch (...) {
    // A failed import must not cost the tile: without a core the filter would still hide every
    // other way in. The import adopts nothing it did not save, so the file as it is now holds
    // exactly what the settings should be.
    try {
      loaded = std::make_unique<Quorvel::Setting::V3::CData>();
      const int migrate = 1;
      if (m_settingManager.Load(*loaded, &migrate) != 1) {
        loaded = std::make_unique<Quorvel::Setting::V3::CData>();
        m_settingManager.SetDefaults(*loaded);
      }
    } catch (...) {
      loaded = std::make_unique<Quorvel::Setting::V3::CData>();
      m_settingManager.SetDefaults(*loaded);
    }
  }
  m_settings = std::move(loaded);
}

void CCoreImpl::Finalize() { StopAll(false, false); }

void CCoreImpl::CreateWindows() noexcept {
  try {
    if (m_window == nullptr) m_window = CCredentialProviderWnd::Create(this, ::GetDesktopWindow());
  } catch (...) {
  }
  try {
    if (m_messageWindow == nullptr) {
      m_messageWindow = CCoreMessageWnd::Create(*this);
      const HWND handle = m_messageWindow != nullptr ? m_messageWindow->Handle() : nullptr;
      m_messageWindowHandle.store(handle);
      Gesture::PublishWindow(handle);
    }
  } catch (...) {
  }
  PublishState();
}

void CCoreImpl::StopAll(bool onlyWhenUnlistened, bool endThread) noexcept {
  if (!m_listeners.Close(onlyWhenUnlistened)) return;  // someone was added meanwhile
  // Windows and the key watching belong to the owner thread; no other thread may end them.
  if (!m_listeners.OnOwnerThread()) return;
  if (m_window != nullptr) {
    try {
      m_window->RemoveListener(this);
    } catch (...) {
    }
    const HWND handle = m_window->Handle();
    m_window->DestroyWindow();
    if (!::IsWindow(handle)) m_window = nullptr;
  }
  if (m_messageWindow != nullptr) {
    m_messageWindowHandle.store(nullptr);
    Gesture::PublishWindow(nullptr);
    const HWND handle = m_messageWindow->Handle();
    m_messageWindow->DestroyWindow();
    if (!::IsWindow(handle)) m_messageWindow = nullptr;
  }
  PublishState();
  StopUsbWatch(endThread);
}

void CCoreImpl::PublishState() noexcept {
  m_holdsWindowsOrThreads.store(m_window != nullptr || m_messageWindow != nullptr || m_changeWindow != nullptr ||
                                m_enumeratorThread != nullptr);
}

int CCoreImpl::AddEventListener(ICoreEventListener* listener) {
  // Another thread (the authentication dialog's) joins a running watch and starts nothing.
  if (!m_listeners.OnOwnerThread()) return m_listeners.Add(listener) ? 1 : 0;
  if (m_window == nullptr) CreateWindows();
  if (!StartUsbWatch()) return 0;
  m_listeners.Open();
  if (listener == nullptr) {
    if (m_listeners.IsEmpty()) StopAll(true, true);
    return 0;
  }
  return m_listeners.Add(listener) ? 1 : 0;
}

int CCoreImpl::RemoveEventListener(ICoreEventListener* listener) {
  if (!m_listeners.Remove(listener)) return 1;
  if (m_listeners.OnOwnerThread()) {
    StopAll(true, true);
  } else {
    // The owner thread stops, after looking again: someone may have been added by then.
    CCoreMessageWnd::Post(m_messageWindowHandle.load(), CCoreMessageWnd::kStopAll);
  }
  return 1;
}

void CCoreImpl::OnStopAllPosted() { StopAll(true, true); }

void CCoreImpl::OnSessionConnect(const DWORD*) {
  m_enabled = 1;
  m_listeners.Fire(CEventEnableChange(&m_enabled));
}

void CCoreImpl::OnSessionDisconnect(const DWORD*) {
  m_enabled = 0;
  m_listeners.Fire(CEventEnableChange(&m_enabled));
}

void CCoreImpl::OnMouseHook(int code, WPARAM message, LPARAM data) {
  if (code < 0) return;
  Gesture::PostIfGesture(message, data);
}

void CCoreImpl::OnGesturePosted() {
  if (m_enabled == 1) m_listeners.Fire(CEventMouseLButtonDownControlShift());
}

Object::CObject<ICPUIManager> CCoreImpl::CreateCPUIManager() { return MakeCPUIManager(); }

}  // namespace CredentialProvider
