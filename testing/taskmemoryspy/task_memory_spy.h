// Watches the COM task allocator of the test program (IMallocSpy): which blocks are still
// allocated, and whether a block still held one of the watched secrets when it was freed.
// Register it after CoInitializeEx on the thread that runs the code under test; only one spy
// can be registered in a process at a time.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Testing {

class CTaskMemorySpy final : public IMallocSpy {
 public:
  CTaskMemorySpy() = default;
  CTaskMemorySpy(const CTaskMemorySpy&) = delete;
  CTaskMemorySpy& operator=(const CTaskMemorySpy&) = delete;

  bool Register();
  void Revoke();

  // A text whose UTF-16 characters must never be found in a block at the moment it is freed.
  void WatchSecret(const std::wstring& secret) { m_secrets.push_back(secret); }
  // The secrets found in freed blocks, one entry per block.
  const std::vector<std::wstring>& SecretsFreedUnwiped() const { return m_unwiped; }
  // Blocks allocated since Register and not freed yet.
  std::size_t LiveBlocks() const { return m_live.size(); }
  int FreesOfUnknownBlocks() const { return m_unknownFrees; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T request) override;
  void* STDMETHODCALLTYPE PostAlloc(void* actual) override;
  void* STDMETHODCALLTYPE PreFree(void* request, BOOL spied) override;
  void STDMETHODCALLTYPE PostFree(BOOL) override {}
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL spied) override;
  void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL spied) override;
  void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
  int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}

 private:
  void Inspect(const void* block, std::size_t bytes);

  bool m_registered = false;
  SIZE_T m_pendingSize = 0;
  std::map<const void*, std::size_t> m_live;
  std::vector<std::wstring> m_secrets;
  std::vector<std::wstring> m_unwiped;
  int m_unknownFrees = 0;
};

}  // namespace Testing
