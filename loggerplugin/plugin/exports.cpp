// The twenty-one exports the logging host calls. Each one catches everything and answers
// with the value its caller treats as failure; none crashes on a null pointer.
#include <windows.h>

#include <cstring>
#include <vector>

#include "loggerplugin/core/plugin_identity.h"
#include "loggerplugin/core/record_texts.h"
#include "loggerplugin/core/settings_blob.h"
#include "loggerplugin/optionpages/option_page_set.h"
#include "loggerplugin/plugin/alog_host_api.h"
#include "loggerplugin/plugin/logger_app.h"
#include "loggerplugin/plugin/string_table.h"

using QuorvelLogger::CLoggerApp;
using QuorvelLogger::LogRecordV3;

namespace {

CLoggerApp& App() { return CLoggerApp::Instance(); }

QuorvelLogger::COptionPageSet& Pages() {
  static QuorvelLogger::COptionPageSet pages(
      App().Settings(), [](std::string* error) { return App().SaveSettings(error); }, App().Module());
  return pages;
}

// The host's record, read without trusting its alignment; the kind is read only when the
// record says it carries four bytes of data.
QuorvelLogger::RecordView ViewOf(const LogRecordV3& record) {
  QuorvelLogger::RecordView view;
  std::memcpy(view.guid.data(), record.guid, 16);
  view.size = record.size;
  view.hasData = record.data != nullptr;
  if (view.hasData && record.size == 4) std::memcpy(&view.kind, record.data, 4);
  return view;
}

bool ReadRecord(const void* pointer, LogRecordV3& record) {
  if (pointer == nullptr) return false;
  std::memcpy(&record, pointer, sizeof record);
  return true;
}

bool ReadV4AsV3(const void* pointer, LogRecordV3& record) {
  if (pointer == nullptr) return false;
  _ALOGEX_DATA_V4 v4;
  std::memcpy(&v4, pointer, sizeof v4);
  std::memcpy(record.guid, v4.guid, 16);
  record.time = v4.time;
  record.notified = (v4.flags & 2) != 0 ? 1 : 0;
  record.data = v4.data;
  record.size = v4.size;
  return true;
}

int ListViewDrawData(const LogRecordV3& record, const int* column, char* buffer, UINT size) {
  if (column == nullptr || buffer == nullptr) return 0;
  const QuorvelLogger::CResourceTexts texts(App().Module());
  return static_cast<int>(QuorvelLogger::ListViewText(ViewOf(record), *column, buffer, size, texts));
}

int CsvData(const LogRecordV3& record, const int* index, char* buffer, UINT size) {
  if (index == nullptr || buffer == nullptr) return 0;
  const QuorvelLogger::CResourceTexts texts(App().Module());
  return static_cast<int>(QuorvelLogger::CsvText(ViewOf(record), *index, buffer, size, texts));
}

void Exclude(const LogRecordV3& record, HWND owner) {
  const QuorvelLogger::RecordView view = ViewOf(record);
  if (!QuorvelLogger::IsOwnRecord(view) || !view.hasData || !QuorvelLogger::IsLogKind(view.kind)) return;
  const HINSTANCE module = App().Module();
  const std::string caption = QuorvelLogger::LoadText(module, QuorvelLogger::kTextCaption);
  const std::string name = QuorvelLogger::LoadText(module, QuorvelLogger::KindNameId(view.kind));
  QuorvelLogger::CLogItem& item = App().Settings().log.Item(view.kind);
  if (item.log == 0) {
    const std::string text =
        QuorvelLogger::WithKindName(QuorvelLogger::LoadText(module, QuorvelLogger::kTextAlreadyExcluded), name);
    MessageBoxA(owner, text.c_str(), caption.c_str(), MB_ICONERROR);
    return;
  }
  const std::string text =
      QuorvelLogger::WithKindName(QuorvelLogger::LoadText(module, QuorvelLogger::kTextExclusionQuestion), name);
  if (MessageBoxA(owner, text.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
  item.log = 0;
  App().SaveSettings();
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    App().SetModule(module);
    DisableThreadLibraryCalls(module);
  } else if (reason == DLL_PROCESS_DETACH) {
    try {
      App().ExitInstance(reserved != nullptr);
    } catch (...) {
    }
  }
  return TRUE;
}

int WINAPI GetDllInfomation(void* info) {
  if (info == nullptr) return 0;
  const auto block = QuorvelLogger::PluginInfoBlock();
  std::memcpy(info, block.data(), block.size());
  return 1;
}

int WINAPI GetDllInfomation2(int /*ignored*/, void* info) { return GetDllInfomation(info); }

BOOLEAN WINAPI LoggerApiEnableNotification(BOOL enable) {
  App().Settings().mode = static_cast<uint8_t>(enable & 0xFF);
  return TRUE;
}

int WINAPI OnInit(BOOL reset) {
  try {
    return App().OnInit(reset);
  } catch (...) {
    return -1;
  }
}

int WINAPI LoggingStart() {
  try {
    return App().LoggingStart();
  } catch (...) {
    return -1;
  }
}

int WINAPI LoggingStop() {
  try {
    return App().LoggingStop();
  } catch (...) {
    return 0;
  }
}

int WINAPI OnExit() {
  try {
    return App().OnExit();
  } catch (...) {
    return 0;
  }
}

void WINAPI Uninstall() {
  try {
    App().Uninstall();
  } catch (...) {
  }
}

int WINAPI GetListViewDrawData(const void* record, const int* column, char* buffer, UINT size) {
  try {
    LogRecordV3 v3;
    return ReadRecord(record, v3) ? ListViewDrawData(v3, column, buffer, size) : 0;
  } catch (...) {
    return 0;
  }
}

int WINAPI GetCSVDataV3_0_0(const void* record, const int* index, char* buffer, UINT size) {
  try {
    LogRecordV3 v3;
    return ReadRecord(record, v3) ? CsvData(v3, index, buffer, size) : 0;
  } catch (...) {
    return 0;
  }
}

void WINAPI AddExclusion(const void* record, HWND owner) {
  try {
    LogRecordV3 v3;
    if (ReadRecord(record, v3)) Exclude(v3, owner);
  } catch (...) {
  }
}

int WINAPI LoggerApiGetListViewDrawDataV4(const void* record, const int* column, char* buffer, UINT size) {
  try {
    LogRecordV3 v3;
    return ReadV4AsV3(record, v3) ? ListViewDrawData(v3, column, buffer, size) : 0;
  } catch (...) {
    return 0;
  }
}

int WINAPI LoggerApiGetCSVDataV4(const void* record, const int* index, char* buffer, UINT size) {
  try {
    LogRecordV3 v3;
    return ReadV4AsV3(record, v3) ? CsvData(v3, index, buffer, size) : 0;
  } catch (...) {
    return 0;
  }
}

void WINAPI LoggerApiAddExclusionV4(const void* record, HWND owner) {
  try {
    LogRecordV3 v3;
    if (ReadV4AsV3(record, v3)) Exclude(v3, owner);
  } catch (...) {
  }
}

HWND WINAPI OnCreateOptionPage(HWND parent, int /*ignored*/) {
  try {
    return Pages().Create(parent, 0, nullptr);
  } catch (...) {
    return nullptr;
  }
}

HWND WINAPI LoggerApiCreateOptionPageV4(HWND parent, int page, void (*onChange)()) {
  try {
    return Pages().Create(parent, page, onChange);
  } catch (...) {
    return nullptr;
  }
}

int WINAPI LoggerApiIsChangeOptionPage(int page) {
  try {
    return Pages().IsChanged(page) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int WINAPI OnApplayOptionPage(int /*ignored*/) {
  try {
    return Pages().Apply() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void WINAPI OnDestroyOptionPage(int /*ignored*/) {
  try {
    Pages().Destroy();
  } catch (...) {
  }
}

UINT WINAPI ExportSetting(BYTE* buffer, UINT size) {
  try {
    const auto& settings = App().Settings();
    const std::vector<uint8_t> blob =
        QuorvelLogger::InstallSetting::ExportBlob(settings.log, settings.mode, settings.notification);
    if (buffer != nullptr && size != 0) std::memcpy(buffer, blob.data(), size < blob.size() ? size : blob.size());
    return static_cast<UINT>(blob.size());
  } catch (...) {
    return 0;
  }
}

int WINAPI ImportSetting(const BYTE* data, UINT size) {
  try {
    auto& settings = App().Settings();
    if (!QuorvelLogger::InstallSetting::ApplyImport(data, size, settings.mode, settings.log, settings.notification)) {
      return 0;
    }
    App().SaveSettings();  // a failed save is not reported; memory holds the imported values
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
