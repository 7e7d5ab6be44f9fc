#include "credentialprovider/dialogs/wake_up_window.h"

namespace CredentialProvider {

bool CWakeUpWindow::Create() { return CreateEx(0, nullptr, "", 0, RECT{0, 0, 0, 0}, HWND_MESSAGE, 0); }

bool CWakeUpWindow::HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != kWakeUp) return false;
  if (m_onWakeUp) m_onWakeUp();
  result = 0;
  return true;
}

}  // namespace CredentialProvider
