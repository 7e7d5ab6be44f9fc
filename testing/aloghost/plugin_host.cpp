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
  m_module = LoadLibraryA(path.c_str());
  if (m_module == nullptr) return false;
  const bool all = Resolve(m_module, "GetDllInfomation", GetDllInfomation) &&
                   Resolve(m_module, "GetDllInfomation2", GetDllInfomation2) &&
                   Resolve(m_module, "LoggerApiEnableNotification", LoggerApiEnableNotification) &&
                   Resolve(m_module, "OnInit", OnInit) && Resolve(m_module, "LoggingStart", LoggingStart) &&
                   Resolve(m_module, "LoggingStop", LoggingStop) && Resolve(m_module, "OnExit", OnExit) &&
                   Resolve(m_module, "Uninstall", Uninstall) &&
                   Resolve(m_module, "GetListViewDrawData", GetListViewDrawData) &&
                   Resolve(m_module, "GetCSVDataV3_0_0", GetCSVDataV3_0_0) &&
                   Resolve(m_module, "AddExclusion", AddExclusion) &&
                   Resolve(m_module, "LoggerApiGetListViewDrawDataV4", LoggerApiGetListViewDrawDataV4) &&
                   Resolve(m_module, "LoggerApiGetCSVDataV4", LoggerApiGetCSVDataV4) &&
                   Resolve(m_module, "LoggerApiAddExclusionV4", LoggerApiAddExclusionV4) &&
                   Resolve(m_module, "OnCreateOptionPage", OnCreateOptionPage) &&
                   Resolve(m_module, "LoggerApiCreateOptionPageV4", LoggerApiCreateOptionPageV4) &&
                   Resolve(m_module, "LoggerApiIsChangeOptionPage", LoggerApiIsChangeOptionPage) &&
                   Resolve(m_module, "OnApplayOptionPage", OnApplayOptionPage) &&
                   Resolve(m_module, "OnDestroyOptionPage", OnDestroyOptionPage) &&
                   Resolve(m_module, "ExportSetting", ExportSetting) && Resolve(m_module, "ImportSetting", ImportSetting);
  if (!all) Unload();
  return all;
}

void CPluginHost::Unload() {
  if (m_module == nullptr) return;
  FreeLibrary(m_module);
  m_module = nullptr;
}

}  // namespace AlogHost
