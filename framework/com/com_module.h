// The COM server module: the one object of a server binary that holds its lock count, its
// object map with each class's factory, the global interface table and the callbacks that run
// when the binary unloads. The module's own exports (DllGetClassObject and the like) call it.
//
// There is one module per binary; objects and factories lock the module that was made last
// (CComObject, CClassFactory), so a binary makes exactly one, as a static object.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <objidl.h>

#include <atomic>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace Framework {

// Makes a new object of a class and hands out the interface `iid` of it.
using CreatorFunction = HRESULT (*)(REFIID iid, void** out);

struct CObjectMapEntry {
  const CLSID* clsid = nullptr;
  // Null for a class that is registered but cannot be made by this binary.
  CreatorFunction creator = nullptr;
  // The "REGISTRY" resource that registers the class.
  UINT registryScriptId = 0;
  // Made on the first request under the module's lock, kept until Term.
  IUnknown* classFactory = nullptr;
};

class CComModule {
 public:
  explicit CComModule(std::span<CObjectMapEntry> objectMap) noexcept;
  // Releases nothing: at process exit nothing of the server is cleaned up (Term does it at unload).
  virtual ~CComModule();
  CComModule(const CComModule&) = delete;
  CComModule& operator=(const CComModule&) = delete;

  // The lock count: objects, factories held outside the map and LockServer locks. Both answer
  // the new count.
  LONG Lock() noexcept;
  LONG Unlock() noexcept;
  LONG GetLockCount() const noexcept;
  // The binary's module, for objects and factories; nothing happens without one.
  static void LockCurrent() noexcept;
  static void UnlockCurrent() noexcept;

  // Class objects are handed out only between the end of the binary's attach and the start of
  // its detach (or Term).
  void Attached() noexcept;
  void Detaching() noexcept;

  // DllGetClassObject: the entry's factory, made once, asked for `iid`. E_POINTER for a null
  // `out`, E_UNEXPECTED outside attach and detach, CLASS_E_CLASSNOTAVAILABLE for a class the
  // map does not hold or cannot make. *out is null unless the answer is S_OK.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) noexcept;

  // The process's standard global interface table, made on the first request; the caller gets
  // a reference of its own.
  HRESULT GetGITPtr(IGlobalInterfaceTable** out) noexcept;
  // Gives the module's reference to the table back. It is a call into COM, so never under the
  // loader lock: a DLL does it when it answers that it can be unloaded. A later GetGITPtr makes
  // the table again.
  void ReleaseGlobalInterfaceTable() noexcept;

  using TermCallback = void (*)(void* data);
  // Callbacks that Term runs, in the order they were added. False when there is no room.
  bool AddTermFunc(TermCallback callback, void* data) noexcept;

  // At unload, under the loader lock: every entry releases its factory, then the callbacks run
  // in order. It calls into no other module: a global interface table still held here is left
  // to the process (see ReleaseGlobalInterfaceTable). Runs once; class objects are no longer
  // handed out afterwards.
  void Term() noexcept;

  std::span<CObjectMapEntry> ObjectMap() const noexcept { return m_objectMap; }

 private:
  std::span<CObjectMapEntry> m_objectMap;
  std::atomic<LONG> m_lockCount{0};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_terminated{false};
  // Guards factory creation, the table pointer and the callbacks; never taken while attaching.
  std::mutex m_mutex;
  IGlobalInterfaceTable* m_globalInterfaceTable = nullptr;
  std::vector<std::pair<TermCallback, void*>> m_termCallbacks;
};

}  // namespace Framework
