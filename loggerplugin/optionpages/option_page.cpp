#include "loggerplugin/optionpages/option_page.h"

namespace QuorvelLogger {

bool COptionPage::CreatePage() {
  if (!CreateModeless()) return false;
  ownedByWindow_ = true;
  return true;
}

void COptionPage::PostNcDestroy() {
  if (ownerSlot_ != nullptr && *ownerSlot_ == this) *ownerSlot_ = nullptr;
  if (ownedByWindow_) delete this;
}

}  // namespace QuorvelLogger
