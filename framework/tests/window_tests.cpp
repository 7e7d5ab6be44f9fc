#include "framework/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using Framework::CharSet;
using Framework::CWindow;

constexpr UINT kAnswer = WM_APP + 2;
constexpr UINT kThrow = WM_APP + 4;
const RECT kHidden = {-1, -1, 1, 1};

class CProbe : public CWindow {
 public:
  explicit CProbe(CharSet charSet = CharSet::MultiByte) { m_charSet = charSet; }
  std::vector<WPARAM> chars;
  std::vector<UINT> notifications;  // WM_COMMAND codes the window saw as a parent
  int answers = 0;

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    switch (message) {
      case kAnswer:
        ++answers;
        result = 42;
        return true;
      case kThrow:
        throw std::runtime_error("handler failure");
      case WM_CHAR:
        chars.push_back(wParam);
        return false;  // the default processing still inserts the character
      case WM_COMMAND:
        notifications.push_back(HIWORD(wParam));
        return false;
      default:
        return false;
    }
  }
};

// An edit control taken over by an object, which wants its own change notifications back.
class CReflectingEdit : public CProbe {
 public:
  explicit CReflectingEdit(bool consume) : m_consume(consume) {}
  std::vector<UINT> reflected;

 protected:
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message != WM_COMMAND) return false;
    reflected.push_back(HIWORD(wParam));
    result = 0;
    return m_consume;
  }

 private:
  bool m_consume;
};

class CSelfDeleting : public CWindow {
 public:
  explicit CSelfDeleting(bool* deleted) : m_deleted(deleted) {}
  ~CSelfDeleting() override { *m_deleted = true; }

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  bool* m_deleted;
};

std::string TextOf(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST(Window, CreateMakesAHiddenChildOfTheGivenParent) {
  CProbe probe;
  ASSERT_TRUE(probe.Create(nullptr, nullptr, 0, kHidden, ::GetDesktopWindow(), 0));
  const LONG_PTR style = ::GetWindowLongPtrA(probe.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & WS_VISIBLE);
  EXPECT_EQ(::GetAncestor(probe.Handle(), GA_PARENT), ::GetDesktopWindow());
  EXPECT_EQ(CWindow::FromHandle(probe.Handle()), &probe);
}

TEST(Window, MessagesReachMemberHandlersAndTheRestTheDefault) {
  CProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  EXPECT_EQ(::SendMessageA(probe.Handle(), kAnswer, 0, 0), 42);
  EXPECT_EQ(probe.answers, 1);
  // Not handled: the default window procedure answers the text.
  ::SetWindowTextA(probe.Handle(), "title");
  EXPECT_EQ(TextOf(probe.Handle()), "title");
}

TEST(Window, HandlerExceptionStaysInsideTheWindow) {
  CProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  EXPECT_EQ(::SendMessageA(probe.Handle(), kThrow, 0, 0), 0);
  EXPECT_EQ(::SendMessageA(probe.Handle(), kAnswer, 0, 0), 42);
}

TEST(Window, PostNcDestroyLetsTheWindowDeleteItself) {
  bool deleted = false;
  auto* window = new CSelfDeleting(&deleted);
  ASSERT_TRUE(window->CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  const HWND handle = window->Handle();
  ASSERT_TRUE(::DestroyWindow(handle));
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(handle));
}

// Refuses to be created; a self-owning window must not delete itself behind Create's back.
class CRefusing : public CWindow {
 public:
  int postNcDestroyCalls = 0;

 protected:
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_CREATE) return false;
    result = -1;
    return true;
  }
  void PostNcDestroy() override { ++postNcDestroyCalls; }
};

TEST(Window, FailedCreationLeavesTheObjectToTheCaller) {
  CRefusing window;
  EXPECT_FALSE(window.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_EQ(window.postNcDestroyCalls, 0);
}

TEST(Window, ObjectGoingAwayDestroysItsWindow) {
  HWND handle;
  {
    CProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
    handle = probe.Handle();
  }
  EXPECT_FALSE(::IsWindow(handle));
}

TEST(Window, SubclassedControlKeepsItsOwnBehaviour) {
  CProbe parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_OVERLAPPED, {0, 0, 200, 100}, nullptr, 0));
  const HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, parent.Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  const LONG_PTR original = ::GetWindowLongPtrA(edit, GWLP_WNDPROC);
  CProbe control;
  ASSERT_TRUE(control.SubclassWindow(edit));
  EXPECT_FALSE(control.SubclassWindow(edit)) << "an object takes one window";
  ::SendMessageA(edit, WM_CHAR, 'a', 1);
  ::SendMessageA(edit, WM_CHAR, 'b', 1);
  EXPECT_EQ(control.chars, (std::vector<WPARAM>{'a', 'b'}));
  EXPECT_EQ(TextOf(edit), "ab");
  EXPECT_EQ(control.UnsubclassWindow(), edit);
  EXPECT_EQ(::GetWindowLongPtrA(edit, GWLP_WNDPROC), original);
  EXPECT_EQ(CWindow::FromHandle(edit), nullptr);
  ::SendMessageA(edit, WM_CHAR, 'c', 1);
  EXPECT_EQ(control.chars.size(), 2u);
}

TEST(Window, ControlNotificationsAreReflectedToTheControl) {
  struct Case {
    bool consume;
    bool parentSeesChange;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    CProbe parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_OVERLAPPED, {0, 0, 200, 100}, nullptr, 0));
    CReflectingEdit edit(c.consume);
    // A class of the system: Create takes its procedure over.
    ASSERT_TRUE(edit.Create("EDIT", "", 0, {0, 0, 100, 20}, parent.Handle(), 7));
    ASSERT_EQ(CWindow::FromHandle(edit.Handle()), &edit);
    ::SendMessageA(edit.Handle(), WM_CHAR, 'x', 1);
    EXPECT_EQ(TextOf(edit.Handle()), "x");
    const auto seen = [](const std::vector<UINT>& codes, UINT code) {
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    EXPECT_TRUE(seen(edit.reflected, EN_UPDATE)) << "consume " << c.consume;
    EXPECT_TRUE(seen(edit.reflected, EN_CHANGE)) << "consume " << c.consume;
    EXPECT_EQ(seen(parent.notifications, EN_CHANGE), c.parentSeesChange) << "consume " << c.consume;
  }
}

TEST(Window, CharacterSetDecidesHowCharactersArrive) {
  CProbe wide(CharSet::Wide);
  ASSERT_TRUE(wide.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  EXPECT_TRUE(::IsWindowUnicode(wide.Handle()));
  ::SendMessageW(wide.Handle(), WM_CHAR, 0x3042, 1);
  EXPECT_EQ(wide.chars, (std::vector<WPARAM>{0x3042}));

  CProbe narrow;
  ASSERT_TRUE(narrow.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  EXPECT_FALSE(::IsWindowUnicode(narrow.Handle()));
  ::SendMessageA(narrow.Handle(), WM_CHAR, 0xD7, 1);
  EXPECT_EQ(narrow.chars, (std::vector<WPARAM>{0xD7}));
}

TEST(Window, WideControlIsTakenOverWithTheWideProcedure) {
  CProbe parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_OVERLAPPED, {0, 0, 200, 100}, nullptr, 0));
  CProbe edit(CharSet::Wide);
  ASSERT_TRUE(edit.Create("EDIT", "", 0, {0, 0, 100, 20}, parent.Handle(), 8));
  EXPECT_TRUE(::IsWindowUnicode(edit.Handle()));
  ::SendMessageW(edit.Handle(), WM_CHAR, 0x25CF, 1);
  EXPECT_EQ(edit.chars, (std::vector<WPARAM>{0x25CF}));
  wchar_t text[8] = {};
  ::GetWindowTextW(edit.Handle(), text, 8);
  EXPECT_EQ(std::wstring(text), std::wstring(1, wchar_t(0x25CF)));
}

TEST(WindowClass, SameStyleGivesSameClass) {
  const std::string a = Framework::RegisterWindowClass(CS_HREDRAW | CS_VREDRAW);
  const std::string b = Framework::RegisterWindowClass(CS_HREDRAW | CS_VREDRAW);
  const std::string c = Framework::RegisterWindowClass(CS_DBLCLKS);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  CProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, a.c_str(), "", 0, {-100, -100, 1, 1}, nullptr, 0));
  char name[128] = {};
  ::GetClassNameA(probe.Handle(), name, sizeof name);
  EXPECT_EQ(a, name);
  EXPECT_EQ(::GetClassLongPtrA(probe.Handle(), GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
}

TEST(WindowClass, StaleClassOfAnUnloadedModuleIsReplaced) {
  const std::string name = Framework::RegisterWindowClass(CS_OWNDC | CS_NOCLOSE);
  ASSERT_FALSE(name.empty());
  Framework::UnregisterWindowClasses();
  WNDCLASSA probe;
  ASSERT_FALSE(::GetClassInfoA(::GetModuleHandleA(nullptr), name.c_str(), &probe)) << "unregistered";
  // What a module unloaded from this address would leave: the name with another procedure.
  WNDCLASSA stale = {};
  stale.style = CS_OWNDC | CS_NOCLOSE;
  stale.lpfnWndProc = &::DefWindowProcA;
  stale.hInstance = ::GetModuleHandleA(nullptr);
  stale.lpszClassName = name.c_str();
  ASSERT_NE(::RegisterClassA(&stale), 0);
  EXPECT_EQ(Framework::RegisterWindowClass(CS_OWNDC | CS_NOCLOSE), name);
  CProbe window;
  ASSERT_TRUE(window.CreateEx(0, name.c_str(), "", 0, kHidden, nullptr, 0));
  EXPECT_EQ(::SendMessageA(window.Handle(), kAnswer, 0, 0), 42);
}

TEST(WindowClass, ClassInUseSurvivesUnregistering) {
  CProbe window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  Framework::UnregisterWindowClasses();
  CProbe another;
  ASSERT_TRUE(another.CreateEx(0, nullptr, "", 0, kHidden, nullptr, 0));
  EXPECT_EQ(::SendMessageA(another.Handle(), kAnswer, 0, 0), 42);
}

}  // namespace
