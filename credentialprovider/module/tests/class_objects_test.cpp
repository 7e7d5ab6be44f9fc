// The DLL's class objects, as COM and the logon UI reach them: which CLSIDs give a factory,
// that the filter's factory is made once, that aggregation is refused, when the DLL may be
// unloaded, and that unloading it after the last release does not hang.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include "credentialprovider/interfaces/class_ids.h"
#include "credentialprovider/interfaces/credential_provider_interfaces.h"
#include "testing/providertestbuild/dll_under_test.h"
#include "framework/handle.h"

namespace {

using TarnixTest::CLoadedDll;

const CLSID kUnknownClass = {0x0badc0de, 0x1234, 0x4321, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

class ClassObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_TRUE(dll.IsLoaded());
  }
  void TearDown() override {
    dll.Free();
    ::CoUninitialize();
  }

  IClassFactory* FilterFactory() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(dll.GetClassObject(CredentialProvider::kFilterClassId, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)),
              S_OK);
    return factory;
  }

  CLoadedDll dll{TarnixTest::TestBuildPath()};
};

TEST_F(ClassObjects, GetClassObjectAnswers) {
  struct Case {
    const char* what;
    const CLSID& clsid;
    const IID& iid;
    bool nullOut;
    HRESULT expected;
  };
  const Case cases[] = {
      {"null out pointer", CredentialProvider::kFilterClassId, IID_IClassFactory, true, E_POINTER},
      {"unknown class", kUnknownClass, IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
      {"the provider's factory", CredentialProvider::kProviderClassId, IID_IClassFactory, false, S_OK},
      {"the filter's factory asked for the filter", CredentialProvider::kFilterClassId, IID_ICredentialProviderFilter,
       false, E_NOINTERFACE},
      {"the filter's factory", CredentialProvider::kFilterClassId, IID_IClassFactory, false, S_OK},
  };
  for (const Case& c : cases) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(dll.GetClassObject(c.clsid, c.iid, c.nullOut ? nullptr : &out), c.expected) << c.what;
    if (c.nullOut) continue;
    if (c.expected == S_OK) {
      ASSERT_NE(out, nullptr) << c.what;
      static_cast<IUnknown*>(out)->Release();
    } else {
      EXPECT_EQ(out, nullptr) << c.what << ": the out pointer is cleared";
    }
  }

  IClassFactory* first = FilterFactory();
  IClassFactory* second = FilterFactory();
  EXPECT_EQ(first, second) << "the filter's factory is made once";
  second->Release();
  first->Release();
}

TEST_F(ClassObjects, TheFactoryMakesFiltersAndRefusesAggregation) {
  IClassFactory* factory = FilterFactory();
  ASSERT_NE(factory, nullptr);
  IUnknown* outer = factory;
  void* aggregated = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated, nullptr);

  ICredentialProviderFilter* filter = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ICredentialProviderFilter, reinterpret_cast<void**>(&filter)), S_OK);
  EXPECT_EQ(filter->UpdateRemoteCredential(nullptr, nullptr), E_NOTIMPL);
  void* provider = reinterpret_cast<void*>(1);
  EXPECT_EQ(filter->QueryInterface(IID_ICredentialProvider, &provider), E_NOINTERFACE);
  EXPECT_EQ(provider, nullptr);
  filter->Release();
  factory->Release();
}

TEST_F(ClassObjects, TheDllCanBeUnloadedOnlyWhenNothingOfItIsHeld) {
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);

  IClassFactory* factory = FilterFactory();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE) << "a factory is held";
  ICredentialProviderFilter* filter = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ICredentialProviderFilter, reinterpret_cast<void**>(&filter)), S_OK);
  factory->Release();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE) << "a filter object lives";
  filter->Release();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);

  factory = FilterFactory();
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE) << "a LockServer lock is held";
  factory = FilterFactory();
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
}

DWORD WINAPI FreeLibraryThread(void* module) {
  ::FreeLibrary(static_cast<HMODULE>(module));
  return 0;
}

TEST_F(ClassObjects, FreeLibraryAfterTheLastReleaseDoesNotHang) {
  IClassFactory* factory = FilterFactory();
  ICredentialProviderFilter* filter = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ICredentialProviderFilter, reinterpret_cast<void**>(&filter)), S_OK);
  EXPECT_EQ(filter->UpdateRemoteCredential(nullptr, nullptr), E_NOTIMPL);
  filter->Release();
  factory->Release();
  ASSERT_EQ(dll.CanUnloadNow(), S_OK);

  // A hang under the loader lock would keep this thread from ever ending.
  const Framework::CHandle thread(::CreateThread(nullptr, 0, &FreeLibraryThread, dll.Detach(), 0, nullptr));
  ASSERT_TRUE(thread.IsValid());
  EXPECT_EQ(::WaitForSingleObject(thread.Get(), 20000), WAIT_OBJECT_0);
  EXPECT_EQ(::GetModuleHandleW(TarnixTest::TestBuildPath().c_str()), nullptr) << "the DLL is unloaded";
}

}  // namespace
