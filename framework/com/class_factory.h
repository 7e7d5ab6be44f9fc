// The class factory that an object map entry makes for its class and keeps until the module
// terminates. The map's own reference does not lock the module (a server whose factories are
// only cached can unload); every other reference does, as an object does.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <unknwn.h>

#include <atomic>

#include "framework/com/com_module.h"

namespace Framework {

class CClassFactory final : public IClassFactory {
 public:
  // A factory holding the one reference its creator keeps; null when there is no memory.
  static CClassFactory* Create(CreatorFunction creator) noexcept;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // No aggregation: an outer object gives CLASS_E_NOAGGREGATION.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  explicit CClassFactory(CreatorFunction creator) noexcept : m_creator(creator) {}
  ~CClassFactory() = default;

  CreatorFunction m_creator;
  std::atomic<LONG> m_references{1};
};

}  // namespace Framework
