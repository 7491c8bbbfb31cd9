// The year window and the printed month from the main window's system menu:
// the one window the item opens on the selected day's year, following the
// selection, Enter in it selecting its day here (also in the main window's
// modal loop, as in the program), and the month drawn onto a sheet by the
// code the printer's page gets.
#include "page_picture.h"
#include "year_print.h"
#include "zel_dlg_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CPrintingZelDlg : public CDrivenZelDlg {
public:
    using CDrivenZelDlg::CDrivenZelDlg;
    using CZelDlg::DrawBackgroundPart;
    using CZelDlg::DrawMonthPage;
    using CZelDlg::m_year;
    using CZelDlg::PrintedGridPart;

    // Stands in for the print dialog; nullptr: the user cancelled.
    std::function<HDC()> m_choose;
    int m_nFailures = 0;
    HDC ChoosePrinter() override { return m_choose ? m_choose() : nullptr; }
    void ReportPrintFailure() override { ++m_nFailures; }
};

struct YearSearch {
    HWND hOwner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectYear(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<YearSearch*>(lParam);
    wchar_t caption[16] = {};
    GetWindowTextW(hWnd, caption, 16);
    if (GetWindow(hWnd, GW_OWNER) == search->hOwner && lstrcmpW(caption, L"全年日历") == 0)
        search->found.push_back(hWnd);
    return TRUE;
}

// The thread's top-level windows captioned exactly "全年日历" and owned by hOwner.
std::vector<HWND> YearWindows(HWND hOwner)
{
    YearSearch search = {hOwner, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectYear, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A key through a window's dialog handling, as its message loop would send it.
void PressIn(HWND hDialog, WPARAM vk)
{
    MSG msg = {GetFocus(), WM_KEYDOWN, vk, 1, 0, {}};
    if (!IsDialogMessageW(hDialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    PumpPending();
}

class ZelDlgYear : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(m_dlg.Create(CZelDlg::IDD));
        PumpPending();
    }

    HWND Dlg() const { return m_dlg.m_hWnd; }

    // The one year window, opened as the menu item does.
    HWND Open()
    {
        SendMessageW(Dlg(), WM_SYSCOMMAND, IDM_YEAR_CALENDAR, 0);
        PumpPending();
        const std::vector<HWND> windows = YearWindows(Dlg());
        EXPECT_EQ(windows.size(), 1u);
        return windows.empty() ? nullptr : windows.front();
    }

    const CHolidaySchedule m_schedule;
    const COwnDays m_own{{OwnDay{OwnCalendar::Gregorian, 10, 20, false, "结婚纪念日", 2000, 0}}};
    CPrintingZelDlg m_dlg{nullptr, &m_schedule, &m_own};
};

} // namespace

TEST_F(ZelDlgYear, TheMenuItemOpensOneWindowOnTheSelectedDaysYear)
{
    m_dlg.Select(2026, 2, 17);
    ASSERT_TRUE(YearWindows(Dlg()).empty());
    const HWND hYear = Open();
    ASSERT_NE(hYear, nullptr);
    EXPECT_TRUE(IsWindowVisible(hYear));
    EXPECT_EQ(GetActiveWindow(), hYear);
    EXPECT_EQ(m_dlg.m_year.GetYear(), 2026);
    EXPECT_EQ(ToString(m_dlg.m_year.GetSelected()), "2026-2-17");
    // The main window's schedule: 2026's holidays, one a line.
    ASSERT_EQ(m_dlg.m_year.GetView().holidays.size(), 7u);
    EXPECT_EQ(m_dlg.m_year.GetView().holidays[1].Text(),
              "春节  2月15日—23日  共9天  调休上班：2月14日、2月28日");

    // It follows the selection: another year's button, the year list.
    SendMessageA(GetDlgItem(Dlg(), IDC_NEXT_YEAR), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(ToString(m_dlg.m_year.GetSelected()), "2027-2-17");
    EXPECT_EQ(m_dlg.m_year.GetYear(), 2027);
    m_dlg.Select(1995, 7, 1);
    EXPECT_EQ(m_dlg.m_year.GetYear(), 1995);
    ASSERT_EQ(m_dlg.m_year.GetView().holidays.size(), 1u);
    EXPECT_EQ(m_dlg.m_year.GetView().holidays[0].Text(), "1995年放假安排未载入");

    // Chosen again: the same window, active again.
    SetActiveWindow(Dlg());
    EXPECT_EQ(Open(), hYear);
    EXPECT_EQ(GetActiveWindow(), hYear);
}

// Keys in the year window move its day; Enter selects that day in the main
// window, whose grid is then named by it; the year window stays open.
TEST_F(ZelDlgYear, EnterInTheYearWindowSelectsItsDayHere)
{
    m_dlg.Select(2026, 2, 17);
    const HWND hYear = Open();
    ASSERT_NE(hYear, nullptr);
    PressIn(hYear, VK_NEXT);  // 2027-2-17
    PressIn(hYear, VK_RIGHT); // 2027-2-18
    EXPECT_EQ(ToString(m_dlg.Selected()), "2026-2-17");
    PressIn(hYear, VK_RETURN);
    EXPECT_EQ(ToString(m_dlg.Selected()), "2027-2-18");
    EXPECT_EQ(m_dlg.m_gridFocus.GetWindowText(), BuildDayName(2027, 2, 18, &m_schedule, &m_own));
    EXPECT_TRUE(IsWindow(hYear));
    EXPECT_EQ(ToString(m_dlg.m_year.GetSelected()), "2027-2-18");
}

namespace {

// Runs inside the main window's modal loop, a step a tick: opens the year
// window from the menu, presses Right and Enter on the keyboard in it, then
// Escape, which closes it, then Escape in the main window, which ends the loop.
struct ModalProbe {
    HWND main = nullptr;
    HWND year = nullptr;
    int step = 0;
    int ticks = 0;
    bool activeOnOpen = false;
    bool closedByEscape = false;
};
ModalProbe g_modal;

void SendKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

void CALLBACK ModalScript(HWND, UINT, UINT_PTR id, DWORD)
{
    ModalProbe& p = g_modal;
    if (++p.ticks > 400) { // about 20 s: give up, and end the loop
        KillTimer(nullptr, id);
        if (IsWindow(p.main))
            PostMessageW(p.main, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    switch (p.step) {
    case 0:
        p.main = FindWindowW(L"#32770", L"Corvi万年历 1.0");
        if (!p.main || !IsWindowVisible(p.main))
            return;
        SendMessageW(p.main, WM_SYSCOMMAND, IDM_YEAR_CALENDAR, 0);
        p.step = 1;
        return;
    case 1: {
        const std::vector<HWND> windows = YearWindows(p.main);
        if (windows.size() != 1 || GetForegroundWindow() != windows.front())
            return;
        p.year = windows.front();
        p.activeOnOpen = GetActiveWindow() == p.year;
        SendKey(VK_RIGHT);
        SendKey(VK_RETURN);
        p.step = 2;
        return;
    }
    case 2:
        // Queued after Right and Enter: it closes the year window.
        SendKey(VK_ESCAPE);
        p.step = 3;
        return;
    case 3:
        if (IsWindow(p.year))
            return;
        p.closedByEscape = true;
        SetForegroundWindow(p.main);
        p.step = 4;
        return;
    case 4:
        if (GetForegroundWindow() != p.main)
            return;
        KillTimer(nullptr, id);
        SendKey(VK_ESCAPE);
        p.step = 5;
        return;
    }
}

} // namespace

TEST(ZelDlgYearModal, KeysReachTheYearWindowInTheMainWindowsModalLoop)
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    g_modal = {};
    CPrintingZelDlg dlg;
    SetTimer(nullptr, 0, 50, ModalScript);
    DayDate start;
    CSolarDate().GetDate(start.nYear, start.nMonth, start.nDay);
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(g_modal.step, 5);
    EXPECT_TRUE(g_modal.activeOnOpen);
    EXPECT_TRUE(g_modal.closedByEscape);
    EXPECT_EQ(result, IDCANCEL);
    // Right, then Enter: the day after the one it opened on.
    EXPECT_EQ(ToString(dlg.Selected()), ToString(NextDay(start)));
}

namespace {

struct Sheet {
    const char* name;
    int width, height; // at 300 dpi
};
const Sheet kSheets[] = {{"A4 portrait", 2480, 3508}, {"A4 landscape", 3508, 2480}};

PageBox ContentOf(const Sheet& sheet)
{
    const int margin = MulDiv(300, year_print::kMarginTenthsMm, 254);
    return SheetContentBox({sheet.width, sheet.height, 0, 0, sheet.width, sheet.height}, margin,
                           margin);
}

} // namespace

// The printed month: every day of the month has its number and note drawn
// over the grid's picture in its cell, scaled onto the sheet; the days off
// carry 休; the month's holiday and own day are lines under the grid; the
// margins stay blank. Drawn into a picture of the sheet by the code the
// printer's page gets.
TEST_F(ZelDlgYear, TheMonthPrintsOnOnePage)
{
    m_dlg.Select(2026, 10, 15);
    const std::vector<PageLine> lines = BuildMonthPageLines(2026, 10, &m_schedule, &m_own);
    ASSERT_EQ(lines.size(), 2u); // 国庆节 and the own day
    EXPECT_EQ(lines[1].Text(), "10月20日  结婚纪念日（26周年）");
    const RECT part = win32::Scale(CPrintingZelDlg::PrintedGridPart(), win32::GetWindowDpi(Dlg()));
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        const PageBox content = ContentOf(sheet);
        const MonthPageLayout layout = LayOutMonthPage(
            content,
            CPrintingZelDlg::PrintedGridPart().right - CPrintingZelDlg::PrintedGridPart().left,
            CPrintingZelDlg::PrintedGridPart().bottom - CPrintingZelDlg::PrintedGridPart().top,
            static_cast<int>(lines.size()));
        CPagePicture picture(sheet.width, sheet.height);
        CPagePicture under(sheet.width, sheet.height); // the grid's picture alone
        {
            CDC dc(picture.dc());
            m_dlg.DrawMonthPage(dc, content, 300);
            CDC dcUnder(under.dc());
            m_dlg.DrawBackgroundPart(dcUnder, part, layout.grid);
        }
        // A window pixel of the grid on the sheet.
        auto onSheet = [&](const RECT& r96) {
            const RECT r = win32::Scale(r96, win32::GetWindowDpi(Dlg()));
            auto x = [&](int v) {
                return layout.grid.left +
                       MulDiv(v - part.left, layout.grid.Width(), part.right - part.left);
            };
            auto y = [&](int v) {
                return layout.grid.top +
                       MulDiv(v - part.top, layout.grid.Height(), part.bottom - part.top);
            };
            return PageBox{x(r.left), y(r.top), x(r.right), y(r.bottom)};
        };
        const MonthView view = BuildMonthView(2026, 10, 15, &m_schedule, &m_own);
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(day);
            const int cell = GetGridCellOf(2026, 10, day);
            const RECT cell96 = zel_layout::CellRect(cell / kGridColumns, cell % kGridColumns);
            const PageBox box = onSheet(cell96);
            const int mid = (box.top + box.bottom) / 2;
            EXPECT_GT(picture.CountInkOver(under, {box.left, box.top, box.right, mid}), 0)
                << "number";
            EXPECT_GT(picture.CountInkOver(under, {box.left, mid, box.right, box.bottom}), 0)
                << "note";
            // 10月1日 to 7日 are days off: 休 in red in the mark's corner.
            const RECT& in = zel_layout::kHolidayMarkInCell;
            const PageBox corner = onSheet({cell96.left + in.left, cell96.top + in.top,
                                            cell96.left + in.right, cell96.top + in.bottom});
            const int red = picture.CountIf(corner, [](COLORREF c) {
                return GetRValue(c) > GetGValue(c) + 80 && GetRValue(c) > GetBValue(c) + 80;
            });
            if (day <= 7) {
                EXPECT_GT(red, 0);
            } else if (view.cells[cell].numberColor != ColorRole::Red) {
                EXPECT_EQ(red, 0); // a red number might reach into the corner
            }
        }
        // The header and both lines have ink; the grid's picture is there.
        EXPECT_GT(picture.CountDark(layout.header), 0);
        for (const PageBox& line : layout.lines)
            EXPECT_GT(picture.CountDark(line), 0);
        EXPECT_GT(under.CountDark(layout.grid), 0);
        // Nothing in the margins.
        EXPECT_EQ(picture.CountDark({0, 0, sheet.width, content.top}), 0);
        EXPECT_EQ(picture.CountDark({0, content.bottom, sheet.width, sheet.height}), 0);
        EXPECT_EQ(picture.CountDark({0, 0, content.left, sheet.height}), 0);
        EXPECT_EQ(picture.CountDark({content.right, 0, sheet.width, sheet.height}), 0);
    }
}

// 打印本月… asks for a printer; nothing happens when the user cancels, and a
// device that refuses a document is reported.
TEST_F(ZelDlgYear, PrintingTheMonthAsksForAPrinterAndReportsARefusal)
{
    int asked = 0;
    m_dlg.m_choose = [&]() -> HDC {
        ++asked;
        return nullptr;
    };
    SendMessageW(Dlg(), WM_SYSCOMMAND, IDM_PRINT_MONTH, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_dlg.m_nFailures, 0);
    m_dlg.m_choose = [&]() -> HDC {
        ++asked;
        return CreateCompatibleDC(nullptr);
    };
    SendMessageW(Dlg(), WM_SYSCOMMAND, IDM_PRINT_MONTH, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_dlg.m_nFailures, 1);
}
