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
  if (!m_module) {
    m_module.Reset(LoadLibraryA(m_path.c_str()));
    if (m_module && !OnLoad()) Unload();
  }
  return m_module.IsValid();
}

void CDllLoader::Unload() {
  if (!m_module) return;
  OnUnload();
  m_module.Reset();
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
