#include "credentialprovider/logon/bounded_copy.h"

#include <strsafe.h>

namespace CredentialProvider {

HRESULT CopyWideStringBounded(wchar_t* destination, std::size_t count, const wchar_t* source) noexcept {
  if (destination == nullptr || source == nullptr || count == 0 || count > STRSAFE_MAX_CCH) return E_INVALIDARG;
  std::size_t i = 0;
  for (; i + 1 < count && source[i] != L'\0'; ++i) destination[i] = source[i];
  destination[i] = L'\0';
  return source[i] == L'\0' ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

}  // namespace CredentialProvider
