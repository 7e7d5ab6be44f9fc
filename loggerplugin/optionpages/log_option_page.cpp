#include "loggerplugin/optionpages/log_option_page.h"

#include "loggerplugin/optionpages/option_page_ids.h"

namespace QuorvelLogger {

namespace {
constexpr int kBoxIds[CLogSetting::kKindCount] = {IDC_LOG_LOCK, IDC_LOG_UNLOCK, IDC_LOG_CHANGE_SETTING, IDC_LOG_ALARM};
}

CLogOptionPage::CLogOptionPage(HWND parent, ChangeCallback onChange, CLogSetting& settings)
    : COptionPage(IDD_LOG_OPTION_PAGE, parent, onChange), m_settings(settings) {
  const OptionPage::LogBoxes boxes = OptionPage::BoxesFor(settings);
  for (size_t i = 0; i < boxes.size(); ++i) m_checks[i] = boxes[i] ? BST_CHECKED : BST_UNCHECKED;
}

CLogOptionPage* CLogOptionPage::Create(HWND parent, ChangeCallback onChange, CLogSetting& settings) {
  auto* page = new CLogOptionPage(parent, onChange, settings);
  if (!page->CreatePage()) {
    delete page;
    return nullptr;
  }
  page->Show();
  return page;
}

void CLogOptionPage::DoDataExchange(Framework::CDataExchange& dx) {
  for (size_t i = 0; i < CLogSetting::kKindCount; ++i) dx.Check(kBoxIds[i], m_checks[i]);
}

OptionPage::LogBoxes CLogOptionPage::ReadBoxes() {
  UpdateData(true);
  OptionPage::LogBoxes boxes{};
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = m_checks[i] == BST_CHECKED;
  return boxes;
}

bool CLogOptionPage::Differs() { return OptionPage::BoxesDiffer(ReadBoxes(), m_settings); }

void CLogOptionPage::Apply() { OptionPage::ApplyBoxes(ReadBoxes(), m_settings); }

bool CLogOptionPage::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
  const int id = LOWORD(wParam);
  if (id < IDC_LOG_LOCK || id > IDC_LOG_ALARM) return false;
  ReadBoxes();
  NotifyChange();
  result = 0;
  return true;
}

}  // namespace QuorvelLogger
