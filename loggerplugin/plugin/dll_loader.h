// Run-time binding of HalcyraAPI.dll, loaded by full path from the plug-in's own folder.
#pragma once

#include <windows.h>

#include <string>

namespace QuorvelLogger {

class CDllLoader {
 public:
  CDllLoader() = default;
  virtual ~CDllLoader();
  CDllLoader(const CDllLoader&) = delete;
  CDllLoader& operator=(const CDllLoader&) = delete;

  void SetPath(std::string path) { path_ = std::move(path); }
  // Success means a module is loaded and OnLoad accepted it.
  bool Load();
  void Unload();
  // At process exit the library must stay: freeing it there runs its detach for nothing.
  void Abandon() { module_ = nullptr; }
  FARPROC GetProc(const char* name) const { return module_ == nullptr ? nullptr : GetProcAddress(module_, name); }
  bool IsLoaded() const { return module_ != nullptr; }

 protected:
  virtual bool OnLoad() { return true; }
  virtual void OnUnload() {}
  virtual void OnIdle() {}

 private:
  std::string path_;
  HMODULE module_ = nullptr;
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
