#include "credentialprovider/dialogs/dialog_message.h"

#include <string>

#include "framework/module.h"
#include "framework/string_resource.h"

namespace CredentialProvider {

void ShowDialogMessage(HWND dialog, UINT stringId, UINT icon) noexcept {
  try {
    const std::string text = Framework::LoadResourceString(Framework::CurrentModule(), stringId);
    char caption[256] = {};
    ::GetWindowTextA(dialog, caption, sizeof caption);
    ::MessageBoxA(dialog, text.c_str(), caption, MB_OK | icon);
  } catch (...) {
  }
}

}  // namespace CredentialProvider
