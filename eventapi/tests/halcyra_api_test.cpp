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
    m_module = LoadLibraryA((LockProgram::OwnFolder() + "HalcyraAPI.dll").c_str());
    ASSERT_NE(m_module, nullptr);
    m_reg = reinterpret_cast<RegGetEventFn>(reinterpret_cast<void*>(GetProcAddress(m_module, "RegGetEvent")));
    m_unreg = reinterpret_cast<UnRegGetEventFn>(reinterpret_cast<void*>(GetProcAddress(m_module, "UnRegGetEvent")));
    m_get = reinterpret_cast<GetEventDataFn>(reinterpret_cast<void*>(GetProcAddress(m_module, "GetEventData")));
    ASSERT_TRUE(m_reg && m_unreg && m_get);
    m_windowA = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    m_windowB = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_windowA && m_windowB);
  }
  void TearDown() override {
    if (m_unreg) m_unreg();
    if (m_windowA) DestroyWindow(m_windowA);
    if (m_windowB) DestroyWindow(m_windowB);
    if (m_module) FreeLibrary(m_module);
  }

  int RunLockProgram(const std::string& arguments) {
    return LockProgram::Run(arguments, [this](const MSG& msg) { return Collect(msg); });
  }
  bool Collect(const MSG& msg) {
    if (msg.message != kMessageA && msg.message != kMessageB) return false;
    m_posted.push_back({msg.hwnd, msg.message, msg.wParam, msg.lParam});
    return true;
  }

  HMODULE m_module = nullptr;
  RegGetEventFn m_reg = nullptr;
  UnRegGetEventFn m_unreg = nullptr;
  GetEventDataFn m_get = nullptr;
  HWND m_windowA = nullptr;
  HWND m_windowB = nullptr;
  std::vector<Posted> m_posted;
};

TEST_F(HalcyraApiTest, NothingRegisteredAnswersFalseAndLeavesTheKind) {
  m_unreg();  // without a registration: nothing happens
  int kind = 77;
  EXPECT_FALSE(m_get(0, &kind));
  EXPECT_EQ(kind, 77);
  EXPECT_FALSE(m_get(0, nullptr));
  EXPECT_EQ(RunLockProgram("--linger 800 --send 1"), 0) << "no client window is running to announce";
}

TEST_F(HalcyraApiTest, AnswersTheQueryOnceAndHandsOutEachEventOnce) {
  ASSERT_TRUE(m_reg(m_windowA, kMessageA));
  ASSERT_EQ(RunLockProgram("--send 1,2,short,foreign,long:4,empty,3"), 1)
      << "the query must be answered exactly once, not once per top-level window of the thread";
  ASSERT_EQ(m_posted.size(), 7u);
  for (size_t i = 0; i < m_posted.size(); ++i) {
    EXPECT_EQ(m_posted[i].window, m_windowA);
    EXPECT_EQ(m_posted[i].message, kMessageA);
    EXPECT_EQ(m_posted[i].id, i) << "ids count up from 0 while nothing is fetched";
    EXPECT_EQ(m_posted[i].lParam, 0);
  }
  // A null out pointer leaves the event where it is.
  EXPECT_FALSE(m_get(0, nullptr));

  struct Expect {
    BOOL ok;
    int kind;
  };
  const Expect expected[] = {{TRUE, 1}, {TRUE, 2}, {FALSE, 0}, {FALSE, 0}, {TRUE, 4}, {FALSE, 0}, {TRUE, 3}};
  for (UINT id = 0; id < 7; ++id) {
    int kind = 55;
    EXPECT_EQ(m_get(id, &kind), expected[id].ok) << "id " << id;
    EXPECT_EQ(kind, expected[id].kind) << "id " << id;
  }
  for (UINT id = 0; id < 7; ++id) {
    int kind = 55;
    EXPECT_FALSE(m_get(id, &kind)) << "id " << id << " was fetched already";
    EXPECT_EQ(kind, 55);
  }
}

TEST_F(HalcyraApiTest, SecondRegistrationKeepsTheFirstWindowAndIdsAreReused) {
  ASSERT_TRUE(m_reg(m_windowA, kMessageA));
  ASSERT_TRUE(m_reg(m_windowB, kMessageB));
  ASSERT_EQ(RunLockProgram("--send 2,2"), 1);
  ASSERT_EQ(m_posted.size(), 2u);
  EXPECT_EQ(m_posted[0].window, m_windowA);
  EXPECT_EQ(m_posted[1].message, kMessageA);
  int kind = 0;
  EXPECT_TRUE(m_get(0, &kind));
  m_posted.clear();
  ASSERT_EQ(RunLockProgram("--send 3"), 1);
  ASSERT_EQ(m_posted.size(), 1u);
  EXPECT_EQ(m_posted[0].id, 0u) << "id 0 is free again, id 1 is still taken";
  EXPECT_TRUE(m_get(1, &kind));
  EXPECT_EQ(kind, 2);
  EXPECT_TRUE(m_get(0, &kind));
  EXPECT_EQ(kind, 3);
}

TEST_F(HalcyraApiTest, AnnouncesAtStartToALockProgramAlreadyRunning) {
  HANDLE process = LockProgram::Launch("--no-query --linger 4000 --send 4");
  ASSERT_NE(process, nullptr);
  LockProgram::Pump(1000);  // let the lock program make its window
  ASSERT_TRUE(m_reg(m_windowA, kMessageA));
  EXPECT_EQ(LockProgram::Finish(process, [this](const MSG& msg) { return Collect(msg); }), 1);
  ASSERT_EQ(m_posted.size(), 1u);
  int kind = 0;
  EXPECT_TRUE(m_get(static_cast<UINT>(m_posted[0].id), &kind));
  EXPECT_EQ(kind, 4);
}

TEST_F(HalcyraApiTest, AfterUnregisteringNoWindowAnswersAndRegisteringAgainWorks) {
  ASSERT_TRUE(m_reg(m_windowA, kMessageA));
  m_unreg();
  int kind = 66;
  EXPECT_FALSE(m_get(0, &kind));
  EXPECT_EQ(kind, 66);
  EXPECT_EQ(RunLockProgram("--linger 800 --send 1"), 0);
  EXPECT_TRUE(m_posted.empty());
  const DWORD before = GetTickCount();
  ASSERT_TRUE(m_reg(m_windowB, kMessageB));
  m_unreg();
  EXPECT_LT(GetTickCount() - before, 5000u) << "stopping right after starting must not wait for the timeout";
  ASSERT_TRUE(m_reg(m_windowB, kMessageB));
  EXPECT_EQ(RunLockProgram("--send 1"), 1);
  ASSERT_EQ(m_posted.size(), 1u);
  EXPECT_EQ(m_posted[0].window, m_windowB);
}

}  // namespace
