// Plays the ALog host's side of the plug-in: loads it by path, resolves its exports and
// calls them in the host's order. Never shipped.
#pragma once

#include <windows.h>

#include <string>

namespace AlogHost {

class CPluginHost {
 public:
  CPluginHost() = default;
  ~CPluginHost() { Unload(); }
  CPluginHost(const CPluginHost&) = delete;
  CPluginHost& operator=(const CPluginHost&) = delete;

  // False when the library does not load or lacks one of its exports.
  bool Load(const std::string& path);
  void Unload();
  bool IsLoaded() const { return m_module != nullptr; }

  int(WINAPI* GetDllInfomation)(void* info) = nullptr;
  int(WINAPI* GetDllInfomation2)(int ignored, void* info) = nullptr;
  BOOLEAN(WINAPI* LoggerApiEnableNotification)(BOOL enable) = nullptr;
  int(WINAPI* OnInit)(BOOL reset) = nullptr;
  int(WINAPI* LoggingStart)() = nullptr;
  int(WINAPI* LoggingStop)() = nullptr;
  int(WINAPI* OnExit)() = nullptr;
  void(WINAPI* Uninstall)() = nullptr;
  int(WINAPI* GetListViewDrawData)(const void* record, const int* column, char* buffer, UINT size) = nullptr;
  int(WINAPI* GetCSVDataV3_0_0)(const void* record, const int* index, char* buffer, UINT size) = nullptr;
  void(WINAPI* AddExclusion)(const void* record, HWND owner) = nullptr;
  int(WINAPI* LoggerApiGetListViewDrawDataV4)(const void* record, const int* column, char* buffer, UINT size) = nullptr;
  int(WINAPI* LoggerApiGetCSVDataV4)(const void* record, const int* index, char* buffer, UINT size) = nullptr;
  void(WINAPI* LoggerApiAddExclusionV4)(const void* record, HWND owner) = nullptr;
  HWND(WINAPI* OnCreateOptionPage)(HWND parent, int ignored) = nullptr;
  HWND(WINAPI* LoggerApiCreateOptionPageV4)(HWND parent, int page, void (*onChange)()) = nullptr;
  int(WINAPI* LoggerApiIsChangeOptionPage)(int page) = nullptr;
  int(WINAPI* OnApplayOptionPage)(int ignored) = nullptr;
  void(WINAPI* OnDestroyOptionPage)(int ignored) = nullptr;
  UINT(WINAPI* ExportSetting)(BYTE* buffer, UINT size) = nullptr;
  int(WINAPI* ImportSetting)(const BYTE* data, UINT size) = nullptr;

 private:
  HMODULE m_module = nullptr;
};

}  // namespace AlogHost
