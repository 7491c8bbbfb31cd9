// The own days from the main window's system menu: once the dialog has
// saved, the grid's cell, the tip, the panel and the grid's name show the
// new day at once, read back from the file the dialog wrote.
#include "zel_dlg.h"

#include "dialog_script.h"
#include "dpi.h"
#include "import_test_support.h"
#include "test_picture.h"
#include "test_support.h"
#include "text.h"
#include "zel_colors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens the protected parts that the test looks at.
class CTestZelDlg : public CZelDlg {
public:
    using CZelDlg::CZelDlg;
    using CZelDlg::DrawWindow;
    using CZelDlg::m_tip;

    void Select(int year, int month, int day)
    {
        m_date.SetDate(year, month, day);
        ShowSelectedDate();
    }

    DayDate Today() const override { return {2026, 9, 1}; }
};

} // namespace

// A lunar birthday written in the dialog: in the file, and on its day in
// the grid's cell (in the own days' colour), the tip, the panel's notes line
// and the grid's name, without a restart.
TEST(ZelDlgOwnDays, ABirthdayWrittenInTheDialogShowsAtOnce)
{
    CTestAppData appData;
    CWinApp app;
    CTestZelDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create(CZelDlg::IDD));
    app.m_pMainWnd = &dlg;
    const HWND hGrid = GetDlgItem(dlg.m_hWnd, IDC_MONTH_GRID);

    // 2026-09-13 is 农历八月初三 of the lunar year 2026, 70 years after 1956.
    const int cell = GetGridCellOf(2026, 9, 13);
    const UINT dpi = win32::GetWindowDpi(dlg.m_hWnd);
    const RECT rcCell = win32::Scale(zel_layout::CellRect(cell / 7, cell % 7), dpi);
    const RECT rcNotes = win32::Scale(zel_layout::kPanelRects[kPanelLines - 1], dpi);
    const COLORREF panel = RGB(222, 232, 242);
    struct Seen {
        int cellNote;  // orange ink in the day's cell, another day selected
        int panelNote; // orange ink in the notes line, the day selected
        std::string name;
        std::string tip;
    };
    auto look = [&] {
        Seen seen;
        CPicture picture(win32::Scale(680, dpi), win32::Scale(505, dpi));
        CDC dc(picture.dc());
        dlg.Select(2026, 9, 1);
        dlg.DrawWindow(dc);
        seen.cellNote = picture.CountInk(clrOrange, clrWhite, rcCell.left, rcCell.top, rcCell.right,
                                         rcCell.bottom);
        dlg.Select(2026, 9, 13);
        dlg.DrawWindow(dc);
        seen.panelNote = picture.CountInk(clrOrange, panel, rcNotes.left, rcNotes.top,
                                          rcNotes.right, rcNotes.bottom);
        seen.name = win32::GetText(hGrid);
        SendMessageW(
            dlg.m_hWnd, WM_MOUSEMOVE, 0,
            MAKELPARAM((rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2));
        PumpPending();
        seen.tip = dlg.m_tip.GetDetails();
        return seen;
    };
    const std::string birthday = "妈妈的生日（70岁）";

    const Seen before = look();
    EXPECT_EQ(before.cellNote, 0);
    EXPECT_EQ(before.panelNote, 0);
    EXPECT_EQ(before.name.find("妈妈的生日"), std::string::npos);
    EXPECT_EQ(before.tip.find("妈妈的生日"), std::string::npos);

    CDialogScript script(L"我的纪念日", [](HWND hDlg) {
        CDialogScript form(L"添加纪念日", [](HWND hForm) {
            ClickButton(hForm, IDC_OWN_DAY_LUNAR);
            EXPECT_TRUE(PickItem(hForm, IDC_OWN_DAY_MONTH, L"八月"));
            EXPECT_TRUE(PickItem(hForm, IDC_OWN_DAY_DAY, L"初三"));
            PasteInto(GetDlgItem(hForm, IDC_OWN_DAY_NAME), L"妈妈的生日");
            TypeInto(GetDlgItem(hForm, IDC_OWN_DAY_YEAR), L"1956");
            ClickButton(hForm, IDOK);
        });
        ClickButton(hDlg, IDC_OWN_DAYS_ADD);
        EXPECT_TRUE(form.ClosedByAction());
        ClickButton(hDlg, IDOK);
    });
    SendMessageW(dlg.m_hWnd, WM_SYSCOMMAND, IDM_OWN_DAYS, 0);
    ASSERT_TRUE(script.ClosedByAction());
    std::string bytes;
    ASSERT_TRUE(appData.Read(appData.OwnDaysFile(), bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + win32::NarrowUtf8(L"农历 8-3 妈妈的生日 1956\r\n"));

    const Seen after = look();
    EXPECT_GT(after.cellNote, 5);
    EXPECT_GT(after.panelNote, 5);
    EXPECT_NE(after.name.find(birthday), std::string::npos)
        << win32::NarrowUtf8(win32::Widen(after.name));
    EXPECT_NE(after.tip.find(birthday), std::string::npos)
        << win32::NarrowUtf8(win32::Widen(after.tip));
    // The window asks again on each paint: next year's day too.
    dlg.Select(2027, 9, 3); // 农历八月初三
    EXPECT_NE(win32::GetText(hGrid).find("妈妈的生日（71岁）"), std::string::npos);

    // 取消 leaves the window as it was.
    CDialogScript cancelled(L"我的纪念日", [](HWND hDlg) {
        ::SendMessageW(GetDlgItem(hDlg, IDC_OWN_DAYS_LIST), WM_KEYDOWN, VK_DELETE, 1);
        ClickButton(hDlg, IDCANCEL);
    });
    SendMessageW(dlg.m_hWnd, WM_SYSCOMMAND, IDM_OWN_DAYS, 0);
    ASSERT_TRUE(cancelled.ClosedByAction());
    EXPECT_NE(win32::GetText(hGrid).find("妈妈的生日（71岁）"), std::string::npos);
    app.m_pMainWnd = nullptr;
    ::DestroyWindow(dlg.m_hWnd);
}
