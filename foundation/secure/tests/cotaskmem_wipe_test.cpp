// Wiping of COM task memory: every block that held a secret is zeroed before the task allocator
// frees it, as the allocator's spy sees it.
#include <gtest/gtest.h>

#include <objbase.h>

#include <cstring>
#include <string>

#include "foundation/secure/cotaskmem_wipe.h"
#include "testing/taskmemoryspy/task_memory_spy.h"

namespace {

// Each test runs with COM initialised and the spy registered, and TearDown also fails it when the
// spy still counts live blocks.
class TaskMemoryWipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_TRUE(spy.Register());
  }
  void TearDown() override {
    // The count is read before Revoke, while the spy is still registered.
    EXPECT_EQ(spy.LiveBlocks(), 0u);
    spy.Revoke();
    ::CoUninitialize();
  }

  // The count takes in the terminator if one is to be copied. The caller owns the block, which is
  // null when the allocation fails.
  static wchar_t* Copy(const wchar_t* text, std::size_t characters) {
    auto* block = static_cast<wchar_t*>(::CoTaskMemAlloc(characters * sizeof(wchar_t)));
    if (block != nullptr) std::memcpy(block, text, characters * sizeof(wchar_t));
    return block;
  }

  Testing::CTaskMemorySpy spy;
};

TEST_F(TaskMemoryWipe, WipeCoTaskMemStringZeroesFreesAndClearsThePointer) {
  const wchar_t secret[] = L"P@ssw0rd";
  spy.WatchSecret(secret);
  wchar_t* text = Copy(secret, sizeof secret / sizeof secret[0]);
  ASSERT_NE(nullptr, text);
  Secure::WipeCoTaskMemString(text);
  EXPECT_EQ(nullptr, text);
  EXPECT_TRUE(spy.SecretsFreedUnwiped().empty());

  wchar_t* none = nullptr;
  Secure::WipeCoTaskMemString(none);
  EXPECT_EQ(nullptr, none);
}

TEST_F(TaskMemoryWipe, WipingTaskMemoryZeroesTheWholeBlockUnlessHandedOn) {
  // A text with a terminator inside: the part after it is secret too.
  const wchar_t secret[] = L"key\0more";
  spy.WatchSecret(L"key");
  spy.WatchSecret(L"more");
  wchar_t* block = Copy(secret, sizeof secret / sizeof secret[0]);
  ASSERT_NE(nullptr, block);
  {
    // The size given covers nine characters, both terminators included; a length found by wcslen
    // would stop after the first three.
    Secure::CWipingTaskMemory owner(block, sizeof secret);
    Secure::CWipingTaskMemory moved(std::move(owner));
    // The move must empty the source, or both destructors would free the same block.
    EXPECT_EQ(nullptr, owner.Get());
    EXPECT_EQ(sizeof secret, moved.Size());
  }
  EXPECT_EQ(spy.LiveBlocks(), 0u) << "the block was not freed";
  EXPECT_TRUE(spy.SecretsFreedUnwiped().empty());

  wchar_t* kept = Copy(secret, sizeof secret / sizeof secret[0]);
  ASSERT_NE(nullptr, kept);
  {
    Secure::CWipingTaskMemory owner(kept, sizeof secret);
    EXPECT_EQ(kept, owner.Release());
  }
  // Release left the owner with null, so its destructor neither wiped nor freed the block.
  EXPECT_EQ(0, std::memcmp(kept, secret, sizeof secret)) << "a block handed on is the new owner's";
  // A temporary takes the block back to wipe and free it, which the live-block check in TearDown
  // needs.
  Secure::CWipingTaskMemory(kept, sizeof secret).Reset();
  EXPECT_TRUE(spy.SecretsFreedUnwiped().empty());
}

}  // namespace
