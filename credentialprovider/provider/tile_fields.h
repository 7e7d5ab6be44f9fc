// The five fields of every tile: what the provider's descriptors say of them and what a tile
// shows in them before its set-up decides on the user's name and status. No field can be
// edited and none is a submit button: the keys and the dialogs supply the password.
#pragma once

#include <windows.h>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"

namespace CredentialProvider::TileFields {

enum : DWORD {
  kImage = 0,
  kProviderLabel = 1,
  kUser = 2,
  kStatus = 3,
  kInstruction = 4,
  kCount = 5,
};

struct CDefinition {
  // The label is left out; it is the text of labelId, loaded whenever a copy is handed out.
  CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR descriptor;
  UINT labelId;
  CREDENTIAL_PROVIDER_FIELD_STATE state;
  // The text the field always shows, 0 when the set-up decides.
  UINT valueId;
};

// For an id below kCount.
const CDefinition& Definition(DWORD id) noexcept;

}  // namespace CredentialProvider::TileFields
