// The one export that only the DLL's test build (TarnixTestBuild.dll) has. A test program
// puts its fakes in place through it before it asks for the first class object:
//
//   auto setUp = reinterpret_cast<Testing::SetUpTestPlatformFunction>(
//       GetProcAddress(dll, Testing::kSetUpTestPlatformExport));
//   CredentialProvider::CPlatform fakes{&accounts, &logon};
//   setUp(&fakes);
//
// Only plain interfaces cross: the DLL and the test program each have their own C++ runtime,
// so a fake's memory is only ever freed by the fake itself.
#pragma once

#include <windows.h>

#include "credentialprovider/platform/platform.h"

namespace Testing {

// Each member that is not null replaces the DLL's; the others stay the real ones. E_POINTER
// for a null platform.
using SetUpTestPlatformFunction = HRESULT(STDAPICALLTYPE*)(const CredentialProvider::CPlatform* platform);
inline constexpr char kSetUpTestPlatformExport[] = "SetUpTestPlatform";

}  // namespace Testing
