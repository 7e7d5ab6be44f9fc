// Key watching: the enumerator thread, the change window that joins device changes to it, and
// the two lists the lookups read (present keys, and the keys newly inserted at the last
// refresh).
//
// On Windows 8 and later the enumerator thread posts its notification and the list is read when
// it arrives. On Windows 7 it sends it, and the list is read from a 100 ms timer after the sent
// message; a message hook of the owner thread also catches that timer's message in case the
// logon UI's loop never dispatches it.
#include <algorithm>
#include <utility>

#include "credentialprovider/core/core_impl.h"
#include "credentialprovider/platform/platform.h"
#include "framework/module.h"
#include "framework/ui_thread.h"
#include "productdata/keys/usb_device_identities.h"

namespace CredentialProvider {

namespace {

bool Holds(const CUsbInfoDataList& list, const CUsbInfoData& identity) {
  return std::find(list.begin(), list.end(), identity) != list.end();
}

}  // namespace

bool CCoreImpl::StartUsbWatch() noexcept {
  try {
    if (!m_enumeratorThread) {
      m_enumeratorThread = Quorvel::USB::StartEnumeratorTaskThread(*Platform().usbDevices);
      PublishState();
      // The keys plugged in before watching began never count as newly inserted.
      if (m_enumeratorThread) RefreshUsbLists(1);
    }
    if (m_enumeratorThread && m_changeWindow == nullptr) {
      const HWND desktop = ::GetDesktopWindow();
      m_changesPosted = Platform().windowsVersion->IsWindows8OrLater();
      if (m_changesPosted) {
        m_changeWindow = UI::CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&m_enumeratorThread->Task(),
                                                                              WndEvent::CParam::kPost, 0, desktop);
      } else {
        m_messageHook.Reset(Platform().windowHooks->SetHook(WH_GETMESSAGE, &CCoreImpl::GetMessageHookProc,
                                                            Framework::CurrentModule(), ::GetCurrentThreadId()));
        if (m_messageHook) {
          m_changeWindow = UI::CUsbEnumeratorTaskThreadChangeReceiveWnd::Create(&m_enumeratorThread->Task(),
                                                                                WndEvent::CParam::kSend, 1, desktop);
        }
      }
      PublishState();
      if (m_changeWindow != nullptr) {
        m_changeWindow->AddListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(this));
      }
    }
  } catch (...) {
  }
  return m_changeWindow != nullptr;
}

void CCoreImpl::StopUsbWatch(bool endThread) noexcept {
  m_usbChangeTimer.Reset();
  m_messageHook.Reset();
  if (m_changeWindow != nullptr) {
    try {
      m_changeWindow->RemoveListener(static_cast<UI::IUsbEnumeratorTaskThreadChangeReceiveWndEventListener*>(this));
    } catch (...) {
    }
    const HWND handle = m_changeWindow->Handle();
    m_changeWindow->DestroyWindow();
    if (::IsWindow(handle)) {
      // Still subscribed to the thread, which therefore has to stay.
      PublishState();
      return;
    }
    m_changeWindow = nullptr;
  }
  // Taken out first: while the owner waits it handles sent messages, and one of them may start
  // a new watch, which must get a thread of its own.
  std::unique_ptr<Quorvel::USB::CEnumeratorUIThread> thread = std::move(m_enumeratorThread);
  PublishState();
  if (!thread) return;
  if (endThread) {
    // On Windows 7 the thread may be sending to this thread's windows right now.
    Framework::QuitThreadAndWaitDispatchingSent(*thread, 10000);
  } else if (thread->IsRunning()) {
    // Never wait here (this may be the DLL's unload): the thread keeps its object.
    (void)thread.release();
  }
}

void CCoreImpl::RefreshUsbLists(int initial) noexcept {
  try {
    CUsbInfoDataList fresh;
    if (m_enumeratorThread) Quorvel::USB::GetUsbInfoList(*m_enumeratorThread, fresh);
    Framework::CScopeLock lock(m_keyLock);
    m_insertedKeys.RemoveAll();
    if (initial == 0) {
      for (const CUsbInfoData& identity : fresh) {
        if (!Holds(m_presentKeys, identity)) m_insertedKeys.AddTail(identity);
      }
    }
    m_presentKeys = std::move(fresh);
  } catch (...) {
  }
}

void CCoreImpl::UpdateUsbLists() { RefreshUsbLists(0); }

void CCoreImpl::GetKeyLists(CUsbInfoDataList& present, CUsbInfoDataList& inserted) {
  Framework::CScopeLock lock(m_keyLock);
  present = m_presentKeys;
  inserted = m_insertedKeys;
}

void CCoreImpl::FireUsbChangeWhenEnabled() {
  if (m_enabled == 1) m_listeners.Fire(CEventUsbChange());
}

void CCoreImpl::OnUsbChanged() {
  if (m_changesPosted) {
    RefreshUsbLists(0);
    FireUsbChangeWhenEnabled();
    return;
  }
  // Inside the enumerator thread's sent message: only start the timer. A change while it runs
  // is read with it.
  if (m_usbChangeTimer || m_changeWindow == nullptr) return;
  if (m_usbChangeTimer.Set(m_changeWindow->Handle(), kUsbChangeTimer, kUsbChangeDelayMs, &CCoreImpl::UsbChangeTimerProc)) {
    return;
  }
  // Without a timer the change would be lost. The thread reads and delivers without holding
  // its locks, so the list may be read now; but first the thread is let go, since a listener
  // may stop the watch, which waits for the thread.
  if (::InSendMessage()) ::ReplyMessage(0);
  RefreshUsbLists(0);
  FireUsbChangeWhenEnabled();
}

void CCoreImpl::OnUsbChangeTimer(HWND, UINT, UINT_PTR id) {
  if (id == 0 || id != m_usbChangeTimer.Id()) return;
  m_usbChangeTimer.Reset();
  RefreshUsbLists(0);
  FireUsbChangeWhenEnabled();
}

void CALLBACK CCoreImpl::UsbChangeTimerProc(HWND window, UINT message, UINT_PTR id, DWORD) {
  CCoreImpl* const core = Instance();
  if (core == nullptr) return;
  try {
    core->OnUsbChangeTimer(window, message, id);
  } catch (...) {
  }
}

LRESULT CALLBACK CCoreImpl::GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam) {
  CCoreImpl* const core = Instance();
  const HHOOK hook = core != nullptr ? core->m_messageHook.Get() : nullptr;
  if (core != nullptr && code == HC_ACTION) {
    try {
      core->OnHookedMessage(wParam, reinterpret_cast<const MSG*>(lParam));
    } catch (...) {
    }
  }
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

void CCoreImpl::OnHookedMessage(WPARAM removal, const MSG* message) {
  if (message == nullptr || m_changeWindow == nullptr || message->hwnd != m_changeWindow->Handle()) return;
  if (message->message != WM_TIMER || !m_usbChangeTimer || message->wParam != m_usbChangeTimer.Id()) return;
  const HWND window = message->hwnd;
  // Handled first, so that the timer is gone before anything else looks at the queue.
  OnUsbChangeTimer(window, WM_TIMER, message->wParam);
  if (removal == PM_NOREMOVE) {
    // The caller only looked: take this timer message away, and nothing else of the window.
    MSG taken;
    ::PeekMessageA(&taken, window, WM_TIMER, WM_TIMER, PM_REMOVE);
  }
}

}  // namespace CredentialProvider
