#include "loggerplugin/optionpages/option_page_values.h"

namespace QuorvelLogger::OptionPage {

namespace {
bool Logged(const CLogSetting& setting, int kind) { return setting.Item(kind).log != 0; }
}  // namespace

LogBoxes BoxesFor(const CLogSetting& setting) {
  LogBoxes boxes{};
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) boxes[static_cast<size_t>(kind - 1)] = Logged(setting, kind);
  return boxes;
}

bool BoxesDiffer(const LogBoxes& boxes, const CLogSetting& setting) {
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
    if (boxes[static_cast<size_t>(kind - 1)] != Logged(setting, kind)) return true;
  }
  return false;
}

void ApplyBoxes(const LogBoxes& boxes, CLogSetting& setting) {
  for (int kind = kLogLock; kind <= kLogAlarm; ++kind) {
    const bool checked = boxes[static_cast<size_t>(kind - 1)];
    if (checked != Logged(setting, kind)) setting.Item(kind).log = checked ? 1 : 0;
  }
}

}  // namespace QuorvelLogger::OptionPage
