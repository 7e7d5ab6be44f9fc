// Owners of the Win32 handles the product holds. Each owner closes its handle with the one
// function that fits it; Release() hands the handle on and must be used, or it leaks.
#pragma once

#include <windows.h>
#include <winsvc.h>
#include <objbase.h>
#include <dbt.h>

#include <utility>

#include "framework/scope_exit.h"

namespace Framework {

template <typename Traits>
class CUniqueHandle {
 public:
  using Type = typename Traits::Type;

  CUniqueHandle() noexcept = default;
  explicit CUniqueHandle(Type h) noexcept : m_h(h) {}
  CUniqueHandle(CUniqueHandle&& other) noexcept : m_h(other.Release()) {}
  CUniqueHandle& operator=(CUniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  CUniqueHandle(const CUniqueHandle&) = delete;
  CUniqueHandle& operator=(const CUniqueHandle&) = delete;
  ~CUniqueHandle() { Reset(); }

  Type Get() const noexcept { return m_h; }
  bool IsValid() const noexcept { return Traits::IsValid(m_h); }
  explicit operator bool() const noexcept { return IsValid(); }

  void Reset(Type h = Traits::Invalid()) noexcept {
    Type old = std::exchange(m_h, h);
    if (Traits::IsValid(old)) Traits::Close(old);
  }
  [[nodiscard]] Type Release() noexcept { return std::exchange(m_h, Traits::Invalid()); }
  // For functions that return a handle through an out-parameter; closes what was held first.
  Type* Put() noexcept {
    Reset();
    return &m_h;
  }

 private:
  Type m_h = Traits::Invalid();
};

// Kernel objects: events, semaphores, threads, processes, files, pipes, mutexes. Functions
// disagree on whether failure is NULL or INVALID_HANDLE_VALUE, so neither is ever closed.
struct KernelHandleTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::CloseHandle(h); }
};
using CHandle = CUniqueHandle<KernelHandleTraits>;

// An opened registry key. The predefined roots are never closed: they are not ours.
struct RegKeyTraits {
  using Type = HKEY;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept {
    // The roots are the sign-extended values 0x80000000 to 0x80000007.
    const auto v = reinterpret_cast<ULONG_PTR>(h);
    const auto first = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000000)));
    return h != nullptr && !(v >= first && v <= first + 7);
  }
  static void Close(Type h) noexcept { ::RegCloseKey(h); }
};
using CRegKey = CUniqueHandle<RegKeyTraits>;

// A library loaded with LoadLibrary.
struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::FreeLibrary(h); }
};
using CModule = CUniqueHandle<ModuleTraits>;

// A window created by the owner; it must be released on the thread that created it.
struct WindowTraits {
  using Type = HWND;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept {
    if (::IsWindow(h)) ::DestroyWindow(h);
  }
};
using CWindowHandle = CUniqueHandle<WindowTraits>;

// Memory the system hands out with LocalAlloc (access lists, formatted messages).
struct LocalMemoryTraits {
  using Type = HLOCAL;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::LocalFree(h); }
};
using CLocalMemory = CUniqueHandle<LocalMemoryTraits>;

// Memory from the COM task allocator, which is also the shell's allocator (item lists).
struct CoTaskMemoryTraits {
  using Type = void*;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::CoTaskMemFree(h); }
};
using CCoTaskMemory = CUniqueHandle<CoTaskMemoryTraits>;

// The service manager and its services.
struct ServiceHandleTraits {
  using Type = SC_HANDLE;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::CloseServiceHandle(h); }
};
using CServiceHandle = CUniqueHandle<ServiceHandleTraits>;

// A device-notification registration of a window.
struct DeviceNotificationTraits {
  using Type = HDEVNOTIFY;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::UnregisterDeviceNotification(h); }
};
using CDeviceNotification = CUniqueHandle<DeviceNotificationTraits>;

// A SID made with AllocateAndInitializeSid.
struct SidTraits {
  using Type = PSID;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::FreeSid(h); }
};
using CSid = CUniqueHandle<SidTraits>;

}  // namespace Framework
