// COM objects: the interface table in order, one IUnknown, reference counting, the final
// construction that may fail and the final release, and the module lock an object holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/com/com_object.h"
#include "framework/com/com_ptr.h"
#include "framework/com/tests/test_interfaces.h"

namespace {

using ComTest::CThing;
using ComTest::Events;

class ComObject : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    CThing::finalConstructResult = S_OK;
  }
  Framework::CComModule module{{}};
};

TEST_F(ComObject, AnswersItsInterfacesWithOneIdentity) {
  ITestOther* other = nullptr;
  ASSERT_EQ(Framework::CreateComObject<CThing>(__uuidof(ITestOther), reinterpret_cast<void**>(&other)), S_OK);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Other(), 3);

  ITestBase* base = nullptr;
  ITestDerived* derived = nullptr;
  IUnknown* fromOther = nullptr;
  IUnknown* fromDerived = nullptr;
  ASSERT_EQ(other->QueryInterface(__uuidof(ITestBase), reinterpret_cast<void**>(&base)), S_OK);
  ASSERT_EQ(other->QueryInterface(__uuidof(ITestDerived), reinterpret_cast<void**>(&derived)), S_OK);
  EXPECT_EQ(base->Base(), 1);
  EXPECT_EQ(derived->Derived(), 2);
  EXPECT_EQ(static_cast<ITestBase*>(derived), base);
  ASSERT_EQ(other->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&fromOther)), S_OK);
  ASSERT_EQ(derived->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&fromDerived)), S_OK);
  EXPECT_EQ(fromOther, fromDerived) << "every interface must give the same IUnknown";

  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(other->QueryInterface(__uuidof(IClassFactory), &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(other->QueryInterface(__uuidof(ITestOther), nullptr), E_POINTER);

  // One creation reference plus four queries.
  EXPECT_EQ(other->AddRef(), 6u);
  for (IUnknown* p : {static_cast<IUnknown*>(base), static_cast<IUnknown*>(derived), fromOther, fromDerived,
                      static_cast<IUnknown*>(other)})
    p->Release();
  EXPECT_EQ(module.GetLockCount(), 1) << "the object still holds the module";
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(module.GetLockCount(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"construct", "final construct", "final release", "destroy"}));
}

TEST_F(ComObject, AFailedFinalConstructionDestroysTheObjectAndIsAnswered) {
  CThing::finalConstructResult = E_ACCESSDENIED;
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(Framework::CreateComObject<CThing>(__uuidof(ITestOther), &out), E_ACCESSDENIED);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(module.GetLockCount(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"construct", "final construct", "final release", "destroy"}));
}

TEST_F(ComObject, AnInterfaceItDoesNotHaveDestroysTheNewObject) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(Framework::CreateComObject<CThing>(__uuidof(IClassFactory), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(module.GetLockCount(), 0);
  EXPECT_EQ(Events().back(), std::string("destroy"));
  EXPECT_EQ(Framework::CreateComObject<CThing>(__uuidof(ITestOther), nullptr), E_POINTER);
}

TEST_F(ComObject, AClassWithoutFinalStepsIsMadeToo) {
  ITestOther* other = nullptr;
  ASSERT_EQ(Framework::CreateComObject<ComTest::CPlain>(__uuidof(ITestOther), reinterpret_cast<void**>(&other)), S_OK);
  EXPECT_EQ(other->Other(), 4);
  EXPECT_EQ(module.GetLockCount(), 1);
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(module.GetLockCount(), 0);
}

// The owner of one reference: sharing what it holds already must not free it on the way.
TEST_F(ComObject, APointerOwnerHoldsOneReferenceAndGivesItBack) {
  ITestOther* raw = nullptr;
  ASSERT_EQ(Framework::CreateComObject<CThing>(__uuidof(ITestOther), reinterpret_cast<void**>(&raw)), S_OK);
  {
    Framework::CComPtr<ITestOther> owner;
    owner.Attach(raw);  // takes over the creation's reference
    owner.Share(owner.Get());
    EXPECT_EQ(owner->Other(), 3) << "shared with itself, still alive";
    Framework::CComPtr<ITestOther> copy = owner;
    ITestOther* out = nullptr;
    ASSERT_EQ(copy.CopyTo(&out), S_OK);
    EXPECT_EQ(out->Release(), 2u) << "the two owners' references are left";

    Framework::CComPtr<ITestBase> base;
    EXPECT_EQ(base.QueryFrom(owner.Get(), __uuidof(ITestBase)), S_OK);
    EXPECT_EQ(base->Base(), 1);
    EXPECT_EQ(base.QueryFrom(owner.Get(), __uuidof(IClassFactory)), E_NOINTERFACE);
    EXPECT_FALSE(base) << "a failed query leaves nothing held";
  }
  EXPECT_EQ(module.GetLockCount(), 0) << "every reference was given back";
  EXPECT_EQ(Events().back(), "destroy");
}

}  // namespace
