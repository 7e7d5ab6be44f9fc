#include "testing/aloghost/plugin_host.h"

namespace AlogHost {

namespace {

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return out != nullptr;
}

}  // namespace

bool CPluginHost::Load(const std::string& path) {
  Unload();
  module_ = LoadLibraryA(path.c_str());
  if (module_ == nullptr) return false;
  const bool all = Resolve(module_, "GetDllInfomation", GetDllInfomation) &&
                   Resolve(module_, "GetDllInfomation2", GetDllInfomation2) &&
                   Resolve(module_, "LoggerApiEnableNotification", LoggerApiEnableNotification) &&
                   Resolve(module_, "OnInit", OnInit) && Resolve(module_, "LoggingStart", LoggingStart) &&
                   Resolve(module_, "LoggingStop", LoggingStop) && Resolve(module_, "OnExit", OnExit) &&
                   Resolve(module_, "Uninstall", Uninstall) &&
                   Resolve(module_, "GetListViewDrawData", GetListViewDrawData) &&
                   Resolve(module_, "GetCSVDataV3_0_0", GetCSVDataV3_0_0) &&
                   Resolve(module_, "AddExclusion", AddExclusion) &&
                   Resolve(module_, "LoggerApiGetListViewDrawDataV4", LoggerApiGetListViewDrawDataV4) &&
                   Resolve(module_, "LoggerApiGetCSVDataV4", LoggerApiGetCSVDataV4) &&
                   Resolve(module_, "LoggerApiAddExclusionV4", LoggerApiAddExclusionV4) &&
                   Resolve(module_, "OnCreateOptionPage", OnCreateOptionPage) &&
                   Resolve(module_, "LoggerApiCreateOptionPageV4", LoggerApiCreateOptionPageV4) &&
                   Resolve(module_, "LoggerApiIsChangeOptionPage", LoggerApiIsChangeOptionPage) &&
                   Resolve(module_, "OnApplayOptionPage", OnApplayOptionPage) &&
                   Resolve(module_, "OnDestroyOptionPage", OnDestroyOptionPage) &&
                   Resolve(module_, "ExportSetting", ExportSetting) && Resolve(module_, "ImportSetting", ImportSetting);
  if (!all) Unload();
  return all;
}

void CPluginHost::Unload() {
  if (module_ == nullptr) return;
  FreeLibrary(module_);
  module_ = nullptr;
}

}  // namespace AlogHost
