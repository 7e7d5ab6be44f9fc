// Owners of the Win32 handles the product holds: one template over the function that closes
// the handle, and the test of what counts as a handle. Release() hands the handle on and must
// be used, or it leaks.
#pragma once

#include <windows.h>
#include <winsvc.h>
#include <objbase.h>
#include <dbt.h>

#include <utility>

#include "framework/scope_exit.h"

namespace Framework {

namespace Detail {

template <typename T>
constexpr bool IsSet(T h) noexcept {
  return h != nullptr;
}

// Functions disagree on whether failure is NULL or INVALID_HANDLE_VALUE, so neither is ever
// closed.
inline bool IsKernelHandle(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// The predefined roots are never closed: they are not ours. They are the sign-extended values
// 0x80000000 to 0x80000007.
inline bool IsOpenedKey(HKEY h) noexcept {
  const auto v = reinterpret_cast<ULONG_PTR>(h);
  const auto first = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000000)));
  return h != nullptr && !(v >= first && v <= first + 7);
}

inline void DestroyIfWindow(HWND h) noexcept {
  if (::IsWindow(h)) ::DestroyWindow(h);
}

}  // namespace Detail

// `Close` gives the handle back; `IsValid` tells a handle from a failure value. The empty value
// is null for every kind.
template <typename T, auto Close, auto IsValidHandle = &Detail::IsSet<T>>
class CUniqueHandle {
 public:
  using Type = T;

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
  bool IsValid() const noexcept { return IsValidHandle(m_h); }
  explicit operator bool() const noexcept { return IsValid(); }

  void Reset(Type h = Type{}) noexcept {
    Type old = std::exchange(m_h, h);
    if (IsValidHandle(old)) Close(old);
  }
  [[nodiscard]] Type Release() noexcept { return std::exchange(m_h, Type{}); }
  // For functions that return a handle through an out-parameter; closes what was held first.
  Type* Put() noexcept {
    Reset();
    return &m_h;
  }

 private:
  Type m_h = Type{};
};

// Kernel objects: events, semaphores, threads, processes, files, pipes, mutexes.
using CHandle = CUniqueHandle<HANDLE, &::CloseHandle, &Detail::IsKernelHandle>;
// An opened registry key.
using CRegKey = CUniqueHandle<HKEY, &::RegCloseKey, &Detail::IsOpenedKey>;
// A library loaded with LoadLibrary.
using CModule = CUniqueHandle<HMODULE, &::FreeLibrary>;
// A window created by the owner; it must be released on the thread that created it.
using CWindowHandle = CUniqueHandle<HWND, &Detail::DestroyIfWindow>;
// Memory the system hands out with LocalAlloc (access lists, formatted messages).
using CLocalMemory = CUniqueHandle<HLOCAL, &::LocalFree>;
// Memory from the COM task allocator, which is also the shell's allocator (item lists).
using CCoTaskMemory = CUniqueHandle<void*, &::CoTaskMemFree>;
// The service manager and its services.
using CServiceHandle = CUniqueHandle<SC_HANDLE, &::CloseServiceHandle>;
// A device-notification registration of a window.
using CDeviceNotification = CUniqueHandle<HDEVNOTIFY, &::UnregisterDeviceNotification>;
// A SID made with AllocateAndInitializeSid.
using CSid = CUniqueHandle<PSID, &::FreeSid>;
// A hook set with SetWindowsHookEx. A thread hook must be removed while its thread still runs.
using CHookHandle = CUniqueHandle<HHOOK, &::UnhookWindowsHookEx>;

}  // namespace Framework
