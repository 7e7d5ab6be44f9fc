#include "sessionagent/core_impl.h"

#include <string>

namespace CredentialProviderUI {
namespace {

constexpr DWORD kLockWaitMs = 10;

}  // namespace

CCoreImpl::CCoreImpl(std::unique_ptr<IAgentServerStarter> servers, IInstanceMutexApi& mutex,
                     UI::IFontEnvironment& fonts)
    : m_servers(std::move(servers)), m_mutexApi(mutex), m_fonts(fonts), m_fontManager(fonts) {}

CCoreImpl::~CCoreImpl() {
  m_server.reset();
  ReleaseLock();
}

void CCoreImpl::Initialize() {
  if (m_locked) throw CException(CException::kAnotherAgentRuns);
  if (!m_mutex) {
    m_mutex = m_mutexApi.CreateOwned(kInstanceMutexName);
    if (!m_mutex) throw CException(CException::kFailure);
  }
  // The creator owns the mutex already; any later agent of the session waits in vain here.
  const DWORD waited = m_mutexApi.Wait(m_mutex.Get(), kLockWaitMs);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) throw CException(CException::kAnotherAgentRuns);
  m_locked = true;

  std::u16string face;
  int points = 0;
  int pixels = 0;
  if (!m_fontManager.GetPropertySheetFont(UI::CFontManager::kNormalSheet, face, points) ||
      !m_fonts.ScreenPixelsPerInchY(pixels) || face.size() >= LF_FACESIZE) {
    throw CException(CException::kFailure);
  }
  m_font = {};
  m_font.lfHeight = -::MulDiv(points, pixels, 72);
  face.copy(reinterpret_cast<char16_t*>(m_font.lfFaceName), face.size());
}

void CCoreImpl::Finalize() {
  StopServer();
  ReleaseLock();
}

void CCoreImpl::ReleaseLock() noexcept {
  // Only the wait's hold goes; the creation's ownership stays until the process ends.
  if (m_locked) ::ReleaseMutex(m_mutex.Get());
  m_locked = false;
}

bool CCoreImpl::ApplyFont(Framework::CDialog& dialog, UINT templateId, HWND parent) {
  if (!m_fontManager.ApplyFont(m_font, dialog, templateId, parent)) throw CException(CException::kFailure);
  return true;
}

bool CCoreImpl::StartServer(Quorvel::CredentialProviderUICommand::ICPUIServerEventListener* listener) {
  StopServer();
  try {
    m_server = m_servers->Start(listener);
  } catch (...) {
    m_server.reset();
  }
  if (!m_server) throw CException(CException::kFailure);
  return true;
}

void CCoreImpl::StopServer() { m_server.reset(); }

bool CCoreImpl::SendInputPassword(const Quorvel::CredentialProviderUICommand::CInputPasswordValueW& value) {
  return m_server && m_server->SendInputPassword(value);
}

bool CCoreImpl::SendCancel() { return m_server && m_server->SendCancel(); }

}  // namespace CredentialProviderUI
