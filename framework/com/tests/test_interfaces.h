// Small interfaces and classes for the COM layer's tests.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <string>
#include <vector>

#include "framework/com/com_object.h"

struct ITestBase : public IUnknown {
  virtual int STDMETHODCALLTYPE Base() = 0;
};
struct ITestDerived : public ITestBase {
  virtual int STDMETHODCALLTYPE Derived() = 0;
};
struct ITestOther : public IUnknown {
  virtual int STDMETHODCALLTYPE Other() = 0;
};

__CRT_UUID_DECL(ITestBase, 0x6f1b2d10, 0x5a3e, 0x4c61, 0x9d, 0x2e, 0x11, 0x7a, 0x20, 0x83, 0x4b, 0x01)
__CRT_UUID_DECL(ITestDerived, 0x6f1b2d10, 0x5a3e, 0x4c61, 0x9d, 0x2e, 0x11, 0x7a, 0x20, 0x83, 0x4b, 0x02)
__CRT_UUID_DECL(ITestOther, 0x6f1b2d10, 0x5a3e, 0x4c61, 0x9d, 0x2e, 0x11, 0x7a, 0x20, 0x83, 0x4b, 0x03)

namespace ComTest {

// What happened to the test objects, in order.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Answers ITestDerived (and its base through it) and ITestOther.
class CThing : public ITestDerived, public ITestOther {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ITestDerived>,
                                             Framework::Implements<ITestBase, ITestDerived>,
                                             Framework::Implements<ITestOther>>;
  static inline HRESULT finalConstructResult = S_OK;

  CThing() { Events().push_back("construct"); }
  ~CThing() { Events().push_back("destroy"); }
  HRESULT FinalConstruct() {
    Events().push_back("final construct");
    return finalConstructResult;
  }
  void FinalRelease() { Events().push_back("final release"); }

  int STDMETHODCALLTYPE Base() override { return 1; }
  int STDMETHODCALLTYPE Derived() override { return 2; }
  int STDMETHODCALLTYPE Other() override { return 3; }
};

// A class without final construction or release.
class CPlain : public ITestOther {
 public:
  using Interfaces = Framework::InterfaceMap<Framework::Implements<ITestOther>>;
  int STDMETHODCALLTYPE Other() override { return 4; }
};

}  // namespace ComTest
