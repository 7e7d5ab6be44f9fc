// Whether the Windows account that a key entry names can sign in on this PC. The filter asks it
// before it hides the other sign-in methods, and the provider's core builds its account list
// with it, so that both always agree on which entries can give a working tile.
#pragma once

#include <string>
#include <vector>

#include "productdata/settings/key_data.h"

namespace Quorvel::Setting {

// What the rule needs to know of the PC: the SID texts of its local accounts and whether it is
// joined to a domain.
struct CSignInAccountContext {
  std::vector<std::string> localSids;
  bool domainJoined = false;
};

// A local entry whose SID is one of the local accounts' SIDs (compared without regard to case),
// or a domain entry on a domain-joined PC. The entry's own enabled flag is not looked at.
bool CanAccountSignInHere(const V2::CKeySignInData& entry, const CSignInAccountContext& context);

}  // namespace Quorvel::Setting
