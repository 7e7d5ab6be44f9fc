#include "framework/dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "framework/tests/framework_test_resources.h"
#include "framework/ui_thread.h"

namespace {

using Framework::CDataExchange;
using Framework::CharSet;
using Framework::CDialog;
using Framework::CUIThread;

constexpr UINT kRunScript = WM_APP + 10;
constexpr UINT kEndRequest = WM_APP + 1;

class CCountingEdit : public Framework::CWindow {
 public:
  int chars = 0;
  std::vector<WPARAM> units;  // the characters as this multibyte control receives them

 protected:
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) override {
    if (message == WM_CHAR) {
      ++chars;
      units.push_back(wParam);
    }
    return false;
  }
};

// The test dialog: its members are exchanged with the template's controls, and a script
// runs inside its modal loop once it is up.
class CTestDialog : public CDialog {
 public:
  explicit CTestDialog(HWND parent = nullptr, UINT templateId = IDD_TEST_DIALOG,
                       Framework::CharSet charSet = Framework::CharSet::MultiByte)
      : CDialog(templateId, parent) {
    m_charSet = charSet;
  }

  std::string text = "\x93\xfa\x96\x7b";  // 日本 in code page 932
  std::u16string wideText = u"パス";
  int check = BST_CHECKED;
  int combo = 1;
  bool exchangeMissingControl = false;
  INT_PTR endInInit = 0;
  std::function<void(CTestDialog&)> script;
  bool scriptRan = false;
  CCountingEdit edit;
  std::atomic<HWND> shown{nullptr};

  HWND Item(int id) const { return ::GetDlgItem(Handle(), id); }
  std::string ItemText(int id) const {
    char buffer[256] = {};
    ::GetDlgItemTextA(Handle(), id, buffer, sizeof buffer);
    return buffer;
  }

 protected:
  bool OnInitDialog() override {
    for (const char* item : {"zero", "one", "two"}) ::SendMessageA(Item(IDC_TEST_COMBO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CDialog::OnInitDialog();
    if (endInInit != 0) {
      EndDialog(endInInit);
      return false;
    }
    shown = Handle();
    PostMessage(kRunScript);
    return true;
  }
  void DoDataExchange(CDataExchange& dx) override {
    dx.Text(IDC_TEST_TEXT, text);
    dx.Text(IDC_TEST_EDIT, wideText);
    dx.Check(IDC_TEST_CHECK, check);
    dx.ComboIndex(IDC_TEST_COMBO, combo);
    dx.Control(IDC_TEST_EDIT, edit);
    if (exchangeMissingControl) dx.Check(4242, check);
  }
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != kRunScript) return false;
    scriptRan = true;
    if (script) script(*this);
    result = 0;
    return true;
  }
};

void Click(CTestDialog& dialog, int id) {
  ::PostMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.Item(id)));
}

TEST(Dialog, MembersGoToControlsAndComeBackOnOK) {
  CTestDialog dialog;
  dialog.script = [](CTestDialog& d) {
    EXPECT_EQ(d.ItemText(IDC_TEST_TEXT), "\x93\xfa\x96\x7b");
    wchar_t wide[32] = {};
    ::GetDlgItemTextW(d.Handle(), IDC_TEST_EDIT, wide, 32);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide)), u"パス");
    EXPECT_EQ(::SendMessageA(d.Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(d.Item(IDC_TEST_COMBO), CB_GETCURSEL, 0, 0), 1);
    ::SetDlgItemTextA(d.Handle(), IDC_TEST_TEXT, "\x82\xa0x");  // あx
    ::SetDlgItemTextW(d.Handle(), IDC_TEST_EDIT, L"\x25CF");
    ::SendMessageA(d.Item(IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
    ::SendMessageA(d.Item(IDC_TEST_COMBO), CB_SETCURSEL, 2, 0);
    Click(d, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.scriptRan);
  EXPECT_EQ(dialog.text, "\x82\xa0x");
  EXPECT_EQ(dialog.wideText, u"\u25CF");
  EXPECT_EQ(dialog.check, BST_UNCHECKED);
  EXPECT_EQ(dialog.combo, 2);
  EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, CancelLeavesMembersAsTheyWere) {
  CTestDialog dialog;
  dialog.script = [](CTestDialog& d) {
    ::SetDlgItemTextA(d.Handle(), IDC_TEST_TEXT, "typed");
    // As owners close a dialog from outside: the Cancel command with the button's window.
    ::SendMessageA(d.Handle(), WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(d.Item(IDCANCEL)));
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.text, "\x93\xfa\x96\x7b");
}

TEST(Dialog, EscapeKeyCancelsThroughTheDialogManager) {
  CTestDialog dialog;
  dialog.script = [](CTestDialog& d) {
    ::PostMessageA(d.Item(IDC_TEST_TEXT), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialog, FailedExchangeKeepsTheDialogOpen) {
  CTestDialog dialog;
  bool openAfterOK = false;
  dialog.script = [&](CTestDialog& d) {
    d.exchangeMissingControl = true;
    ::SendMessageA(d.Handle(), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(d.Item(IDOK)));
    openAfterOK = ::IsWindow(d.Handle()) && d.Handle() != nullptr;
    d.EndDialog(5);
  };
  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_TRUE(openAfterOK);
}

TEST(Dialog, EndInInitDialogReturnsAtOnce) {
  CTestDialog dialog;
  dialog.endInInit = 9;
  EXPECT_EQ(dialog.DoModal(), 9);
  EXPECT_FALSE(dialog.scriptRan);
  EXPECT_EQ(dialog.shown, nullptr);
}

TEST(Dialog, ParentIsDisabledWhileModal) {
  Framework::CWindow parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, {0, 0, 300, 200}, nullptr, 0));
  CTestDialog dialog(parent.Handle());
  bool enabledDuring = true;
  HWND owner = nullptr;
  dialog.script = [&](CTestDialog& d) {
    enabledDuring = ::IsWindowEnabled(parent.Handle());
    owner = ::GetWindow(d.Handle(), GW_OWNER);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(enabledDuring);
  EXPECT_EQ(owner, parent.Handle());
  EXPECT_TRUE(::IsWindowEnabled(parent.Handle()));
}

TEST(Dialog, WideLoopHandsADoubleByteCharacterWholeToAMultibyteControl) {
  CTestDialog dialog;
  dialog.SetWideMessages(true);
  EXPECT_TRUE(dialog.WideMessages());
  dialog.script = [](CTestDialog& d) {
    ::SetDlgItemTextW(d.Handle(), IDC_TEST_EDIT, L"");
    // As typed characters come: posted, and taken by the dialog's own loop.
    ::PostMessageW(d.Item(IDC_TEST_EDIT), WM_CHAR, L'x', 1);
    ::PostMessageW(d.Item(IDC_TEST_EDIT), WM_CHAR, 0x5C71, 1);  // 山
    Click(d, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // 山 is 8E 52 in code page 932: both bytes, in order, and nothing made of the lead byte alone.
  EXPECT_EQ(dialog.edit.units, (std::vector<WPARAM>{'x', 0x8E, 0x52}));
}

TEST(Dialog, ControlsCanBeTakenOver) {
  CTestDialog dialog;
  dialog.script = [](CTestDialog& d) {
    ::SendMessageA(d.Item(IDC_TEST_EDIT), WM_CHAR, 'q', 1);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.edit.chars, 1);
}

// A dialog thread: shows the dialog from InitInstance, as the password dialog thread does.
class CDialogThread : public CUIThread {
 public:
  CTestDialog dialog;
  std::atomic<INT_PTR> result{12345};
  bool loopAfterDialog = false;
  std::atomic<int> endRequests{0};

  CDialogThread() {
    SetThreadMessageHandler(kEndRequest, [this](WPARAM wParam, LPARAM) {
      ++endRequests;
      dialog.EndDialog(static_cast<INT_PTR>(wParam));
    });
  }

 protected:
  bool InitInstance() override {
    result = dialog.DoModal();
    return loopAfterDialog;
  }
};

HWND WaitUntilShown(CTestDialog& dialog) {
  for (int i = 0; i < 500; ++i) {
    if (HWND h = dialog.shown) return h;
    ::Sleep(10);
  }
  return nullptr;
}

DWORD ExitCodeOf(const CUIThread& thread) {
  DWORD code = 0;
  ::GetExitCodeThread(thread.ThreadHandle(), &code);
  return code;
}

TEST(DialogModalLoop, ThreadMessagesReachTheThreadsHandlers) {
  CDialogThread thread;
  ASSERT_TRUE(thread.Start());
  ASSERT_NE(WaitUntilShown(thread.dialog), nullptr);
  ASSERT_TRUE(thread.PostThreadMessage(kEndRequest, 77, 0));
  ASSERT_EQ(::WaitForSingleObject(thread.ThreadHandle(), 5000), WAIT_OBJECT_0);
  EXPECT_EQ(thread.result, 77);
  EXPECT_EQ(thread.endRequests, 1);
}

TEST(DialogModalLoop, QuitEndsTheDialogAndReachesTheOuterLoop) {
  CDialogThread thread;
  thread.loopAfterDialog = true;
  ASSERT_TRUE(thread.Start());
  const HWND shown = WaitUntilShown(thread.dialog);
  ASSERT_NE(shown, nullptr);
  // Ended by itself (not terminated) only when the dialog handed the quit message on.
  EXPECT_TRUE(Framework::QuitThreadAndWait(thread, 5000));
  EXPECT_EQ(thread.result, -1);
  EXPECT_EQ(ExitCodeOf(thread), 0u);
  EXPECT_FALSE(::IsWindow(shown));
}

TEST(Dialog, ModelessDialogLivesInTheCallersLoop) {
  Framework::CWindow parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, {0, 0, 300, 200}, nullptr, 0));
  CTestDialog dialog(parent.Handle());
  ASSERT_TRUE(dialog.CreateModeless());
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_TRUE(::IsWindowEnabled(parent.Handle())) << "a modeless dialog leaves its parent alone";
  EXPECT_EQ(dialog.ItemText(IDC_TEST_TEXT), "\x93\xfa\x96\x7b");
  // Its messages go through whatever loop the thread runs; here a short one by hand.
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!Framework::CWindow::PreTranslateChain(msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  EXPECT_TRUE(dialog.scriptRan);
  const HWND handle = dialog.Handle();
  dialog.EndDialog(IDOK);
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, MissingTemplateFails) {
  CDialog dialog(4321);
  EXPECT_EQ(dialog.DoModal(), -1);
}

std::vector<std::uint8_t> TestTemplateBytes() {
  const HMODULE module = ::GetModuleHandleA(nullptr);
  const HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(IDD_TEST_DIALOG), MAKEINTRESOURCEA(5));  // RT_DIALOG
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(module, found)));
  return std::vector<std::uint8_t>(bytes, bytes + ::SizeofResource(module, found));
}

TEST(Dialog, InMemoryTemplateTakesThePlaceOfTheResource) {
  const std::vector<std::uint8_t> bytes = TestTemplateBytes();
  ASSERT_FALSE(bytes.empty());
  for (CharSet charSet : {CharSet::MultiByte, CharSet::Wide}) {
    // A template id that names no resource: the dialog can only come up from memory.
    CTestDialog dialog(nullptr, 4321, charSet);
    dialog.InitIndirect(bytes);
    EXPECT_TRUE(dialog.HasIndirectTemplate());
    std::wstring caption;
    dialog.script = [&](CTestDialog& d) {
      wchar_t text[64] = {};
      ::GetWindowTextW(d.Handle(), text, 64);
      caption = text;
      ::SetDlgItemTextA(d.Handle(), IDC_TEST_TEXT, "mem");
      Click(d, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, L"テスト");
    EXPECT_EQ(dialog.text, "mem") << "the data exchange works on the dialog made from memory";
  }
}

}  // namespace
