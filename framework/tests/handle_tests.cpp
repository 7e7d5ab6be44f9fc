#include "framework/handle.h"

#include <gtest/gtest.h>

namespace {

using Framework::CHandle;
using Framework::CRegKey;

bool IsOpenHandle(HANDLE h) {
  DWORD flags = 0;
  return ::GetHandleInformation(h, &flags) != FALSE;
}

HANDLE NewEvent() { return ::CreateEventA(nullptr, TRUE, FALSE, nullptr); }

TEST(HandleOwner, ClosesOnDestructionAndReset) {
  HANDLE raw = NewEvent();
  ASSERT_TRUE(IsOpenHandle(raw));
  { CHandle owner(raw); }
  EXPECT_FALSE(IsOpenHandle(raw));

  HANDLE first = NewEvent();
  HANDLE second = NewEvent();
  CHandle owner(first);
  owner.Reset(second);
  EXPECT_FALSE(IsOpenHandle(first));
  EXPECT_TRUE(IsOpenHandle(second));
  EXPECT_EQ(owner.Get(), second);
}

TEST(HandleOwner, ReleaseHandsOnWithoutClosing) {
  HANDLE raw = NewEvent();
  HANDLE taken;
  {
    CHandle owner(raw);
    taken = owner.Release();
    EXPECT_FALSE(owner.IsValid());
  }
  EXPECT_EQ(taken, raw);
  EXPECT_TRUE(IsOpenHandle(raw));
  ::CloseHandle(raw);
}

TEST(HandleOwner, MoveLeavesOneOwner) {
  HANDLE raw = NewEvent();
  CHandle a(raw);
  CHandle b(std::move(a));
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(b.Get(), raw);
  CHandle c;
  c = std::move(b);
  EXPECT_FALSE(b.IsValid());
  EXPECT_TRUE(IsOpenHandle(raw));
  c.Reset();
  EXPECT_FALSE(IsOpenHandle(raw));
}

TEST(HandleOwner, FailureValuesAreNotHandles) {
  // CreateFile fails with INVALID_HANDLE_VALUE, which is also the process pseudo-handle.
  CHandle file(::CreateFileA("C:\\no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(file.IsValid());
  EXPECT_FALSE(static_cast<bool>(CHandle()));
  EXPECT_FALSE(CHandle(INVALID_HANDLE_VALUE).IsValid());
}

TEST(RegKeyOwner, PredefinedRootsAreNeverClosed) {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    { CRegKey owner(root); EXPECT_FALSE(owner.IsValid()); }
    DWORD subkeys = 0;
    EXPECT_EQ(::RegQueryInfoKeyA(root, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
  }
}

TEST(RegKeyOwner, ClosesAnOpenedKey) {
  HKEY raw = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &raw), ERROR_SUCCESS);
  { CRegKey owner(raw); EXPECT_TRUE(owner.IsValid()); }
  DWORD subkeys = 0;
  EXPECT_NE(::RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
}

TEST(ScopeExit, RunsOnceUnlessDismissed) {
  int runs = 0;
  { auto guard = Framework::ScopeExit([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);
  {
    auto guard = Framework::ScopeExit([&] { ++runs; });
    guard.Dismiss();
  }
  EXPECT_EQ(runs, 1);
  {
    auto outer = Framework::ScopeExit([&] { ++runs; });
    auto moved = std::move(outer);
  }
  EXPECT_EQ(runs, 2);
}

}  // namespace
