#include "productdata/auth/signin_auth_manager.h"

#include "productdata/keys/one_to_one.h"

namespace Quorvel::SignIn::Auth {

bool CManager::MatchKeyList(const CUsbInfoDataList& searched, const CUsbInfoDataList& registered, int& all) const {
  bool any = false;
  const bool every = Quorvel::Keys::PairOneToOne(searched, registered, true, [&any](const CUsbInfoData&) { any = true; });
  all = (every && !registered.IsEmpty()) ? 1 : 0;
  return any;
}

int CManager::MatchKeys(const CUsbInfoDataList& registered, const CUsbInfoDataList& inserted,
                        const CUsbInfoDataList& present, int& anyInserted) const {
  int allInserted = 0;
  anyInserted = MatchKeyList(inserted, registered, allInserted) ? 1 : 0;
  if (allInserted == 1) {
    return 1;
  }
  int allPresent = 0;
  MatchKeyList(present, registered, allPresent);
  return allPresent;
}

}  // namespace Quorvel::SignIn::Auth
