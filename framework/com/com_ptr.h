// One reference to a COM interface, given back when the owner lets it go.
//
//   Framework::CComPtr<IThing> thing;
//   thing.Share(raw);                          // adds a reference of its own
//   HRESULT hr = thing.QueryFrom(other, IID_IThing);
//   hr = thing.CopyTo(&out);                   // hands out a reference of the caller's
#pragma once

#include <unknwn.h>
#include <windows.h>

#include <utility>

namespace Framework {

template <class T>
class CComPtr {
 public:
  CComPtr() noexcept = default;
  CComPtr(const CComPtr& other) noexcept { Share(other.m_pointer); }
  CComPtr(CComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
  CComPtr& operator=(const CComPtr& other) noexcept {
    Share(other.m_pointer);
    return *this;
  }
  CComPtr& operator=(CComPtr&& other) noexcept {
    if (this != &other) Attach(std::exchange(other.m_pointer, nullptr));
    return *this;
  }
  ~CComPtr() { Reset(); }

  // Holds `pointer` with a reference of its own; the previous one is given back afterwards,
  // so sharing what is held already keeps it alive.
  void Share(T* pointer) noexcept {
    if (pointer != nullptr) pointer->AddRef();
    Attach(pointer);
  }
  // Takes over the caller's reference.
  void Attach(T* pointer) noexcept {
    T* previous = std::exchange(m_pointer, pointer);
    if (previous != nullptr) previous->Release();
  }
  [[nodiscard]] T* Detach() noexcept { return std::exchange(m_pointer, nullptr); }
  void Reset() noexcept { Attach(nullptr); }

  // The interface `iid` of `object`, or none with the query's failure.
  HRESULT QueryFrom(IUnknown* object, REFIID iid) noexcept {
    Reset();
    if (object == nullptr) return E_POINTER;
    void* found = nullptr;
    const HRESULT hr = object->QueryInterface(iid, &found);
    if (SUCCEEDED(hr)) Attach(static_cast<T*>(found));
    return hr;
  }

  // A reference of the caller's in *out (null when none is held).
  HRESULT CopyTo(T** out) const noexcept {
    if (out == nullptr) return E_POINTER;
    *out = m_pointer;
    if (m_pointer != nullptr) m_pointer->AddRef();
    return S_OK;
  }

  // For a call that hands out a reference: what was held is given back first.
  T** Receive() noexcept {
    Reset();
    return &m_pointer;
  }

  T* Get() const noexcept { return m_pointer; }
  T* operator->() const noexcept { return m_pointer; }
  explicit operator bool() const noexcept { return m_pointer != nullptr; }

 private:
  T* m_pointer = nullptr;
};

}  // namespace Framework
