#include "loggerplugin/optionpages/option_page_set.h"

#include "framework/string_resource.h"
#include "loggerplugin/optionpages/log_option_page.h"
#include "loggerplugin/optionpages/notification_option_page.h"
#include "loggerplugin/optionpages/option_page_ids.h"
#include "loggerplugin/optionpages/option_page_values.h"

namespace QuorvelLogger {

COptionPageSet::COptionPageSet(CPluginSettings& settings, SaveFunction save, HINSTANCE resources) noexcept
    : settings_(settings), save_(std::move(save)), resources_(resources) {}

COptionPageSet::~COptionPageSet() {
  // A page outliving its owner must not write through the slot later.
  if (logPage_ != nullptr) logPage_->SetOwnerSlot(nullptr);
  if (notificationPage_ != nullptr) notificationPage_->SetOwnerSlot(nullptr);
}

COptionPage* COptionPageSet::Current() const {
  return OptionPage::UsesNotificationPage(settings_.mode) ? notificationPage_ : logPage_;
}

HWND COptionPageSet::Create(HWND parent, int pageNumber, ChangeCallback onChange) {
  if (pageNumber != 0) return nullptr;
  const bool notification = OptionPage::UsesNotificationPage(settings_.mode);
  COptionPage*& slot = notification ? notificationPage_ : logPage_;
  if (slot == nullptr) {
    if (notification) {
      slot = CNotificationOptionPage::Create(parent, onChange, settings_.log, settings_.notification);
    } else {
      slot = CLogOptionPage::Create(parent, onChange, settings_.log);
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
  if (save_ && save_(&error)) return true;
  const std::string caption = Framework::LoadResourceString(resources_, IDS_MESSAGE_CAPTION);
  ::MessageBoxA(page->Handle(), error.c_str(), caption.c_str(), MB_ICONERROR);
  return false;
}

void COptionPageSet::Destroy() {
  // Each page deletes itself with its window and clears its slot.
  if (logPage_ != nullptr) logPage_->DestroyWindow();
  if (notificationPage_ != nullptr) notificationPage_->DestroyWindow();
  logPage_ = nullptr;
  notificationPage_ = nullptr;
}

}  // namespace QuorvelLogger
