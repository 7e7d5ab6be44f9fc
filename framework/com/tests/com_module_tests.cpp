// The module: its lock count, class objects from the object map (made once, answered only
// while the module runs), the class factory, the global interface table and termination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/com/com_module.h"
#include "framework/com/com_object.h"
#include "framework/com/tests/test_interfaces.h"

namespace {

using ComTest::CThing;

const CLSID kThingClass = {0x2c4e8a10, 0x77b1, 0x4d3a, {0x8e, 0x01, 0x5b, 0x9f, 0x30, 0x61, 0xc2, 0x01}};
const CLSID kRegisteredOnlyClass = {0x2c4e8a10, 0x77b1, 0x4d3a, {0x8e, 0x01, 0x5b, 0x9f, 0x30, 0x61, 0xc2, 0x02}};
const CLSID kUnknownClass = {0x2c4e8a10, 0x77b1, 0x4d3a, {0x8e, 0x01, 0x5b, 0x9f, 0x30, 0x61, 0xc2, 0x03}};

class ComModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ComTest::Events().clear();
    CThing::finalConstructResult = S_OK;
    module.Attached();
  }
  void TearDown() override { module.Term(); }

  IClassFactory* Factory() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(module.GetClassObject(kThingClass, __uuidof(IClassFactory), reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
  }

  Framework::CObjectMapEntry map[2] = {
      {&kRegisteredOnlyClass, nullptr, 102},
      {&kThingClass, &Framework::CreateComObject<CThing>, 103},
  };
  Framework::CComModule module{map};
};

TEST_F(ComModule, LockAndUnlockAnswerTheNewCount) {
  EXPECT_EQ(module.Lock(), 1);
  EXPECT_EQ(module.Lock(), 2);
  EXPECT_EQ(module.Unlock(), 1);
  EXPECT_EQ(module.Unlock(), 0);
  EXPECT_EQ(module.GetLockCount(), 0);
}

TEST_F(ComModule, ClassObjects) {
  struct Case {
    const char* what;
    const CLSID* clsid;
    const IID* iid;
    bool nullOut;
    HRESULT expected;
  };
  const Case cases[] = {
      {"null out pointer", &kThingClass, &__uuidof(IClassFactory), true, E_POINTER},
      {"unknown class", &kUnknownClass, &__uuidof(IClassFactory), false, CLASS_E_CLASSNOTAVAILABLE},
      {"registered only", &kRegisteredOnlyClass, &__uuidof(IClassFactory), false, CLASS_E_CLASSNOTAVAILABLE},
      {"interface the factory lacks", &kThingClass, &__uuidof(ITestOther), false, E_NOINTERFACE},
      {"factory", &kThingClass, &__uuidof(IClassFactory), false, S_OK},
      {"factory as IUnknown", &kThingClass, &__uuidof(IUnknown), false, S_OK},
  };
  for (const Case& c : cases) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(module.GetClassObject(*c.clsid, *c.iid, c.nullOut ? nullptr : &out), c.expected) << c.what;
    if (c.nullOut) continue;
    if (c.expected == S_OK) {
      EXPECT_NE(out, nullptr) << c.what;
      static_cast<IUnknown*>(out)->Release();
    } else {
      EXPECT_EQ(out, nullptr) << c.what;
    }
  }
}

TEST_F(ComModule, TheFactoryIsMadeOnceAndOnlyOutsideReferencesLock) {
  IClassFactory* first = Factory();
  EXPECT_EQ(module.GetLockCount(), 1);
  IClassFactory* second = Factory();
  EXPECT_EQ(first, second);
  EXPECT_EQ(module.GetLockCount(), 1);
  second->Release();
  first->Release();
  EXPECT_EQ(module.GetLockCount(), 0) << "the map's own reference must not keep the module";
}

TEST_F(ComModule, TheFactoryMakesObjectsRefusesAggregationAndLocksTheServer) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);

  ITestOther* other = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, __uuidof(ITestOther), reinterpret_cast<void**>(&other)), S_OK);
  EXPECT_EQ(other->Other(), 3);

  void* aggregated = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(other, __uuidof(ITestOther), &aggregated), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, __uuidof(ITestOther), nullptr), E_POINTER);

  CThing::finalConstructResult = E_ABORT;
  void* failed = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, __uuidof(ITestOther), &failed), E_ABORT);
  EXPECT_EQ(failed, nullptr);

  factory->Release();
  EXPECT_EQ(module.GetLockCount(), 1) << "the object";
  other->Release();
  EXPECT_EQ(module.GetLockCount(), 0);

  factory = Factory();
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(module.GetLockCount(), 1) << "the server lock";
  factory = Factory();
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(module.GetLockCount(), 0);
}

TEST_F(ComModule, ClassObjectsOnlyWhileTheModuleRuns) {
  Framework::CComModule notAttached{map};
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(notAttached.GetClassObject(kThingClass, __uuidof(IClassFactory), &out), E_UNEXPECTED);
  EXPECT_EQ(out, nullptr);

  notAttached.Attached();
  ASSERT_EQ(notAttached.GetClassObject(kThingClass, __uuidof(IClassFactory), &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  notAttached.Detaching();
  EXPECT_EQ(notAttached.GetClassObject(kThingClass, __uuidof(IClassFactory), &out), E_UNEXPECTED);
  EXPECT_EQ(out, nullptr);
  notAttached.Term();
  notAttached.Attached();
  EXPECT_EQ(notAttached.GetClassObject(kThingClass, __uuidof(IClassFactory), &out), E_UNEXPECTED)
      << "a terminated module stays terminated";
}

std::vector<std::string>* g_termOrder = nullptr;
void First(void* data) { g_termOrder->push_back(std::string("first ") + static_cast<const char*>(data)); }
void Second(void* data) { g_termOrder->push_back(std::string("second ") + static_cast<const char*>(data)); }

TEST_F(ComModule, TermReleasesTheFactoriesThenRunsTheCallbacksInOrder) {
  std::vector<std::string> order;
  g_termOrder = &order;
  char a[] = "a";
  char b[] = "b";
  ASSERT_TRUE(module.AddTermFunc(&Second, a));
  ASSERT_TRUE(module.AddTermFunc(&First, b));
  EXPECT_FALSE(module.AddTermFunc(nullptr, nullptr));

  // A factory that is still referenced outside when Term runs keeps living; the map lets go.
  IClassFactory* factory = Factory();
  factory->AddRef();
  EXPECT_EQ(factory->Release(), 2u);
  module.Term();
  EXPECT_EQ(order, (std::vector<std::string>{"second a", "first b"}));
  EXPECT_EQ(factory->Release(), 0u) << "the map's reference was given back at Term";
  module.Term();
  EXPECT_EQ(order.size(), 2u) << "Term runs once";
  g_termOrder = nullptr;
}

TEST_F(ComModule, TheGlobalInterfaceTableIsMadeOnceAndHandedOutWithAReference) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  EXPECT_EQ(module.GetGITPtr(nullptr), E_POINTER);

  IGlobalInterfaceTable* first = nullptr;
  IGlobalInterfaceTable* second = nullptr;
  ASSERT_EQ(module.GetGITPtr(&first), S_OK);
  ASSERT_EQ(module.GetGITPtr(&second), S_OK);
  EXPECT_EQ(first, second);

  // The table works: an object registered in it comes back (as IUnknown, which needs no proxy).
  IUnknown* object = nullptr;
  ASSERT_EQ(Framework::CreateComObject<ComTest::CPlain>(__uuidof(IUnknown), reinterpret_cast<void**>(&object)), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(first->RegisterInterfaceInGlobal(object, __uuidof(IUnknown), &cookie), S_OK);
  IUnknown* back = nullptr;
  ASSERT_EQ(first->GetInterfaceFromGlobal(cookie, __uuidof(IUnknown), reinterpret_cast<void**>(&back)), S_OK);
  ITestOther* other = nullptr;
  ASSERT_EQ(back->QueryInterface(__uuidof(ITestOther), reinterpret_cast<void**>(&other)), S_OK);
  EXPECT_EQ(other->Other(), 4);
  other->Release();
  back->Release();
  EXPECT_EQ(first->RevokeInterfaceFromGlobal(cookie), S_OK);
  object->Release();

  first->Release();
  second->Release();
  module.ReleaseGlobalInterfaceTable();
  IGlobalInterfaceTable* again = nullptr;
  EXPECT_EQ(module.GetGITPtr(&again), S_OK) << "made again after it was given back";
  again->Release();
  module.ReleaseGlobalInterfaceTable();
  ::CoUninitialize();
}

}  // namespace
