#include "credentialprovider/dialogs/rescue_dlg_thread.h"

#include "credentialprovider/dialogs/rescue_dlg.h"

namespace CredentialProvider {

using namespace Quorvel::CredentialProviderUICommand;

CRescueDlgThread::CRescueDlgThread(ICore& core, const CInputPasswordParam& request) : m_request(request) {
  m_core.Share(&core);
}

CRescueDlgThread::~CRescueDlgThread() {
  if (IsRunning()) Framework::QuitThreadAndWait(*this);
}

bool CRescueDlgThread::InitInstance() {
  RunThenFireExit(*this, [this] { ShowDialog(); });
  return false;
}

void CRescueDlgThread::ShowDialog() {
  CMainWindowDialog<CRescueDlg> dialog(*this, *m_core, m_request);
  const INT_PTR result = dialog.DoModal();
  CInputPasswordValue value;
  if (result == IDOK && dialog.GetInputPasswordValue(value) == 1) Fire(CEventInputPassowrd(value));
}

std::unique_ptr<CRescueDlgThread> StartRescueDlgThread(ICore& core, IRescueDlgThreadEventListener* listener,
                                                       const CInputPasswordParam& param) noexcept {
  return StartDialogThread<CRescueDlgThread>(listener,
                                             [&] { return std::make_unique<CRescueDlgThread>(core, param); });
}

}  // namespace CredentialProvider
