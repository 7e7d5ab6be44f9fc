#include "framework/com/com_module.h"

#include "framework/com/class_factory.h"

namespace Framework {
namespace {

std::atomic<CComModule*> g_current{nullptr};

}  // namespace

CComModule::CComModule(std::span<CObjectMapEntry> objectMap) noexcept : m_objectMap(objectMap) {
  g_current.store(this);
}

CComModule::~CComModule() {
  CComModule* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

LONG CComModule::Lock() noexcept { return ++m_lockCount; }

LONG CComModule::Unlock() noexcept { return --m_lockCount; }

LONG CComModule::GetLockCount() const noexcept { return m_lockCount.load(); }

void CComModule::LockCurrent() noexcept {
  if (CComModule* module = g_current.load()) module->Lock();
}

void CComModule::UnlockCurrent() noexcept {
  if (CComModule* module = g_current.load()) module->Unlock();
}

void CComModule::Attached() noexcept {
  if (!m_terminated.load()) m_running.store(true);
}

void CComModule::Detaching() noexcept { m_running.store(false); }

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!m_running.load()) return E_UNEXPECTED;
  for (CObjectMapEntry& entry : m_objectMap) {
    if (entry.clsid == nullptr || !IsEqualCLSID(*entry.clsid, clsid)) continue;
    if (entry.creator == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
    IUnknown* factory = nullptr;
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      if (m_terminated.load()) return E_UNEXPECTED;
      if (entry.classFactory == nullptr) {
        CClassFactory* made = CClassFactory::Create(entry.creator);
        if (made == nullptr) return E_OUTOFMEMORY;
        entry.classFactory = made;
      }
      factory = entry.classFactory;
      // Outside the lock the factory is asked on the caller's behalf; it lives until Term.
    }
    return factory->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::GetGITPtr(IGlobalInterfaceTable** out) noexcept {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_globalInterfaceTable == nullptr) {
    const HRESULT hr = ::CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&m_globalInterfaceTable));
    if (FAILED(hr)) {
      m_globalInterfaceTable = nullptr;
      return hr;
    }
  }
  m_globalInterfaceTable->AddRef();
  *out = m_globalInterfaceTable;
  return S_OK;
}

void CComModule::ReleaseGlobalInterfaceTable() noexcept {
  IGlobalInterfaceTable* table = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    table = std::exchange(m_globalInterfaceTable, nullptr);
  }
  if (table != nullptr) table->Release();
}

bool CComModule::AddTermFunc(TermCallback callback, void* data) noexcept {
  if (callback == nullptr) return false;
  try {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_termCallbacks.emplace_back(callback, data);
    return true;
  } catch (...) {
    return false;
  }
}

void CComModule::Term() noexcept {
  m_running.store(false);
  std::vector<std::pair<TermCallback, void*>> callbacks;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_terminated.exchange(true)) return;
    for (CObjectMapEntry& entry : m_objectMap) {
      if (IUnknown* factory = std::exchange(entry.classFactory, nullptr)) factory->Release();
    }
    callbacks.swap(m_termCallbacks);
    m_globalInterfaceTable = nullptr;
  }
  for (const auto& [callback, data] : callbacks) {
    try {
      callback(data);
    } catch (...) {
    }
  }
}

}  // namespace Framework
