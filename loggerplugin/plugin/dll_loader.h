// Run-time binding of HalcyraAPI.dll, loaded by full path from the plug-in's own folder.
#pragma once

#include <windows.h>

#include <string>

#include "framework/handle.h"

namespace QuorvelLogger {

class CDllLoader {
 public:
  CDllLoader() = default;
  virtual ~CDllLoader();
  CDllLoader(const CDllLoader&) = delete;
  CDllLoader& operator=(const CDllLoader&) = delete;

  void SetPath(std::string path) { m_path = std::move(path); }
  // Success means a module is loaded and OnLoad accepted it.
  bool Load();
  void Unload();
  // At process exit the library must stay: freeing it there runs its detach for nothing.
  void Abandon() { (void)m_module.Release(); }
  FARPROC GetProc(const char* name) const { return m_module ? GetProcAddress(m_module.Get(), name) : nullptr; }
  bool IsLoaded() const { return m_module.IsValid(); }

 protected:
  virtual bool OnLoad() { return true; }
  virtual void OnUnload() {}
  virtual void OnIdle() {}

 private:
  std::string m_path;
  Framework::CModule m_module;
};

class CEventApiLoader : public CDllLoader {
 public:
  using RegGetEventFn = BOOL(WINAPI*)(HWND, UINT);
  using UnRegGetEventFn = void(WINAPI*)();
  using GetEventDataFn = BOOL(WINAPI*)(UINT, int*);

  ~CEventApiLoader() override { Unload(); }

  RegGetEventFn RegGetEvent = nullptr;
  UnRegGetEventFn UnRegGetEvent = nullptr;
  GetEventDataFn GetEventData = nullptr;

 protected:
  bool OnLoad() override;
  void OnUnload() override;
};

}  // namespace QuorvelLogger
