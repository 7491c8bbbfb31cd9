// The about box, run modally as the main window runs it, closed by the user.
#include "about_dlg.h"
#include "text.h"

#include "app.h"
#include "shell_test_dlg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The three ways the box is closed, each with the DoModal result the test expects.
enum class Close { OkButton, Escape, CloseBox };

// What the timer callback saw of the box. It is global because a thread timer's callback gets no
// pointer to the test, and it is read back after DoModal returns.
struct AboutProbe {
    Close how = Close::OkButton;
    HWND box = nullptr;
    HWND owner = nullptr;
    std::string version;
    bool hasIcon = false;
    int ticks = 0;
};
AboutProbe g_about;

// Runs inside the modal loop: waits for the box, reads it, closes it.
void CALLBACK CloseAboutWhenShown(HWND, UINT, UINT_PTR id, DWORD)
{
    ++g_about.ticks;
    // The box is found by the standard dialog class and its caption.
    HWND box = FindWindowW(L"#32770", L"关于 zel");
    if (!box || !IsWindowVisible(box)) {
        if (g_about.ticks > 400) // about 20 s: stop waiting
            KillTimer(nullptr, id);
        return;
    }
    KillTimer(nullptr, id);
    g_about.box = box;
    g_about.owner = GetWindow(box, GW_OWNER);
    HWND hChild = nullptr;
    // Every static child is searched, since the version line and the icon sit in different
    // controls.
    while ((hChild = FindWindowExW(box, hChild, L"Static", nullptr)) != nullptr) {
        const std::string text = win32::GetText(hChild);
        if (text.rfind("zel Version", 0) == 0)
            g_about.version = text;
        if (SendMessageA(hChild, STM_GETICON, 0, 0))
            g_about.hasIcon = true;
    }
    switch (g_about.how) {
    case Close::OkButton: SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); break;
    case Close::Escape: {
        // IsDialogMessageW turns Escape into IDCANCEL, as the dialog's own loop would.
        MSG msg = {GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
        IsDialogMessageW(box, &msg);
        break;
    }
    case Close::CloseBox: SendMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
}

} // namespace

TEST(AboutBox, OpensModallyOverTheMainWindowAndClosesByTheUser)
{
    struct Case {
        const char* name;
        Close how;
        INT_PTR result;
    } cases[] = {
        {"OK button", Close::OkButton, IDOK},
        {"Escape", Close::Escape, IDCANCEL},
        {"close box", Close::CloseBox, IDCANCEL},
    };
    CWinApp app;
    CShellTestDlg main;
    ASSERT_TRUE(main.Create(IDD_ZEL_DIALOG));
    app.m_pMainWnd = &main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a box left over from the case before is not taken as this one's.
        g_about = {};
        g_about.how = c.how;
        CAboutDlg about;
        // A thread timer with no window fires inside DoModal's message loop; its callback closes
        // the box, which lets DoModal return.
        SetTimer(nullptr, 0, 50, CloseAboutWhenShown);
        EXPECT_EQ(about.DoModal(), c.result);
        EXPECT_NE(g_about.box, nullptr);
        EXPECT_EQ(g_about.owner, main.m_hWnd);
        EXPECT_EQ(g_about.version, "zel Version 1.0");
        EXPECT_TRUE(g_about.hasIcon);
        EXPECT_FALSE(IsWindow(g_about.box));
        EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
    }
}
