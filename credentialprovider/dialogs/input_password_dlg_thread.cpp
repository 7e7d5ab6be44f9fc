#include "credentialprovider/dialogs/input_password_dlg_thread.h"

#include "credentialprovider/dialogs/wake_up_window.h"
#include "credentialprovider/passworddialog/password_dialog_ids.h"
#include "framework/scope_exit.h"

namespace CredentialProvider {

using namespace Quorvel::CredentialProviderUICommand;

CInputPasswordDlgThread::CInputPasswordDlgThread(ICore& core, const CInputPasswordParam& request)
    : m_request(request) {
  m_core.Share(&core);
}

CInputPasswordDlgThread::~CInputPasswordDlgThread() {
  if (IsRunning()) Framework::QuitThreadAndWait(*this);
}

void CInputPasswordDlgThread::OnInputPassword(const CInputPasswordValue& value) { m_answers.PushValue(value); }

void CInputPasswordDlgThread::OnInputPasswordCanceled() { m_answers.PushCancel(); }

bool CInputPasswordDlgThread::InitInstance() {
  RunThenFireExit(*this, [this] { ShowDialog(); });
  return false;
}

void CInputPasswordDlgThread::ShowDialog() {
  // The agents' answers wake this thread through a window, which the system's own modal loops
  // (a message box, the system menu) still dispatch to.
  CWakeUpWindow wakeUp([this] { TakeAnswers(); });
  // Whatever happens below, the agents are let go and what they sent is wiped; the window goes
  // last, once no server thread can post to it any more.
  auto release = Framework::ScopeExit([this] {
    StopLink();
    m_answers.Close();
  });
  if (wakeUp.Create()) StartLink(wakeUp.Handle());

  CMainWindowDialog<CInputPasswordDlg> dialog(*this, IDD_INPUT_PASSWORD, m_request);
  m_dialog = &dialog;
  m_cancelled = 0;
  const INT_PTR result = dialog.DoModal();
  m_dialog = nullptr;

  if (m_cancelled != 0) return;
  CInputPasswordValue value;
  if (result == IDOK && dialog.GetInputPasswordValue(value) == 1) {
    HandOn(value);
  } else {
    Cancel();
  }
}

void CInputPasswordDlgThread::StartLink(HWND wakeWindow) {
  m_link.Reset();
  m_answers.Open(wakeWindow, CWakeUpWindow::kWakeUp);
  m_link = m_core->CreateCPUIManager();
  if (m_link && m_link->Start(this) == 1) {
    m_link->SendInputPasswordParam(m_request);
  } else {
    m_link.Reset();
  }
}

void CInputPasswordDlgThread::StopLink() noexcept {
  if (!m_link) return;
  try {
    m_link->Stop();
  } catch (...) {
  }
  m_link.Reset();
}

void CInputPasswordDlgThread::TakeAnswers() {
  for (auto& answer : m_answers.TakeAll()) {
    // The first answer has won; later ones are dropped, and wiped as they go.
    if (m_cancelled != 0) continue;
    if (answer.value) {
      HandOn(*answer.value);
    } else {
      Cancel();
    }
  }
}

void CInputPasswordDlgThread::HandOn(const CInputPasswordValue& value) {
  Fire(CEventInputPassowrd(value));
  Cancel();
}

void CInputPasswordDlgThread::Cancel() {
  m_cancelled = 1;
  // Answers that come after this are dropped.
  m_answers.Close();
  if (m_dialog != nullptr && m_dialog->Handle() != nullptr) {
    const HWND dialog = m_dialog->Handle();
    // An open menu (the system menu) runs a loop of its own that would keep the dialog up.
    m_dialog->SendMessage(WM_CANCELMODE);
    m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
  }
  if (m_link) m_link->Cancel();
}

std::unique_ptr<CInputPasswordDlgThread> StartInputPasswordDlgThread(ICore& core,
                                                                     IInputPasswordDlgThreadEventListener* listener,
                                                                     const CInputPasswordParam& param) noexcept {
  return StartDialogThread<CInputPasswordDlgThread>(
      listener, [&] { return std::make_unique<CInputPasswordDlgThread>(core, param); });
}

}  // namespace CredentialProvider
