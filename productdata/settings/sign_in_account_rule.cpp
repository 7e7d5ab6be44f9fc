#include "productdata/settings/sign_in_account_rule.h"

#include <algorithm>

namespace Quorvel::Setting {
namespace {

// SID texts are ASCII ("S-1-5-21-..."); one written by another tool may use a lower-case "s".
bool AsciiEqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

bool CanAccountSignInHere(const V2::CKeySignInData& entry, const CSignInAccountContext& context) {
  switch (entry.accountType) {
    case V2::CKeySignInData::kLocalAccount:
      return !entry.sid.empty() &&
             std::any_of(context.localSids.begin(), context.localSids.end(),
                         [&](const std::string& sid) { return AsciiEqualsIgnoreCase(sid, entry.sid); });
    case V2::CKeySignInData::kDomainAccount:
      return context.domainJoined;
    default:
      return false;
  }
}

}  // namespace Quorvel::Setting
