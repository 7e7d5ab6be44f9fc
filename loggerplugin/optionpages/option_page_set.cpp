#include "loggerplugin/optionpages/option_page_set.h"

#include "framework/string_resource.h"
#include "loggerplugin/optionpages/log_option_page.h"
#include "loggerplugin/optionpages/notification_option_page.h"
#include "loggerplugin/optionpages/option_page_ids.h"
#include "loggerplugin/optionpages/option_page_values.h"

namespace QuorvelLogger {

COptionPageSet::COptionPageSet(CPluginSettings& settings, SaveFunction save, HINSTANCE resources) noexcept
    : m_settings(settings), m_save(std::move(save)), m_resources(resources) {}

COptionPageSet::~COptionPageSet() {
  // A page outliving its owner must not write through the slot later.
  if (m_logPage != nullptr) m_logPage->SetOwnerSlot(nullptr);
  if (m_notificationPage != nullptr) m_notificationPage->SetOwnerSlot(nullptr);
}

COptionPage* COptionPageSet::Current() const {
  return OptionPage::UsesNotificationPage(m_settings.mode) ? m_notificationPage : m_logPage;
}

HWND COptionPageSet::Create(HWND parent, int pageNumber, ChangeCallback onChange) {
  if (pageNumber != 0) return nullptr;
  const bool notification = OptionPage::UsesNotificationPage(m_settings.mode);
  COptionPage*& slot = notification ? m_notificationPage : m_logPage;
  if (slot == nullptr) {
    if (notification) {
      slot = CNotificationOptionPage::Create(parent, onChange, m_settings.log, m_settings.notification);
    } else {
      slot = CLogOptionPage::Create(parent, onChange, m_settings.log);
    }
    if (slot == nullptr) return nullptr;
    slot->SetOwnerSlot(&slot);
  }
  return slot->Handle();
}

bool COptionPageSet::IsChanged(int pageNumber) {
  if (pageNumber != 0) return false;
  COptionPage* page = Current();
  return page != nullptr && page->Differs();
}

bool COptionPageSet::Apply() {
  COptionPage* page = Current();
  if (page == nullptr || !page->Differs()) return true;
  page->Apply();
  std::string error;
  if (m_save && m_save(&error)) return true;
  const std::string caption = Framework::LoadResourceString(m_resources, IDS_MESSAGE_CAPTION);
  ::MessageBoxA(page->Handle(), error.c_str(), caption.c_str(), MB_ICONERROR);
  return false;
}

void COptionPageSet::Destroy() {
  // Each page deletes itself with its window and clears its slot.
  if (m_logPage != nullptr) m_logPage->DestroyWindow();
  if (m_notificationPage != nullptr) m_notificationPage->DestroyWindow();
  m_logPage = nullptr;
  m_notificationPage = nullptr;
}

}  // namespace QuorvelLogger
