// One-to-one pairing of identities: each wanted identity takes the first still unpaired equal
// identity of the searched list, so two identical wanted keys need two identical devices.
#pragma once

#include <cstddef>
#include <vector>

#include "productdata/keys/usb_info_data.h"

namespace Quorvel::Keys {

// Calls onPair(searchedElement) for every wanted element that paired, in wanted order. Stops at
// the first miss unless goOnPastMiss. Answers whether every wanted element paired.
template <class Searched, class Wanted, class OnPair>
bool PairOneToOne(const Searched& searched, const Wanted& wanted, bool goOnPastMiss, OnPair onPair) {
  // The working copy holds the not yet paired elements in list order.
  std::vector<const CUsbInfoData*> unpaired;
  unpaired.reserve(searched.GetCount());
  for (const auto& element : searched) {
    unpaired.push_back(&element);
  }
  bool all = true;
  for (const CUsbInfoData& want : wanted) {
    bool hit = false;
    for (std::size_t i = 0; i < unpaired.size(); ++i) {
      if (*unpaired[i] == want) {
        onPair(*unpaired[i]);
        unpaired.erase(unpaired.begin() + static_cast<std::ptrdiff_t>(i));
        hit = true;
        break;
      }
    }
    if (!hit) {
      all = false;
      if (!goOnPastMiss) {
        return false;
      }
    }
  }
  return all;
}

}  // namespace Quorvel::Keys
