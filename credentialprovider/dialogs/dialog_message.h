// A message of the provider's dialogs: a string of the provider's own resources in a message
// box over the dialog, with the dialog's caption.
#pragma once

#include <windows.h>

namespace CredentialProvider {

// `icon` is MB_ICONINFORMATION, MB_ICONERROR and the like.
void ShowDialogMessage(HWND dialog, UINT stringId, UINT icon) noexcept;

}  // namespace CredentialProvider
