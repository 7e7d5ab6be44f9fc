// HalcyraAPI.dll as a client sees it, with the lock-program stand-in in its own process.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "testing/lockprogram/lock_program_runner.h"

namespace {

using RegGetEventFn = BOOL(WINAPI*)(HWND, UINT);
using UnRegGetEventFn = void(WINAPI*)();
using GetEventDataFn = BOOL(WINAPI*)(UINT, int*);

constexpr UINT kMessageA = WM_APP + 0x123;
constexpr UINT kMessageB = WM_APP + 0x124;

struct Posted {
  HWND window;
  UINT message;
  WPARAM id;
  LPARAM lParam;
};

class HalcyraApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA((LockProgram::OwnFolder() + "HalcyraAPI.dll").c_str());
    ASSERT_NE(module_, nullptr);
    reg_ = reinterpret_cast<RegGetEventFn>(reinterpret_cast<void*>(GetProcAddress(module_, "RegGetEvent")));
    unreg_ = reinterpret_cast<UnRegGetEventFn>(reinterpret_cast<void*>(GetProcAddress(module_, "UnRegGetEvent")));
    get_ = reinterpret_cast<GetEventDataFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetEventData")));
    ASSERT_TRUE(reg_ && unreg_ && get_);
    windowA_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    windowB_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(windowA_ && windowB_);
  }
  void TearDown() override {
    if (unreg_) unreg_();
    if (windowA_) DestroyWindow(windowA_);
    if (windowB_) DestroyWindow(windowB_);
    if (module_) FreeLibrary(module_);
  }

  int RunLockProgram(const std::string& arguments) {
    return LockProgram::Run(arguments, [this](const MSG& msg) { return Collect(msg); });
  }
  bool Collect(const MSG& msg) {
    if (msg.message != kMessageA && msg.message != kMessageB) return false;
    posted_.push_back({msg.hwnd, msg.message, msg.wParam, msg.lParam});
    return true;
  }

  HMODULE module_ = nullptr;
  RegGetEventFn reg_ = nullptr;
  UnRegGetEventFn unreg_ = nullptr;
  GetEventDataFn get_ = nullptr;
  HWND windowA_ = nullptr;
  HWND windowB_ = nullptr;
  std::vector<Posted> posted_;
};

TEST_F(HalcyraApiTest, NothingRegisteredAnswersFalseAndLeavesTheKind) {
  unreg_();  // without a registration: nothing happens
  int kind = 77;
  EXPECT_FALSE(get_(0, &kind));
  EXPECT_EQ(kind, 77);
  EXPECT_FALSE(get_(0, nullptr));
  EXPECT_EQ(RunLockProgram("--linger 800 --send 1"), 0) << "no client window is running to announce";
}

TEST_F(HalcyraApiTest, AnswersTheQueryOnceAndHandsOutEachEventOnce) {
  ASSERT_TRUE(reg_(windowA_, kMessageA));
  ASSERT_EQ(RunLockProgram("--send 1,2,short,foreign,long:4,empty,3"), 1)
      << "the query must be answered exactly once, not once per top-level window of the thread";
  ASSERT_EQ(posted_.size(), 7u);
  for (size_t i = 0; i < posted_.size(); ++i) {
    EXPECT_EQ(posted_[i].window, windowA_);
    EXPECT_EQ(posted_[i].message, kMessageA);
    EXPECT_EQ(posted_[i].id, i) << "ids count up from 0 while nothing is fetched";
    EXPECT_EQ(posted_[i].lParam, 0);
  }
  // A null out pointer leaves the event where it is.
  EXPECT_FALSE(get_(0, nullptr));

  struct Expect {
    BOOL ok;
    int kind;
  };
  const Expect expected[] = {{TRUE, 1}, {TRUE, 2}, {FALSE, 0}, {FALSE, 0}, {TRUE, 4}, {FALSE, 0}, {TRUE, 3}};
  for (UINT id = 0; id < 7; ++id) {
    int kind = 55;
    EXPECT_EQ(get_(id, &kind), expected[id].ok) << "id " << id;
    EXPECT_EQ(kind, expected[id].kind) << "id " << id;
  }
  for (UINT id = 0; id < 7; ++id) {
    int kind = 55;
    EXPECT_FALSE(get_(id, &kind)) << "id " << id << " was fetched already";
    EXPECT_EQ(kind, 55);
  }
}

TEST_F(HalcyraApiTest, SecondRegistrationKeepsTheFirstWindowAndIdsAreReused) {
  ASSERT_TRUE(reg_(windowA_, kMessageA));
  ASSERT_TRUE(reg_(windowB_, kMessageB));
  ASSERT_EQ(RunLockProgram("--send 2,2"), 1);
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_EQ(posted_[0].window, windowA_);
  EXPECT_EQ(posted_[1].message, kMessageA);
  int kind = 0;
  EXPECT_TRUE(get_(0, &kind));
  posted_.clear();
  ASSERT_EQ(RunLockProgram("--send 3"), 1);
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].id, 0u) << "id 0 is free again, id 1 is still taken";
  EXPECT_TRUE(get_(1, &kind));
  EXPECT_EQ(kind, 2);
  EXPECT_TRUE(get_(0, &kind));
  EXPECT_EQ(kind, 3);
}

TEST_F(HalcyraApiTest, AnnouncesAtStartToALockProgramAlreadyRunning) {
  HANDLE process = LockProgram::Launch("--no-query --linger 4000 --send 4");
  ASSERT_NE(process, nullptr);
  LockProgram::Pump(1000);  // let the lock program make its window
  ASSERT_TRUE(reg_(windowA_, kMessageA));
  EXPECT_EQ(LockProgram::Finish(process, [this](const MSG& msg) { return Collect(msg); }), 1);
  ASSERT_EQ(posted_.size(), 1u);
  int kind = 0;
  EXPECT_TRUE(get_(static_cast<UINT>(posted_[0].id), &kind));
  EXPECT_EQ(kind, 4);
}

TEST_F(HalcyraApiTest, AfterUnregisteringNoWindowAnswersAndRegisteringAgainWorks) {
  ASSERT_TRUE(reg_(windowA_, kMessageA));
  unreg_();
  int kind = 66;
  EXPECT_FALSE(get_(0, &kind));
  EXPECT_EQ(kind, 66);
  EXPECT_EQ(RunLockProgram("--linger 800 --send 1"), 0);
  EXPECT_TRUE(posted_.empty());
  const DWORD before = GetTickCount();
  ASSERT_TRUE(reg_(windowB_, kMessageB));
  unreg_();
  EXPECT_LT(GetTickCount() - before, 5000u) << "stopping right after starting must not wait for the timeout";
  ASSERT_TRUE(reg_(windowB_, kMessageB));
  EXPECT_EQ(RunLockProgram("--send 1"), 1);
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].window, windowB_);
}

}  // namespace
