// COM objects of our servers. A class lists the interfaces it answers in an InterfaceMap, in
// the order QueryInterface tries them, and may have a final construction that can fail and a
// final release; CComObject<T> adds the reference count and IUnknown, and keeps the server's
// module locked while the object lives.
//
//   class CThing : public IThing, public IOther {
//    public:
//     using Interfaces = Framework::InterfaceMap<Framework::Implements<IThing>, Framework::Implements<IOther>>;
//     HRESULT FinalConstruct();  // optional: a failure destroys the object and is returned
//     void FinalRelease();       // optional: runs before every destruction
//   };
//   HRESULT hr = Framework::CreateComObject<CThing>(IID_IThing, &out);
//
// An interface that derives from another answers for both: list the base through the derived
// one, Implements<IBase, IDerived>.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <unknwn.h>

#include <atomic>
#include <new>
#include <type_traits>

#include "framework/com/com_module.h"

namespace Framework {

template <class Interface, class Via = Interface>
struct Implements {
  static const IID& Iid() noexcept { return __uuidof(Interface); }
  template <class T>
  static Interface* Cast(T* object) noexcept {
    return static_cast<Via*>(object);
  }
};

template <class First, class... Rest>
struct InterfaceMap {
  // IUnknown is the first interface's, so every query for it gives the same pointer.
  template <class T>
  static HRESULT Query(T* object, REFIID iid, void** out) noexcept {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualIID(iid, __uuidof(IUnknown))) {
      found = First::Cast(object);
    } else {
      (void)(TryEntry<First>(object, iid, found) || ... || TryEntry<Rest>(object, iid, found));
    }
    if (found == nullptr) return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
  }

 private:
  template <class Entry, class T>
  static bool TryEntry(T* object, REFIID iid, IUnknown*& found) noexcept {
    if (!IsEqualIID(iid, Entry::Iid())) return false;
    found = Entry::Cast(object);
    return true;
  }
};

namespace Detail {

template <class T, class = void>
struct HasFinalConstruct : std::false_type {};
template <class T>
struct HasFinalConstruct<T, std::void_t<decltype(std::declval<T&>().FinalConstruct())>> : std::true_type {};

template <class T, class = void>
struct HasFinalRelease : std::false_type {};
template <class T>
struct HasFinalRelease<T, std::void_t<decltype(std::declval<T&>().FinalRelease())>> : std::true_type {};

}  // namespace Detail

template <class T>
class CComObject final : public T {
 public:
  CComObject() { CComModule::LockCurrent(); }
  CComObject(const CComObject&) = delete;
  CComObject& operator=(const CComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return T::Interfaces::Query(static_cast<T*>(this), iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = --m_references;
    if (left == 0) Destroy();
    return static_cast<ULONG>(left);
  }

  // Makes the object, runs its final construction while holding a reference of its own, and
  // hands out `iid`. On any failure the object is destroyed and *out stays null.
  static HRESULT Create(REFIID iid, void** out) noexcept {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    CComObject* object = nullptr;
    try {
      object = new CComObject();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
    HRESULT hr = S_OK;
    try {
      if constexpr (Detail::HasFinalConstruct<T>::value) hr = object->FinalConstruct();
      if (SUCCEEDED(hr)) hr = object->QueryInterface(iid, out);
    } catch (...) {
      hr = E_FAIL;
    }
    // The creation reference: the last one when the object could not be handed out.
    object->Release();
    return hr;
  }

 private:
  ~CComObject() { CComModule::UnlockCurrent(); }

  void Destroy() noexcept {
    try {
      if constexpr (Detail::HasFinalRelease<T>::value) this->FinalRelease();
    } catch (...) {
    }
    delete this;
  }

  // Starts with the creation reference, which Create gives back.
  std::atomic<LONG> m_references{1};
};

// The creator that an object map entry keeps for a class.
template <class T>
HRESULT CreateComObject(REFIID iid, void** out) noexcept {
  return CComObject<T>::Create(iid, out);
}

}  // namespace Framework
