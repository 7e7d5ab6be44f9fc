#include "credentialprovider/provider/tile_text.h"

#include <shlwapi.h>

#include "framework/module.h"
#include "framework/string_resource.h"

namespace CredentialProvider {

std::u16string TileText(UINT id) { return Framework::LoadResourceStringWide(Framework::CurrentModule(), id); }

HRESULT CopyTextOut(const std::u16string& text, LPWSTR* out) noexcept {
  *out = nullptr;
  return ::SHStrDupW(reinterpret_cast<const wchar_t*>(text.c_str()), out);
}

}  // namespace CredentialProvider
