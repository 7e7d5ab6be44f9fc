// The named mutex that lets one session agent run per session, behind a narrow seam.
#pragma once

#include <windows.h>

#include <string>

#include "framework/handle.h"

namespace CredentialProviderUI {

// In the session's own namespace (no global prefix), so that every session has its own agent.
inline constexpr char16_t kInstanceMutexName[] = u"{78251DE1-85B9-42ED-8E7B-3EA330EE58C9}";

class IInstanceMutexApi {
 public:
  virtual ~IInstanceMutexApi() = default;
  // Opens or creates the mutex asking for initial ownership; invalid on failure.
  virtual Framework::CHandle CreateOwned(const std::u16string& name) = 0;
  // WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED.
  virtual DWORD Wait(HANDLE mutex, DWORD milliseconds) = 0;
};

// CreateMutexW and WaitForSingleObject.
IInstanceMutexApi& SystemInstanceMutexApi();

}  // namespace CredentialProviderUI
