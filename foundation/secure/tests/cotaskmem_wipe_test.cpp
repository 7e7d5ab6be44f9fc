#include <gtest/gtest.h>

#include <objbase.h>
#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "foundation/secure/cotaskmem_wipe.h"

namespace {

// Sees each block CoTaskMemFree is asked to free, before the task allocator frees it.
class FreeSpy : public IMallocSpy {
 public:
  void Watch(const void* p, std::size_t n) {
    m_watched = p;
    m_size = n;
    m_seen.clear();
  }
  const std::vector<unsigned char>& Seen() const { return m_seen; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IMallocSpy) {
      *out = static_cast<IMallocSpy*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T request) override { return request; }
  void* STDMETHODCALLTYPE PostAlloc(void* actual) override { return actual; }
  void* STDMETHODCALLTYPE PreFree(void* request, BOOL) override {
    if (request != nullptr && request == m_watched) {
      const auto* p = static_cast<const unsigned char*>(request);
      m_seen.assign(p, p + m_size);
    }
    return request;
  }
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override {
    *newRequest = request;
    return size;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
  void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}

 private:
  const void* m_watched = nullptr;
  std::size_t m_size = 0;
  std::vector<unsigned char> m_seen;
};

TEST(WipeCoTaskMemString, ZeroesFreesAndClearsThePointer) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  FreeSpy spy;
  ASSERT_EQ(S_OK, ::CoRegisterMallocSpy(&spy));

  const wchar_t secret[] = L"P@ssw0rd";
  const std::size_t bytes = sizeof secret - sizeof(wchar_t);
  auto* text = static_cast<wchar_t*>(::CoTaskMemAlloc(sizeof secret));
  ASSERT_NE(nullptr, text);
  std::memcpy(text, secret, sizeof secret);
  spy.Watch(text, bytes);
  Secure::WipeCoTaskMemString(text);
  EXPECT_EQ(nullptr, text);
  ASSERT_EQ(bytes, spy.Seen().size());
  EXPECT_TRUE(std::all_of(spy.Seen().begin(), spy.Seen().end(), [](unsigned char b) { return b == 0; }));

  wchar_t* none = nullptr;
  Secure::WipeCoTaskMemString(none);
  EXPECT_EQ(nullptr, none);

  EXPECT_EQ(S_OK, ::CoRevokeMallocSpy());
  ::CoUninitialize();
}

TEST(WipingTaskMemory, ZeroesTheWholeBlockBeforeItIsFreedUnlessHandedOn) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  FreeSpy spy;
  ASSERT_EQ(S_OK, ::CoRegisterMallocSpy(&spy));

  const unsigned char secret[] = {'k', 'e', 'y', 0, 'm', 'o', 'r', 'e'};
  void* block = ::CoTaskMemAlloc(sizeof secret);
  ASSERT_NE(nullptr, block);
  std::memcpy(block, secret, sizeof secret);
  spy.Watch(block, sizeof secret);
  {
    Secure::CWipingTaskMemory owner(block, sizeof secret);
    Secure::CWipingTaskMemory moved(std::move(owner));
    EXPECT_EQ(nullptr, owner.Get());
    EXPECT_EQ(sizeof secret, moved.Size());
  }
  ASSERT_EQ(sizeof secret, spy.Seen().size()) << "the block was not freed";
  EXPECT_TRUE(std::all_of(spy.Seen().begin(), spy.Seen().end(), [](unsigned char b) { return b == 0; }))
      << "bytes after a zero byte must be wiped too";

  void* kept = ::CoTaskMemAlloc(sizeof secret);
  ASSERT_NE(nullptr, kept);
  std::memcpy(kept, secret, sizeof secret);
  {
    Secure::CWipingTaskMemory owner(kept, sizeof secret);
    EXPECT_EQ(kept, owner.Release());
  }
  EXPECT_EQ(0, std::memcmp(kept, secret, sizeof secret)) << "a block handed on is the new owner's";
  ::CoTaskMemFree(kept);

  EXPECT_EQ(S_OK, ::CoRevokeMallocSpy());
  ::CoUninitialize();
}

}  // namespace
