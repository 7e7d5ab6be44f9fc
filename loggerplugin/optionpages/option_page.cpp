#include "loggerplugin/optionpages/option_page.h"

namespace QuorvelLogger {

bool COptionPage::CreatePage() {
  if (!CreateModeless()) return false;
  m_ownedByWindow = true;
  return true;
}

void COptionPage::PostNcDestroy() {
  if (m_ownerSlot != nullptr && *m_ownerSlot == this) *m_ownerSlot = nullptr;
  if (m_ownedByWindow) delete this;
}

}  // namespace QuorvelLogger
