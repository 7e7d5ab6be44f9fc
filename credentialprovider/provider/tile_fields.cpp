#include "credentialprovider/provider/tile_fields.h"

#include <shlguid.h>

#include "credentialprovider/provider/tile_resources.h"

namespace CredentialProvider::TileFields {

const CDefinition& Definition(DWORD id) noexcept {
  static const CDefinition kFields[kCount] = {
      {{kImage, CPFT_TILE_IMAGE, nullptr, CPFG_CREDENTIAL_PROVIDER_LOGO}, IDS_FIELD_IMAGE, CPFS_DISPLAY_IN_BOTH, 0},
      {{kProviderLabel, CPFT_SMALL_TEXT, nullptr, CPFG_CREDENTIAL_PROVIDER_LABEL}, IDS_FIELD_PROVIDER_LABEL,
       CPFS_HIDDEN, IDS_PROVIDER_LABEL},
      {{kUser, CPFT_LARGE_TEXT, nullptr, GUID_NULL}, IDS_FIELD_USER, CPFS_HIDDEN, 0},
      {{kStatus, CPFT_SMALL_TEXT, nullptr, GUID_NULL}, IDS_FIELD_STATUS, CPFS_HIDDEN, 0},
      {{kInstruction, CPFT_SMALL_TEXT, nullptr, GUID_NULL}, IDS_FIELD_INSTRUCTION, CPFS_DISPLAY_IN_SELECTED_TILE,
       IDS_TILE_INSTRUCTION},
  };
  return kFields[id];
}

}  // namespace CredentialProvider::TileFields
