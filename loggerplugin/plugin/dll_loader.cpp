#include "loggerplugin/plugin/dll_loader.h"

namespace QuorvelLogger {

namespace {

template <typename Fn>
Fn As(FARPROC proc) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
}

}  // namespace

CDllLoader::~CDllLoader() { Unload(); }

bool CDllLoader::Load() {
  if (module_ == nullptr) {
    module_ = LoadLibraryA(path_.c_str());
    if (module_ != nullptr && !OnLoad()) Unload();
  }
  return module_ != nullptr;
}

void CDllLoader::Unload() {
  if (module_ == nullptr) return;
  OnUnload();
  FreeLibrary(module_);
  module_ = nullptr;
}

bool CEventApiLoader::OnLoad() {
  RegGetEvent = As<RegGetEventFn>(GetProc("RegGetEvent"));
  UnRegGetEvent = As<UnRegGetEventFn>(GetProc("UnRegGetEvent"));
  GetEventData = As<GetEventDataFn>(GetProc("GetEventData"));
  return RegGetEvent != nullptr && UnRegGetEvent != nullptr && GetEventData != nullptr;
}

void CEventApiLoader::OnUnload() {
  RegGetEvent = nullptr;
  UnRegGetEvent = nullptr;
  GetEventData = nullptr;
}

}  // namespace QuorvelLogger
