#include "framework/semaphore_lock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Framework::CScopeLock;
using Framework::CSemaphore;

TEST(SemaphoreLock, HeldLockKeepsOtherThreadsOut) {
  CSemaphore semaphore;
  bool otherGotIt = true;
  {
    CScopeLock lock(semaphore);
    ASSERT_TRUE(lock.IsLocked());
    std::thread([&] { otherGotIt = semaphore.TryLock(50); }).join();
  }
  EXPECT_FALSE(otherGotIt);
  std::thread([&] {
    otherGotIt = semaphore.TryLock(0);
    if (otherGotIt) semaphore.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(SemaphoreLock, SameThreadDoesNotEnterTwice) {
  // A count-one semaphore has no owner: taking it again on the same thread must wait.
  CSemaphore semaphore;
  CScopeLock lock(semaphore);
  EXPECT_FALSE(semaphore.TryLock(0));
}

TEST(SemaphoreLock, ReleasedOnAnotherThread) {
  CSemaphore semaphore;
  ASSERT_TRUE(semaphore.Lock());
  std::thread([&] { semaphore.Unlock(); }).join();
  EXPECT_TRUE(semaphore.TryLock(0));
  semaphore.Unlock();
}

TEST(SemaphoreLock, EarlyUnlockReleasesOnce) {
  CSemaphore semaphore;
  {
    CScopeLock lock(semaphore);
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(semaphore.TryLock(0));
    // The scope ending must not release the lock now held by someone else.
  }
  EXPECT_FALSE(semaphore.TryLock(0));
  semaphore.Unlock();
}

TEST(SemaphoreValue, ReadsWhatWasWritten) {
  Framework::CSemaphoreValue<int> value;
  EXPECT_EQ(value.Get(), 0);
  std::thread([&] { value.Set(7); }).join();
  EXPECT_EQ(value.Get(), 7);
}

}  // namespace
