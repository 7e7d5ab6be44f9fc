// The provider's life and the logon UI's calls that set it up and read its fields.
#include "credentialprovider/provider/credential_provider_impl.h"

#include <utility>

#include "credentialprovider/logon/field_descriptor_copy.h"
#include "credentialprovider/module/application_link.h"
#include "credentialprovider/platform/platform.h"
#include "credentialprovider/provider/tile_fields.h"

namespace CredentialProvider {

CCredentialProviderImpl::CCredentialProviderImpl() noexcept = default;

CCredentialProviderImpl::~CCredentialProviderImpl() {
  // Normally FinalRelease has done this; a construction that failed never got there.
  if (m_link) m_link->Cut();
  ReleaseTiles();
  m_users.Reset();
  m_events.Reset();
  // The password buffer wipes its sealed text; the rest of the answer goes with it.
  m_lastAnswer.SetPassword({});
}

HRESULT CCredentialProviderImpl::FinalConstruct() {
  if (Application().CreateCore() != 1) return E_FAIL;
  m_link = std::make_shared<CTileOwnerLink>(static_cast<ITileOwner*>(this));
  // Without the window the dialogs' answers cannot reach this thread: no dialog is started
  // then, and the tiles that need none still sign in.
  auto wakeUp = std::make_unique<CWakeUpWindow>([this] { TakeDialogEvents(); });
  if (wakeUp->Create()) {
    m_dialogEvents.SetWakeUp(wakeUp->Handle(), CWakeUpWindow::kWakeUp);
    m_wakeUp = std::move(wakeUp);
  }
  return S_OK;
}

void CCredentialProviderImpl::FinalRelease() {
  if (ICore* const core = Core()) {
    try {
      core->RemoveEventListener(this);
    } catch (...) {
    }
  }
  StopInputPasswordDlgThread();
  StopRescueDlgThread();
  // No thread is left to post, and nothing taken from the queue any more.
  m_dialogEvents.SetWakeUp(nullptr, 0);
  m_wakeUp.reset();
  if (m_link) m_link->Cut();
}

ICore* CCredentialProviderImpl::Core() const noexcept { return Application().Core(); }

IDialogThreadFactory& CCredentialProviderImpl::DialogThreads() noexcept {
  IDialogThreadFactory* const replaced = Platform().dialogThreads;
  return replaced != nullptr ? *replaced : RealDialogThreadFactory();
}

HRESULT CCredentialProviderImpl::SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD /*flags*/) {
  try {
    switch (scenario) {
      case CPUS_LOGON:
      case CPUS_UNLOCK_WORKSTATION: {
        m_scenario = scenario;
        m_rebuild = 1;
        Application().InstallMouseHook();
        ICore* const core = Core();
        if (core == nullptr) return E_UNEXPECTED;
        core->DeleteLastSignIn();
        // The core holds a listener once, however often it is added.
        return core->AddEventListener(this) == 1 ? S_OK : E_UNEXPECTED;
      }
      case CPUS_CHANGE_PASSWORD:
      case CPUS_CREDUI:
        return E_NOTIMPL;
      default:
        return E_INVALIDARG;
    }
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT CCredentialProviderImpl::SetSerialization(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*) {
  return E_NOTIMPL;
}

HRESULT CCredentialProviderImpl::Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) {
  m_events.Share(events);
  m_adviseContext = adviseContext;
  return S_OK;
}

HRESULT CCredentialProviderImpl::UnAdvise() {
  m_events.Reset();
  m_adviseContext = 0;
  return S_OK;
}

HRESULT CCredentialProviderImpl::GetFieldDescriptorCount(DWORD* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = TileFields::kCount;
  return S_OK;
}

HRESULT CCredentialProviderImpl::GetFieldDescriptorAt(DWORD index, CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) {
  if (descriptor == nullptr) return E_INVALIDARG;
  *descriptor = nullptr;
  if (index >= TileFields::kCount) return E_INVALIDARG;
  const TileFields::CDefinition& definition = TileFields::Definition(index);
  return GetFieldDescriptorCopy(definition.descriptor, definition.labelId, descriptor);
}

HRESULT CCredentialProviderImpl::GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) {
  if (credential == nullptr) return E_INVALIDARG;
  *credential = nullptr;
  if (index >= m_tiles.size()) return E_INVALIDARG;
  return m_tiles[index]->QueryInterface(IID_ICredentialProviderCredential, reinterpret_cast<void**>(credential));
}

HRESULT CCredentialProviderImpl::SetUserArray(ICredentialProviderUserArray* users) {
  m_users.Share(users);
  return S_OK;
}

void CCredentialProviderImpl::ReleaseTiles() noexcept { m_tiles.clear(); }

}  // namespace CredentialProvider
