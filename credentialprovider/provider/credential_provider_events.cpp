// The provider's answers to the core's events, to its dialog threads and to its tiles.
#include "credentialprovider/provider/credential_provider_impl.h"
#include "foundation/text/cp932.h"

namespace CredentialProvider {

namespace {

using Quorvel::CredentialProviderUICommand::CInputPasswordValue;

bool IsValidEntryIndex(const ICore::Account& account, std::int64_t index) {
  return index >= 0 && static_cast<std::uint64_t>(index) < account.authData.size();
}

}  // namespace

// --- The core's events ---------------------------------------------------------------------

void CCredentialProviderImpl::OnMouseLButtonDownControlShift() {
  try {
    // The gesture replaces a password dialog by the rescue dialog, which lists every account.
    StopInputPasswordDlgThread();
    if (m_rescueThread) return;
    ICore* const core = Core();
    if (core == nullptr) return;
    AccountList accounts;
    core->GetAccountList(accounts);
    InputPasswordParam request;
    if (FAILED(core->BuildInputPasswordParamForAccounts(accounts, request))) return;
    ResetLastAnswer();
    StartRescueDlgThread(request);
  } catch (...) {
  }
}

void CCredentialProviderImpl::OnUsbChange() {
  try {
    if (m_rescueThread) return;
    ICore* const core = Core();
    if (core == nullptr) return;
    AccountList accounts;
    core->GetAccountList(accounts);
    std::int64_t accountIndex = -1;
    std::int64_t entryIndex = -1;
    std::int32_t dialogKind = 0;
    const int found = core->FindAccountAuthData(accounts, accountIndex, entryIndex, dialogKind);
    if (accountIndex < 0 || entryIndex < 0 || static_cast<std::uint64_t>(accountIndex) >= accounts.size()) return;
    const Account& account = accounts[static_cast<std::size_t>(accountIndex)];

    // A stored password signs in by itself: no dialog. A dialog for the same account and kind
    // stays open; any other gives way to the new one.
    bool stop = false;
    if (dialogKind == 0) {
      stop = found == 1;
    } else {
      const auto& users = m_request.GetUsers();
      const bool sameDialog = m_request.GetMode() == dialogKind && users.size() == 1 &&
                              Text::EqualsIgnoreCase(users.front().GetAccount(), account.name) && found != 1;
      stop = !sameDialog;
    }
    if (stop) StopInputPasswordDlgThread();
    if (found == 0 && IsValidEntryIndex(account, entryIndex) && dialogKind != 0 && !m_passwordThread) {
      StartInputPasswordDlgThread(account, entryIndex, dialogKind);
    }
    CredentialsChanged();
  } catch (...) {
  }
}

void CCredentialProviderImpl::OnEnableChange(const int* enabled) {
  // A disconnected session shows no dialog; nothing else changes.
  if (enabled == nullptr || *enabled != 0) return;
  try {
    StopInputPasswordDlgThread();
    StopRescueDlgThread();
  } catch (...) {
  }
}

// --- The dialog threads ----------------------------------------------------------------------

void CCredentialProviderImpl::OnDialogThreadExit(Source source) noexcept { m_dialogEvents.PushExit(source); }

void CCredentialProviderImpl::OnDialogThreadValue(Source source, const InputPasswordValue& value) noexcept {
  m_dialogEvents.PushValue(source, value);
}

void CCredentialProviderImpl::TakeDialogEvents() noexcept {
  for (CDialogEventQueue::CEvent& event : m_dialogEvents.TakeAll()) {
    // What an earlier event here did may have stopped the thread that sent this one.
    if (!m_dialogEvents.IsCurrent(event)) continue;
    try {
      if (event.value) {
        OnDialogValue(event.source, *event.value);
      } else if (event.source == Source::kPasswordDialog) {
        StopInputPasswordDlgThread();
      } else {
        StopRescueDlgThread();
      }
    } catch (...) {
    }
  }
}

void CCredentialProviderImpl::OnDialogValue(Source source, const InputPasswordValue& value) {
  const InputPasswordParam& request = source == Source::kPasswordDialog ? m_request : m_rescueRequest;
  if (!AnswerFits(request, value)) return;
  // The rescue dialog has done its work once it answered.
  if (source == Source::kRescueDialog) StopRescueDlgThread();
  m_lastAnswer = value;
  CredentialsChanged();
}

bool CCredentialProviderImpl::AnswerFits(const InputPasswordParam& request, const InputPasswordValue& answer) {
  if (answer.GetMode() == 0 || answer.GetMode() != request.GetMode()) return false;
  for (const auto& user : request.GetUsers()) {
    if (Text::EqualsIgnoreCase(user.GetAccount(), answer.GetAccount())) {
      return user.GetUserValue() == answer.GetUserValue();
    }
  }
  return false;
}

// --- The tiles' operations -------------------------------------------------------------------

void CCredentialProviderImpl::ResetLastAnswer() { m_lastAnswer = InputPasswordValue(); }

void CCredentialProviderImpl::StopInputPasswordDlgThread() {
  // Taken out first: while it waits, the messages sent to this thread may call in here again.
  std::unique_ptr<IDialogThread> thread = std::move(m_passwordThread);
  m_dialogEvents.Close(Source::kPasswordDialog);
  m_request = InputPasswordParam();
  if (thread) thread->Stop();
}

void CCredentialProviderImpl::StopRescueDlgThread() {
  std::unique_ptr<IDialogThread> thread = std::move(m_rescueThread);
  m_dialogEvents.Close(Source::kRescueDialog);
  m_rescueRequest = InputPasswordParam();
  if (thread) thread->Stop();
}

void CCredentialProviderImpl::StartInputPasswordDlgThread(const Account& account, std::int64_t entryIndex,
                                                          std::int32_t dialogKind) {
  if (m_passwordThread || !m_wakeUp) return;
  ICore* const core = Core();
  if (core == nullptr) return;
  InputPasswordParam request;
  if (FAILED(core->BuildInputPasswordParam(account, dialogKind, entryIndex, request))) return;
  m_request = request;
  ResetLastAnswer();
  m_dialogEvents.Open(Source::kPasswordDialog);
  m_passwordThread = DialogThreads().StartInputPasswordDlgThread(*core, this, m_request);
  if (!m_passwordThread) {
    m_dialogEvents.Close(Source::kPasswordDialog);
    m_request = InputPasswordParam();
  }
}

void CCredentialProviderImpl::StartRescueDlgThread(const InputPasswordParam& request) {
  if (m_rescueThread || !m_wakeUp) return;
  ICore* const core = Core();
  if (core == nullptr) return;
  m_rescueRequest = request;
  m_dialogEvents.Open(Source::kRescueDialog);
  m_rescueThread = DialogThreads().StartRescueDlgThread(*core, this, m_rescueRequest);
  if (!m_rescueThread) {
    m_dialogEvents.Close(Source::kRescueDialog);
    m_rescueRequest = InputPasswordParam();
  }
}

void CCredentialProviderImpl::CredentialsChanged() {
  m_rebuild = 1;
  // The sink may call back into this object; it is held meanwhile.
  const Framework::CComPtr<ICredentialProviderEvents> events = m_events;
  if (events) events->CredentialsChanged(m_adviseContext);
}

}  // namespace CredentialProvider
