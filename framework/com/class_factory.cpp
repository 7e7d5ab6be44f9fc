#include "framework/com/class_factory.h"

#include <new>

namespace Framework {

CClassFactory* CClassFactory::Create(CreatorFunction creator) noexcept {
  return new (std::nothrow) CClassFactory(creator);
}

HRESULT STDMETHODCALLTYPE CClassFactory::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!IsEqualIID(iid, __uuidof(IUnknown)) && !IsEqualIID(iid, __uuidof(IClassFactory))) return E_NOINTERFACE;
  AddRef();
  *out = static_cast<IClassFactory*>(this);
  return S_OK;
}

ULONG STDMETHODCALLTYPE CClassFactory::AddRef() {
  const LONG count = ++m_references;
  // The first reference beyond the map's own one.
  if (count == 2) CComModule::LockCurrent();
  return static_cast<ULONG>(count);
}

ULONG STDMETHODCALLTYPE CClassFactory::Release() {
  const LONG count = --m_references;
  if (count == 1) CComModule::UnlockCurrent();
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  try {
    return m_creator(iid, out);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT STDMETHODCALLTYPE CClassFactory::LockServer(BOOL lock) {
  if (lock) {
    CComModule::LockCurrent();
  } else {
    CComModule::UnlockCurrent();
  }
  return S_OK;
}

}  // namespace Framework
