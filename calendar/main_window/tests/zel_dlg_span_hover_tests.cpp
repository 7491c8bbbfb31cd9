// The date-span calculator typed end to end, and the day details that the
// tip window shows under the mouse.
#include "almanac.h"
#include "text.h"
#include "zel_dlg_driver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SpanTest : public ZelDlgDriven {
protected:
    // Handles queued messages as a dialog's loop does, keys through the dialog manager.
    void PumpDialog()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(Dlg(), &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    // Each character goes to whichever control has the focus at that moment.
    void Type(const std::string& text)
    {
        for (char ch : text) {
            PostMessageA(GetFocus(), WM_CHAR, static_cast<WPARAM>(ch), 1);
            PumpDialog();
        }
    }

    void PressKey(WPARAM key)
    {
        HWND hFocus = GetFocus();
        PostMessageA(hFocus, WM_KEYDOWN, key, 1);
        PostMessageA(hFocus, WM_KEYUP, key, 0xC0000001);
        PumpDialog();
    }

    // A click on the year part of a date edit.
    void ClickYearOf(int id)
    {
        const auto pos = SendMessageA(Item(id), EM_POSFROMCHAR, 0, 0);
        const int x = static_cast<short>(LOWORD(pos)) + 1;
        const int y = static_cast<short>(HIWORD(pos)) + 1;
        SendMessageA(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(Item(id), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpDialog();
    }

    std::string Text(int id) const { return win32::GetText(Item(id)); }
};

TEST_F(SpanTest, TypedDatesFlowToCalculateAndEnterShowsTheDays)
{
    struct Case {
        const char* start;
        const char* end;
        const char* days;
    };
    const Case cases[] = {
        {"20090101", "20091231", "364"},   {"20091231", "20090101", "-364"},
        {"20080228", "20080301", "2"},     {"20090228", "20090301", "1"},
        {"20090415", "20090415", "0"},     {"19000101", "20501231", "55151"},
        {"18991231", "20510101", "55153"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        ClickYearOf(IDC_EDIT_START);
        ASSERT_EQ(GetFocus(), Item(IDC_EDIT_START));
        Type(c.start);
        // The completed start date hands the entry to the end date's year.
        ASSERT_EQ(GetFocus(), Item(IDC_EDIT_END));
        Type(c.end);
        // The completed end date hands the focus to "计算", the default button now.
        ASSERT_EQ(GetFocus(), Item(IDC_CALCULATE));
        EXPECT_TRUE(SendMessageA(Item(IDC_CALCULATE), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
        SetWindowTextA(Item(IDC_SPAN), "");
        PressKey(VK_RETURN);
        EXPECT_EQ(Text(IDC_SPAN), c.days);
        EXPECT_TRUE(IsWindow(Dlg())); // Enter pressed "计算", not the window's end
    }
    EXPECT_EQ(Text(IDC_EDIT_START), "1899-12-31");
    EXPECT_EQ(Text(IDC_EDIT_END), "2051-01-01");
}

TEST_F(SpanTest, CalculateReadsTheEditsAsTheyAre)
{
    m_dlg.m_editStart.SetDate(2009, 12, 31);
    m_dlg.m_editEnd.SetDate(2009, 1, 1);
    Click(IDC_CALCULATE);
    EXPECT_EQ(Text(IDC_SPAN), "-364");
    EXPECT_EQ(GetFocus(), Item(IDC_CALCULATE));
}

class HoverTest : public ZelDlgDriven {
protected:
    // Away from the screen's edges, which the tip keeps out of.
    void SetUp() override
    {
        ZelDlgDriven::SetUp();
        SetWindowPos(Dlg(), nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND Tip() const { return m_dlg.m_tip.GetSafeHwnd(); }

    void MoveTo(int x, int y) { SendMessageA(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

    RECT TipRect() const
    {
        RECT rc = {};
        GetWindowRect(Tip(), &rc);
        return rc;
    }

    // Lets pending paints run, so that a later update region is the new one.
    void Settle()
    {
        ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(Tip(), nullptr, FALSE); }));
    }
};

TEST_F(HoverTest, TipShowsTheDetailsOfTheDayUnderTheCursor)
{
    struct Case {
        const char* name;
        DayDate view;
        POINT point;
        const char* lines[4];
        const char* details;
    };
    const Case cases[] = {
        // April 2009: Sunday 12 April is row 2, column 0.
        {"Easter 2009",
         {2009, 4, 1},
         {40, 177},
         {"2009 年 4 月 12 日", "星期日", "农历 3 月 17 日", "己丑年 戊辰月 丁亥日"},
         "复活节 "},
        {"grey day before the month",
         {2009, 4, 1},
         {6, 53},
         {"2009 年 3 月 29 日", "星期日", "农历 3 月 3 日", "己丑年 丁卯月 癸酉日"},
         ""},
        // June 2009 starts on a Monday: 23 June, the leap month's first day, is row 3, column 2.
        {"leap month",
         {2009, 6, 1},
         {180, 230},
         {"2009 年 6 月 23 日", "星期二", "农历 闰5 月 1 日", "己丑年 庚午月 己亥日"},
         "国际奥林匹克日 "},
        // A day of the Qing: its reign year, counted by lunar years.
        {"a day of the Qing",
         {1884, 9, 1},
         {39, 227},
         {"1884 年 9 月 21 日", "星期日", "光绪十年8月3日", "甲申年 癸酉月 甲戌日"},
         ""},
        // A month whose first day may move: the other first day, last in the details.
        {"an uncertain month",
         {2057, 9, 1},
         {459, 277},
         {"2057 年 9 月 29 日", "星期六", "农历 9 月 1 日", "丁丑年 己酉月 己丑日"},
         "本月初一或为2057年9月28日（朔在午夜前后） "},
        // Outside the lunar table, which runs from 28 January 1645 to 9
        // February 2301: no lunar line. Sunday 10 February 2301 is row 2, column 0.
        {"before the lunar table",
         {1645, 1, 1},
         {40, 60},
         {"1645 年 1 月 1 日", "星期日", "", "甲申年 丙子月 戊午日"},
         ""},
        {"after the lunar table",
         {2301, 2, 1},
         {40, 177},
         {"2301 年 2 月 10 日", "星期日", "", "辛巳年 庚寅月 丙辰日"},
         "国际气象节 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dlg.Select(c.view.nYear, c.view.nMonth, c.view.nDay);
        MoveTo(c.point.x, c.point.y);
        EXPECT_TRUE(IsWindowVisible(Tip()));
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(m_dlg.m_tip.GetLine(line), c.lines[line]) << "line " << line + 1;
        EXPECT_EQ(m_dlg.m_tip.GetDetails(), c.details);
        // Centred under the cursor, 20 pixels below it.
        POINT screen = c.point;
        ClientToScreen(Dlg(), &screen);
        const RECT rc = TipRect();
        EXPECT_EQ(rc.top, screen.y + 20);
        EXPECT_NEAR((rc.left + rc.right) / 2, screen.x, 3);
        // Hovering changes nothing.
        EXPECT_EQ(ToString(m_dlg.Selected()), ToString(c.view));
    }
}

// The longest lunar line of a day of the Qing fits the tip: as wide as its
// stem-branch line in SimSun, wider in a font of narrow blanks, which then
// widens the tip.
TEST_F(HoverTest, TheLongestReignYearFitsTheTip)
{
    m_dlg.Select(1906, 6, 1);
    MoveTo(319, 227);
    ASSERT_EQ(m_dlg.m_tip.GetLine(0), "1906 年 6 月 21 日");
    ASSERT_EQ(m_dlg.m_tip.GetLine(2), "光绪三十二年闰4月30日");
    RECT client = {};
    GetClientRect(Tip(), &client);
    const int lines = client.right - 4; // the lines' margins, 2 pixels each side at 96 dpi
    EXPECT_LE(m_dlg.m_tip.GetTextWidth(m_dlg.m_tip.GetLine(2)), lines);
    EXPECT_LE(m_dlg.m_tip.GetLineWidth(), lines);
    // Still centred under the cursor.
    POINT screen = {319, 227};
    ClientToScreen(Dlg(), &screen);
    const RECT rc = TipRect();
    EXPECT_NEAR((rc.left + rc.right) / 2, screen.x, 3);
}

// The tip's window class stays registered after the first window's tip: a
// second main window in the same process finds it and has a tip too.
TEST_F(HoverTest, TwoMainWindowsInOneProcessBothShowTheirTips)
{
    CDrivenZelDlg second;
    ASSERT_TRUE(second.Create(CZelDlg::IDD));
    SetWindowPos(second.m_hWnd, nullptr, 300, 150, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    ASSERT_NE(second.m_tip.GetSafeHwnd(), nullptr);
    ASSERT_NE(second.m_tip.GetSafeHwnd(), Tip());

    m_dlg.Select(2009, 4, 1);
    second.Select(2009, 6, 1);
    MoveTo(40, 177);
    SendMessageA(second.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(180, 230));
    EXPECT_TRUE(IsWindowVisible(Tip()));
    EXPECT_TRUE(IsWindowVisible(second.m_tip.GetSafeHwnd()));
    EXPECT_EQ(m_dlg.m_tip.GetLine(0), "2009 年 4 月 12 日");
    EXPECT_EQ(second.m_tip.GetLine(0), "2009 年 6 月 23 日");
    ::DestroyWindow(second.m_hWnd);
}

// A window given a holiday schedule names its days in the tip; the window
// without one (m_dlg) shows the same days as before.
TEST_F(HoverTest, TipNamesTheDaysOfTheWindowsHolidaySchedule)
{
    const CHolidaySchedule holidays;
    CDrivenZelDlg withHolidays(nullptr, &holidays);
    ASSERT_TRUE(withHolidays.Create(CZelDlg::IDD));
    SetWindowPos(withHolidays.m_hWnd, nullptr, 300, 150, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    withHolidays.Select(2026, 2, 1);
    m_dlg.Select(2026, 2, 1);

    struct Case {
        POINT point;
        const char* date;
        const char* named; // nullptr: a day without a schedule
    };
    // February 2026 starts on a Sunday.
    const Case cases[] = {
        {{460, 124}, "2026 年 2 月 14 日", "春节调休上班"},
        {{180, 177}, "2026 年 2 月 17 日", "春节假期"},
        {{460, 230}, "2026 年 2 月 28 日", "春节调休上班"},
        {{320, 71}, "2026 年 2 月 5 日", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        SendMessageA(withHolidays.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(c.point.x, c.point.y));
        MoveTo(c.point.x, c.point.y);
        ASSERT_EQ(withHolidays.m_tip.GetLine(0), c.date);
        ASSERT_EQ(m_dlg.m_tip.GetLine(0), c.date);
        const std::string details = withHolidays.m_tip.GetDetails();
        const std::string plain = m_dlg.m_tip.GetDetails();
        if (c.named) {
            EXPECT_NE(details.find(c.named), std::string::npos) << details;
            EXPECT_EQ(plain.find(c.named), std::string::npos) << plain;
        } else {
            EXPECT_EQ(details, plain);
        }
    }
    ::DestroyWindow(withHolidays.m_hWnd);
}

TEST_F(HoverTest, TipFollowsTheCursorAndRepaintsForANewDay)
{
    m_dlg.Select(2009, 4, 1);
    MoveTo(40, 177);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    Settle();
    const RECT before = TipRect();

    // Within the same cell: the same day, the tip moves along.
    MoveTo(50, 180);
    EXPECT_EQ(m_dlg.m_tip.GetLine(0), "2009 年 4 月 12 日");
    const RECT moved = TipRect();
    EXPECT_EQ(moved.left - before.left, 10);
    EXPECT_EQ(moved.top - before.top, 3);
    EXPECT_EQ(moved.right - moved.left, before.right - before.left);
    Settle();

    // Into the next cell: the texts and the picture change.
    MoveTo(110, 180);
    EXPECT_EQ(m_dlg.m_tip.GetLine(0), "2009 年 4 月 13 日");
    EXPECT_TRUE(GetUpdateRect(Tip(), nullptr, FALSE));
    EXPECT_TRUE(IsWindowVisible(Tip()));
}

TEST_F(HoverTest, TipHidesOutsideTheHoverArea)
{
    m_dlg.Select(2009, 4, 1);
    struct Case {
        POINT point;
        bool shown;
    };
    const Case cases[] = {
        {{40, 177}, true},   {{300, 450}, false}, // the calculator box
        {{6, 53}, true},                          // the hover area's first pixel
        {{100, 52}, false},                       // top pixel row of the grid
        {{5, 100}, false},                        // left pixel column of the grid
        {{490, 100}, true},  {{491, 100}, false}, // right pixel columns of the grid
        {{100, 351}, true},  {{100, 352}, false}, // under the last row
        {{600, 100}, false},                      // the day panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        MoveTo(c.point.x, c.point.y);
        EXPECT_EQ(IsWindowVisible(Tip()) != FALSE, c.shown);
    }
}

// The tip lies under the cursor, so the moves over it come back through the
// tip, which posts them on in the main window's client coordinates.
// Every day of a month's grid: the tip's last lines are the day's almanac as
// BuildAlmanacTipLines wraps it for the tip's line width in the tip's font,
// measured here on its own; the tip keeps its width. The days outside the
// listed years have none.
TEST_F(HoverTest, TipEndsWithTheDaysAlmanacAtItsWidth)
{
    const UINT dpi = win32::GetWindowDpi(Dlg());
    HFONT font = CreateFontW(win32::Scale(13, dpi), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    const TextMeasure measure = [hdc](const std::string& text) {
        const std::wstring wide = win32::Widen(text);
        SIZE size = {};
        GetTextExtentPoint32W(hdc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    const int lineWidth = measure(" 甲子年 甲子月 甲子日");
    ASSERT_GT(lineWidth, 0);

    int cut = 0;
    m_dlg.Select(2025, 1, 1);
    for (int cell = 0; cell < kGridCells; ++cell) {
        const DayDate date = GetGridCellDate(2025, 1, cell);
        SCOPED_TRACE(ToString(date));
        const RECT rc = win32::Scale(zel_layout::CellRect(cell / 7, cell % 7), dpi);
        MoveTo((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ASSERT_TRUE(IsWindowVisible(Tip()));
        ASSERT_EQ(m_dlg.m_tip.GetLine(0),
                  Format("%d 年 %d 月 %d 日", date.nYear, date.nMonth, date.nDay));
        const DayAlmanac almanac = GetDayAlmanac(date.nYear, date.nMonth, date.nDay);
        const std::vector<std::string>& lines = m_dlg.m_tip.GetAlmanacLines();
        EXPECT_EQ(lines, BuildAlmanacTipLines(almanac, measure, lineWidth));
        // 宜 in one or two lines, 忌 likewise, then "破日　冲鼠(甲子)煞北".
        ASSERT_GE(lines.size(), 3u);
        ASSERT_LE(lines.size(), 5u);
        const auto ji = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with(kAlmanacJiLabel);
        });
        ASSERT_NE(ji, lines.end());
        EXPECT_TRUE(lines.front().starts_with(kAlmanacYiLabel));
        EXPECT_LE(ji - lines.begin(), 2);
        EXPECT_LE(lines.end() - 1 - ji, 2);
        EXPECT_EQ(lines.back(), GetAlmanacTipLine(almanac));
        for (const std::string& line : lines) {
            EXPECT_LE(measure(line), lineWidth);
            cut += line.ends_with("…");
        }
        const RECT tip = TipRect();
        EXPECT_EQ(tip.right - tip.left, lineWidth + win32::Scale(4, dpi));
    }
    // Some of the month's days have more words than two lines hold.
    EXPECT_GT(cut, 0);

    // The first cell of January 1645 is the first listed day; the last cell
    // of December 2300 is 5 January 2301; a clock set back shows 1644.
    struct End {
        DayDate view;
        int cell;
        const char* date;
        bool almanac;
    } const ends[] = {
        {{1645, 1, 1}, 0, "1645 年 1 月 1 日", true},
        {{2300, 12, 31}, 41, "2301 年 1 月 5 日", false},
        {{1644, 12, 31}, 34, "1644 年 12 月 31 日", false},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.date);
        m_dlg.Select(e.view.nYear, e.view.nMonth, e.view.nDay);
        const RECT rc = win32::Scale(zel_layout::CellRect(e.cell / 7, e.cell % 7), dpi);
        MoveTo((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ASSERT_EQ(m_dlg.m_tip.GetLine(0), e.date);
        const DayDate date = GetGridCellDate(e.view.nYear, e.view.nMonth, e.cell);
        const DayAlmanac almanac = GetDayAlmanac(date.nYear, date.nMonth, date.nDay);
        EXPECT_EQ(almanac.yi.empty(), !e.almanac);
        EXPECT_EQ(m_dlg.m_tip.GetAlmanacLines().empty(), !e.almanac);
        EXPECT_EQ(m_dlg.m_tip.GetAlmanacLines(), BuildAlmanacTipLines(almanac, measure, lineWidth));
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    DeleteObject(font);
}

TEST_F(HoverTest, MovesOverTheTipKeepTheDetailsGoing)
{
    m_dlg.Select(2009, 4, 1);
    MoveTo(250, 177); // Wednesday 15 April
    ASSERT_TRUE(IsWindowVisible(Tip()));
    ASSERT_EQ(m_dlg.m_tip.GetLine(0), "2009 年 4 月 15 日");
    // Near the middle of the tip's top, 30 pixels below the cursor: the
    // cursor is then over the next row, Wednesday 22 April.
    RECT client = {};
    GetClientRect(Tip(), &client);
    SendMessageA(Tip(), WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, 10));
    EXPECT_TRUE(PumpUntil([&] { return m_dlg.m_tip.GetLine(0) == "2009 年 4 月 22 日"; }));
    EXPECT_TRUE(IsWindowVisible(Tip()));
}

// Windows merges fast moves and tells a window the mouse left only when asked;
// the tip must not stay behind when the cursor, the focus or the window goes.
TEST_F(HoverTest, TipGoesWhenTheMouseLeavesOrTheWindowIsDeactivatedHiddenOrMinimised)
{
    struct Case {
        const char* name;
        void (*leave)(HWND dlg);
        void (*back)(HWND dlg);
    };
    const Case cases[] = {
        {"mouse leaves", [](HWND dlg) { SendMessageA(dlg, WM_MOUSELEAVE, 0, 0); }, nullptr},
        {"deactivated",
         [](HWND dlg) { SendMessageA(dlg, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0); },
         [](HWND dlg) { SendMessageA(dlg, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0); }},
        {"hidden", [](HWND dlg) { ShowWindow(dlg, SW_HIDE); },
         [](HWND dlg) { ShowWindow(dlg, SW_SHOW); }},
        {"minimised", [](HWND dlg) { ShowWindow(dlg, SW_MINIMIZE); },
         [](HWND dlg) { ShowWindow(dlg, SW_RESTORE); }},
    };
    m_dlg.Select(2009, 4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(40, 177);
        ASSERT_TRUE(IsWindowVisible(Tip()));
        c.leave(Dlg());
        PumpPending();
        EXPECT_FALSE(IsWindowVisible(Tip()));
        // Coming back brings no tip until the mouse hovers again.
        if (c.back) {
            c.back(Dlg());
            PumpPending();
            EXPECT_FALSE(IsWindowVisible(Tip()));
        }
    }
}

TEST_F(HoverTest, TheTipNeverBecomesTheActiveWindow)
{
    m_dlg.Select(2009, 4, 1);
    SetActiveWindow(Dlg());
    const HWND active = GetActiveWindow();
    MoveTo(40, 177);
    PumpPending();
    ASSERT_TRUE(IsWindowVisible(Tip()));
    EXPECT_NE(GetActiveWindow(), Tip());
    EXPECT_NE(GetForegroundWindow(), Tip());
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_TRUE(GetWindowLongA(Tip(), GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    // A click on it is not an activating one either.
    EXPECT_EQ(SendMessageA(Tip(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Dlg()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
}

} // namespace
