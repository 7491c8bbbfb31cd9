// The year window under Wine, owned by a main window made from the main
// template: what it shows and its name for a screen reader, the keys through
// its dialog handling, clicks, Enter asking the main window to show a day,
// its layout at any dpi, its painted page, the tip of a holiday line's leave
// plans, and the printed year drawn into a picture of a sheet of paper by
// the code the printer gets.
#include "year_dlg.h"

#include "dpi.h"
#include "grid_keys.h"
#include "holidays.h"
#include "page_picture.h"
#include "screen.h"
#include "shell_test_dlg.h"
#include "text.h"
#include "year_page.h"
#include "year_print.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CTestYearDlg : public CYearDlg {
public:
    using CYearDlg::m_days;
    using CYearDlg::m_layout;
    using CYearDlg::m_lines;
    using CYearDlg::m_nLine;
    using CYearDlg::m_tip;
    using CYearDlg::StatusText;

    DayDate m_today = {2026, 5, 20};
    DayDate Today() const override { return m_today; }

    // Stands in for the print dialog; nullptr: the user cancelled.
    std::function<HDC()> m_choose;
    int m_nFailures = 0;
    HDC ChoosePrinter() override { return m_choose ? m_choose() : nullptr; }
    void ReportPrintFailure() override { ++m_nFailures; }
};

// The name a screen reader gets for a window's client object.
std::wstring AccessibleName(HWND hWnd)
{
    IAccessible* pAcc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&pAcc))) ||
        !pAcc)
        return L"(no object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"(no name)";
    if (pAcc->get_accName(self, &name) == S_OK && name)
        result.assign(name, SysStringLen(name));
    SysFreeString(name);
    pAcc->Release();
    return result;
}

std::string Text(const DayDate& date)
{
    return std::to_string(date.nYear) + "-" + std::to_string(date.nMonth) + "-" +
           std::to_string(date.nDay);
}

RECT ClientRectOf(HWND hParent, HWND hCtl)
{
    RECT rc = {};
    GetWindowRect(hCtl, &rc);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

class YearDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }

    void SetUp() override
    {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(m_main.Create(IDD_ZEL_DIALOG));
        ASSERT_TRUE(m_dlg.Open(&m_main, {2026, 2, 17}, &m_schedule, &m_own,
                               [this](const DayDate& date) { m_shown.push_back(date); }));
        ASSERT_NE(m_dlg.m_hWnd, nullptr);
        PumpPending();
    }

    HWND Dlg() const { return m_dlg.m_hWnd; }

    // A key pressed on the focused window through the year window's dialog
    // handling, as its message loop would send it.
    void Press(WPARAM vk)
    {
        MSG msg = {GetFocus(), WM_KEYDOWN, vk, 1, 0, {}};
        if (!IsDialogMessageW(Dlg(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        PumpPending();
    }

    // A left press and release at a client point of the year window.
    void Click(POINT at, bool twice = false)
    {
        const LPARAM lp = MAKELPARAM(at.x, at.y);
        SendMessageW(Dlg(), WM_LBUTTONDOWN, MK_LBUTTON, lp);
        SendMessageW(Dlg(), WM_LBUTTONUP, 0, lp);
        if (twice) {
            SendMessageW(Dlg(), WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
            SendMessageW(Dlg(), WM_LBUTTONUP, 0, lp);
        }
        PumpPending();
    }

    // The mouse moved to a client point of the year window. The cursor goes
    // there too: the window asks the system whether the mouse is still over it.
    void Hover(POINT at)
    {
        POINT screen = at;
        ClientToScreen(Dlg(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        PumpPending();
    }

    POINT LineCentre(int line) const
    {
        const PageBox& box = m_dlg.m_layout.lines[line];
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }

    // A line's box in screen pixels.
    RECT LineOnScreen(int line) const
    {
        const PageBox& box = m_dlg.m_layout.lines[line];
        RECT rc = {box.left, box.top, box.right, box.bottom};
        MapWindowPoints(Dlg(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    bool TipShown() const { return IsWindowVisible(m_dlg.m_tip.GetSafeHwnd()) != FALSE; }

    RECT TipRect() const
    {
        RECT rc = {};
        GetWindowRect(m_dlg.m_tip.GetSafeHwnd(), &rc);
        return rc;
    }

    // The centre of a day's cell in client pixels.
    POINT CellCentre(const DayDate& date)
    {
        int month = 0, cell = 0;
        EXPECT_TRUE(FindYearCell(m_dlg.GetView(), date, month, cell)) << Text(date);
        const PageBox& box = m_dlg.m_layout.months[month].cells[cell];
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }

    const CHolidaySchedule m_schedule;
    const COwnDays m_own{{OwnDay{OwnCalendar::Gregorian, 3, 8, false, "结婚纪念日", 2000, 0}}};
    std::vector<DayDate> m_shown; // what Enter asked the main window to show
    CShellTestDlg m_main;
    CTestYearDlg m_dlg;
};

} // namespace

TEST_F(YearDlgTest, OpensOnTheYearWithTheDaySelectedAndNamed)
{
    wchar_t caption[16] = {};
    GetWindowTextW(Dlg(), caption, 16);
    EXPECT_STREQ(caption, L"全年日历");
    EXPECT_EQ(GetWindow(Dlg(), GW_OWNER), m_main.m_hWnd);
    EXPECT_EQ(m_dlg.GetYear(), 2026);
    EXPECT_EQ(m_dlg.GetView().title.rfind("2026年", 0), 0u);
    EXPECT_EQ(GetActiveWindow(), Dlg());
    EXPECT_EQ(GetFocus(), m_dlg.m_days.m_hWnd);
    // The months' name is the selected day told as the month grid tells it.
    EXPECT_EQ(AccessibleName(m_dlg.m_days.m_hWnd),
              win32::Widen(BuildDayName(2026, 2, 17, &m_schedule, &m_own)));
    EXPECT_NE(AccessibleName(m_dlg.m_days.m_hWnd).find(L"春节"), std::wstring::npos);
    // The lines' name is the line under the cursor, with its year, then its
    // leave plans.
    const std::wstring lineName = AccessibleName(m_dlg.m_lines.m_hWnd);
    EXPECT_EQ(lineName.rfind(L"2026年 元旦节  1月1日—3日  共3天  调休上班：1月4日 "
                             L"请1天：12月31日，连休4天：12月31日—1月3日 ",
                             0),
              0u)
        << win32::Narrow(lineName);

    // Tab order: months, lines, then the buttons.
    const HWND order[] = {m_dlg.m_days.m_hWnd, m_dlg.m_lines.m_hWnd,
                          GetDlgItem(Dlg(), IDC_YEAR_PREV)};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(GetNextDlgTabItem(Dlg(), order[i], FALSE), order[i + 1]) << i;

    // Opened again for another day: the same window, on that day's year.
    const HWND first = Dlg();
    ASSERT_TRUE(m_dlg.Open(&m_main, {2009, 4, 12}, &m_schedule, &m_own, {}));
    EXPECT_EQ(Dlg(), first);
    EXPECT_EQ(m_dlg.GetYear(), 2009);
    EXPECT_EQ(m_dlg.GetSelected(), (DayDate{2009, 4, 12}));
}

// Arrows move a day as on the month grid, also across months and years;
// Page Up and Page Down a year, the day kept; the name follows each move.
TEST_F(YearDlgTest, KeysMoveTheDayAndTheYear)
{
    struct Case {
        WPARAM key;
        DayDate selected;
    } const cases[] = {
        {VK_RIGHT, {2026, 2, 18}}, {VK_DOWN, {2026, 2, 25}},  {VK_DOWN, {2026, 3, 4}},
        {VK_LEFT, {2026, 3, 3}},   {VK_UP, {2026, 2, 24}},    {VK_NEXT, {2027, 2, 24}},
        {VK_PRIOR, {2026, 2, 24}}, {VK_PRIOR, {2025, 2, 24}}, {VK_END, {2025, 2, 28}},
        {VK_NEXT, {2026, 2, 28}},  {VK_HOME, {2026, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.selected));
        Press(c.key);
        ASSERT_EQ(Text(m_dlg.GetSelected()), Text(c.selected));
        EXPECT_EQ(m_dlg.GetYear(), c.selected.nYear);
        EXPECT_EQ(GetFocus(), m_dlg.m_days.m_hWnd);
        EXPECT_EQ(AccessibleName(m_dlg.m_days.m_hWnd),
                  win32::Widen(BuildDayName(c.selected.nYear, c.selected.nMonth, c.selected.nDay,
                                            &m_schedule, &m_own)));
        int selected = 0;
        for (const YearMonth& month : m_dlg.GetView().months)
            for (const YearDay& day : month.days)
                selected += day.bSelected && day.date == c.selected;
        EXPECT_EQ(selected, 1);
    }
    // A year without a schedule says so in its one line.
    m_dlg.Follow({1990, 6, 1}, &m_schedule, &m_own);
    ASSERT_EQ(m_dlg.GetView().holidays.size(), 1u);
    EXPECT_EQ(m_dlg.GetView().holidays[0].Text(), "1990年放假安排未载入");
    // The buttons move a year as the keys do; the ends of the grid's years stay.
    SendMessageW(GetDlgItem(Dlg(), IDC_YEAR_NEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(Text(m_dlg.GetSelected()), "1991-6-1");
    SendMessageW(GetDlgItem(Dlg(), IDC_YEAR_PREV), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(Dlg(), IDC_YEAR_PREV), BM_CLICK, 0, 0);
    EXPECT_EQ(Text(m_dlg.GetSelected()), "1989-6-1");
    const DayDate first = {kFirstGridKeyDate.nYear, 3, 1};
    m_dlg.Follow(first, &m_schedule, &m_own);
    SetFocus(m_dlg.m_days.m_hWnd);
    Press(VK_PRIOR);
    EXPECT_EQ(Text(m_dlg.GetSelected()), Text(first));
}

// Enter on the months asks the main window to show the selected day; Tab
// takes the keys to the holiday lines, whose arrows move the line and whose
// Enter shows the holiday's first day off.
TEST_F(YearDlgTest, EnterShowsTheDayInTheMainWindow)
{
    Press(VK_RIGHT);
    Press(VK_RETURN);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(Text(m_shown[0]), "2026-2-18");
    EXPECT_TRUE(IsWindow(Dlg()));

    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), m_dlg.m_lines.m_hWnd);
    Press(VK_DOWN);
    EXPECT_EQ(m_dlg.m_nLine, 1);
    // The holiday and the longest rests that 1 to 5 days of leave buy: for
    // a screen reader in the name, and in the status line under the page.
    const char* const plans[] = {
        "请1天：2月14日，连休10天：2月14日—23日",
        "请2天：2月13日—14日，连休11天：2月13日—23日",
        "请3天：2月12日—14日，连休12天：2月12日—23日",
        "请4天：2月11日—14日，连休13天：2月11日—23日",
        "请5天：2月24日—28日，连休15天：2月15日—3月1日",
    };
    std::string name = "2026年 春节  2月15日—23日  共9天  调休上班：2月14日、2月28日";
    std::string status;
    for (const char* plan : plans) {
        name += std::string(" ") + plan;
        status += (status.empty() ? "" : "  ") + std::string(plan);
    }
    EXPECT_EQ(AccessibleName(m_dlg.m_lines.m_hWnd), win32::Widen(name));
    EXPECT_EQ(m_dlg.StatusText(), status);
    Press(VK_END);
    EXPECT_EQ(m_dlg.m_nLine, 6);
    Press(VK_DOWN); // stays on the last
    EXPECT_EQ(m_dlg.m_nLine, 6);
    Press(VK_UP);
    Press(VK_RETURN);
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(Text(m_shown[1]), "2026-9-25"); // 中秋节's first day off
    EXPECT_EQ(Text(m_dlg.GetSelected()), "2026-9-25");
    // Page Down on the lines is still a year.
    Press(VK_NEXT);
    EXPECT_EQ(m_dlg.GetYear(), 2027);

    Press(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return Dlg() == nullptr; }));
    EXPECT_TRUE(IsWindow(m_main.m_hWnd));
}

// A click selects the day under it, a double click also shows it; a click
// on a holiday line puts the lines' cursor there.
TEST_F(YearDlgTest, ClicksSelectAndDoubleClicksShow)
{
    Click(CellCentre({2026, 10, 1}));
    EXPECT_EQ(Text(m_dlg.GetSelected()), "2026-10-1");
    EXPECT_EQ(GetFocus(), m_dlg.m_days.m_hWnd);
    EXPECT_TRUE(m_shown.empty());
    Click(CellCentre({2026, 12, 31}), true);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(Text(m_shown[0]), "2026-12-31");

    const PageBox& line = m_dlg.m_layout.lines[3];
    Click({line.left + 2, (line.top + line.bottom) / 2});
    EXPECT_EQ(m_dlg.m_nLine, 3);
    EXPECT_EQ(GetFocus(), m_dlg.m_lines.m_hWnd);
    // Outside any day and line nothing changes.
    Click({1, 1});
    EXPECT_EQ(Text(m_dlg.GetSelected()), "2026-12-31");
}

// The client area and the page at the window's dpi, and after a move to a
// monitor of twice the scale: the focus windows cover the months and the
// lines, and the notes under the days appear only where they would be as
// high as the month grid's.
TEST_F(YearDlgTest, LayoutFollowsTheDpi)
{
    struct Case {
        const char* what;
        UINT dpi;
        bool moved;
    } const cases[] = {
        {"the display's", win32::GetWindowDpi(Dlg()), false},
        {"twice the scale", 192, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.moved) {
            RECT rc = {};
            GetWindowRect(Dlg(), &rc);
            SendMessageW(Dlg(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                         reinterpret_cast<LPARAM>(&rc));
        }
        RECT client = {};
        GetClientRect(Dlg(), &client);
        EXPECT_EQ(client.right, win32::Scale(CYearDlg::kClientWidth, c.dpi));
        EXPECT_EQ(client.bottom, win32::Scale(CYearDlg::kClientHeight, c.dpi));
        const YearLayout& layout = m_dlg.m_layout;
        EXPECT_EQ(layout.page.right, win32::Scale(940, c.dpi));
        EXPECT_EQ(layout.nNoteEm, 0);
        EXPECT_GE(layout.nNumberEm, win32::Scale(11, c.dpi));
        const RECT days = ClientRectOf(Dlg(), m_dlg.m_days.m_hWnd);
        EXPECT_EQ(days.left, layout.months[0].box.left);
        EXPECT_EQ(days.top, layout.months[0].box.top);
        EXPECT_EQ(days.right, layout.months[11].box.right);
        EXPECT_EQ(days.bottom, layout.months[11].box.bottom);
        const RECT lines = ClientRectOf(Dlg(), m_dlg.m_lines.m_hWnd);
        EXPECT_EQ(lines.top, layout.lines.front().top);
        // The buttons under the page at the template's place.
        const RECT print = ClientRectOf(Dlg(), GetDlgItem(Dlg(), IDC_YEAR_PRINT));
        EXPECT_EQ(print.left, win32::Scale(MulDiv(445, 7, 4), c.dpi));
        EXPECT_GE(print.top, layout.page.bottom);
        // A click at the scaled centre of a day still finds it.
        Click(CellCentre({2026, 7, 15}));
        EXPECT_EQ(Text(m_dlg.GetSelected()), "2026-7-15");
        // The tip's lines are at least as high as the main window's tip lines
        // at this dpi (13 pixels at 96), and not a line more. (Shown by a key:
        // at twice the scale the lines may lie beyond the screen's edge.)
        SendMessageW(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_dlg.m_lines.m_hWnd), TRUE);
        Press(VK_DOWN);
        ASSERT_TRUE(TipShown());
        const int tipLines = static_cast<int>(m_dlg.m_tip.GetLines().size());
        const RECT tip = TipRect();
        EXPECT_GE(tip.bottom - tip.top, tipLines * win32::Scale(13, c.dpi));
        EXPECT_LT(tip.bottom - tip.top, (tipLines + 1) * win32::Scale(13, c.dpi));
    }
}

// The painted window: the selection mark on the selected day, 休 in red in
// a day off's corner, the holiday lines' text, the status line under the page.
TEST_F(YearDlgTest, ThePageIsPaintedAsLaidOut)
{
    m_dlg.Follow({2026, 10, 8}, &m_schedule, &m_own);
    RedrawWindow(Dlg(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client = {};
    GetClientRect(Dlg(), &client);
    CPagePicture picture(client.right, client.bottom);
    HDC hdc = GetDC(Dlg());
    BitBlt(picture.dc(), 0, 0, client.right, client.bottom, hdc, 0, 0, SRCCOPY);
    ReleaseDC(Dlg(), hdc);

    const YearLayout& layout = m_dlg.m_layout;
    auto cell = [&](int month, int day) {
        int index = 0, at = 0;
        EXPECT_TRUE(FindYearCell(m_dlg.GetView(), {2026, month, day}, index, at));
        return layout.months[index].cells[at];
    };
    const PageBox selected = cell(10, 8);
    EXPECT_GT(picture.Count(clrSelection, selected), selected.Width() * selected.Height() / 3);
    EXPECT_EQ(picture.Count(clrSelection, cell(10, 9)), 0);
    // 10月7日 is a day off: its top right corner holds red ink; 10月8日 does not.
    auto corner = [&](const PageBox& box) {
        return PageBox{box.right - layout.nMarkEm - 2, box.top, box.right,
                       box.top + layout.nMarkEm + 2};
    };
    // Red ink, anti-aliased into the white: red well above green and blue.
    auto red = [](COLORREF c) {
        return GetRValue(c) > GetGValue(c) + 80 && GetRValue(c) > GetBValue(c) + 80;
    };
    EXPECT_GT(picture.CountIf(corner(cell(10, 7)), red), 0);
    EXPECT_EQ(picture.CountIf(corner(cell(10, 8)), red), 0);
    for (size_t i = 0; i < layout.lines.size(); ++i)
        EXPECT_GT(picture.CountDark(layout.lines[i]), 0) << i;
    const RECT status = win32::Scale(CYearDlg::kStatusArea, win32::GetWindowDpi(Dlg()));
    EXPECT_GT(picture.CountDark({status.left, status.top, status.right, status.bottom}), 0);
}

namespace {

// Sheets at 300 dpi, as a printer's page would be: portrait and landscape.
struct Sheet {
    const char* name;
    int width, height;
};
const Sheet kSheets[] = {{"A4 portrait", 2480, 3508}, {"A4 landscape", 3508, 2480}};

// What a printer's page with 10 mm margins leaves to draw in, for a picture
// of the whole sheet.
PageBox ContentOf(const Sheet& sheet)
{
    const int margin = MulDiv(300, year_print::kMarginTenthsMm, 254);
    return SheetContentBox({sheet.width, sheet.height, 0, 0, sheet.width, sheet.height}, margin,
                           margin);
}

} // namespace

// The printed year, drawn into a picture of the sheet by the code that the
// printer's page gets: every day's number with its note under it, the
// blank cells blank, every holiday line, and nothing in the margins.
TEST_F(YearDlgTest, TheYearPrintsOnOnePage)
{
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        CPagePicture picture(sheet.width, sheet.height);
        const PageBox content = ContentOf(sheet);
        {
            CDC dc(picture.dc());
            m_dlg.DrawPrintedPage(dc, content, 300);
        }
        const YearView view = BuildYearView(2026, {}, {}, &m_schedule, &m_own);
        const YearLayout layout = LayOutYearPage(content, view, MulDiv(7, 300, 72));
        ASSERT_GT(layout.nNoteEm, 0);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i + 1);
            const YearMonth& month = view.months[i];
            EXPECT_GT(picture.CountDark(layout.months[i].title), 0);
            for (int cell = 0; cell < kGridCells; ++cell) {
                const PageBox& box = layout.months[i].cells[cell];
                const int index = cell - month.nFirstColumn;
                const bool day = index >= 0 && index < static_cast<int>(month.days.size());
                const PageBox upper = {box.left, box.top, box.right, box.bottom - layout.nNoteEm};
                const PageBox lower = {box.left, box.bottom - layout.nNoteEm, box.right,
                                       box.bottom};
                if (!day) {
                    EXPECT_EQ(picture.CountDark(box), 0) << "blank cell " << cell;
                    continue;
                }
                EXPECT_GT(picture.CountDark(upper), 0) << "day " << index + 1;
                // Every day of 2026 has a note: its lunar day at least.
                ASSERT_FALSE(month.days[index].note.empty());
                EXPECT_GT(picture.CountDark(lower), 0) << "note of day " << index + 1;
            }
        }
        ASSERT_EQ(layout.lines.size(), 7u);
        for (const PageBox& line : layout.lines)
            EXPECT_GT(picture.CountDark(line), 0);
        EXPECT_GT(picture.CountDark(layout.title), 0);
        // Nothing drawn in the margins.
        EXPECT_EQ(picture.CountDark({0, 0, sheet.width, content.top}), 0);
        EXPECT_EQ(picture.CountDark({0, content.bottom, sheet.width, sheet.height}), 0);
        EXPECT_EQ(picture.CountDark({0, 0, content.left, sheet.height}), 0);
        EXPECT_EQ(picture.CountDark({content.right, 0, sheet.width, sheet.height}), 0);
    }
}

// 打印… asks for a printer; nothing happens when the user cancels, and a
// device that refuses a document is reported, not taken as printed.
TEST_F(YearDlgTest, PrintAsksForAPrinterAndReportsARefusal)
{
    int asked = 0;
    m_dlg.m_choose = [&]() -> HDC {
        ++asked;
        return nullptr;
    };
    SendMessageW(GetDlgItem(Dlg(), IDC_YEAR_PRINT), BM_CLICK, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_dlg.m_nFailures, 0);
    // A picture is no printer: it takes no document.
    m_dlg.m_choose = [&]() -> HDC {
        ++asked;
        return CreateCompatibleDC(nullptr);
    };
    SendMessageW(GetDlgItem(Dlg(), IDC_YEAR_PRINT), BM_CLICK, 0, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_dlg.m_nFailures, 1);
}

namespace {

// What a holiday's tip must say: its line, then every plan of the leave planner.
std::vector<std::string> ExpectedTip(const CHolidaySchedule& schedule,
                                     const HolidaySummary& holiday, int year)
{
    std::vector<std::string> lines = {HolidayLine(holiday, year).Text()};
    for (const std::string& plan : HolidayExtraLines(schedule, holiday))
        lines.push_back(plan);
    return lines;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Text(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

} // namespace

// The mouse resting on a holiday line of 2026 shows the line and all its
// plans in a tip under the cursor, every line painted, inside the work area,
// the year window still active; moving off the lines or out of the window
// hides it, and so does another window becoming active.
TEST_F(YearDlgTest, HoveringAHolidayLineShowsAllItsPlans)
{
    const std::vector<HolidaySummary> holidays = SummarizeHolidayYear(m_schedule, 2026);
    ASSERT_EQ(holidays.size(), m_dlg.m_layout.lines.size());
    EXPECT_FALSE(TipShown());
    for (size_t i = 0; i < holidays.size(); ++i) {
        const std::vector<std::string> expected = ExpectedTip(m_schedule, holidays[i], 2026);
        SCOPED_TRACE(expected[0]);
        // Every holiday of 2026 has plans; 春节's five are the most.
        ASSERT_GT(expected.size(), 1u);
        const POINT at = LineCentre(static_cast<int>(i));
        Hover(at);
        ASSERT_TRUE(TipShown());
        EXPECT_EQ(m_dlg.m_tip.GetLines(), expected);
        EXPECT_EQ(GetActiveWindow(), Dlg());
        EXPECT_EQ(GetFocus(), m_dlg.m_days.m_hWnd);
        POINT cursor = at;
        ClientToScreen(Dlg(), &cursor);
        const RECT tip = TipRect();
        EXPECT_TRUE(Inside(tip, win32::WorkAreaAt(cursor))) << Text(tip);
        EXPECT_TRUE(tip.top > cursor.y || tip.bottom <= cursor.y) << Text(tip);

        // Each line painted in light ink on the tip's dark ground.
        const HWND hTip = m_dlg.m_tip.GetSafeHwnd();
        RedrawWindow(hTip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const int width = tip.right - tip.left, height = tip.bottom - tip.top;
        CPagePicture picture(width, height);
        HDC hdc = GetDC(hTip);
        BitBlt(picture.dc(), 0, 0, width, height, hdc, 0, 0, SRCCOPY);
        ReleaseDC(hTip, hdc);
        auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) > 450; };
        EXPECT_LT(picture.CountIf({0, 0, width, height}, light), width * height / 3);
        const int band = height / static_cast<int>(expected.size());
        for (int k = 0; k < static_cast<int>(expected.size()); ++k)
            EXPECT_GT(picture.CountIf({0, k * band, width, (k + 1) * band}, light), 0) << k;
    }
    // Off the lines (over a day, over the empty page) it goes, and comes
    // back over a line; the mouse leaving the window takes it too.
    struct Case {
        const char* what;
        std::function<void()> leave;
    } const offs[] = {
        {"over a day",
         [&] {
             Hover(CellCentre({2026, 7, 15}));
         }},
        {"over the page's corner",
         [&] {
             Hover({1, 1});
         }},
        {"out of the window",
         [&] {
             SendMessageW(Dlg(), WM_MOUSELEAVE, 0, 0);
             PumpPending();
         }},
        {"another window active",
         [&] {
             SetActiveWindow(m_main.m_hWnd);
             PumpPending();
         }},
    };
    for (const Case& c : offs) {
        SCOPED_TRACE(c.what);
        SetActiveWindow(Dlg());
        Hover(LineCentre(1));
        ASSERT_TRUE(TipShown());
        c.leave();
        EXPECT_FALSE(TipShown());
    }
    EXPECT_NE(GetActiveWindow(), Dlg()); // the last case really took activation
    // The grey line of a year without a schedule has no tip.
    m_dlg.Follow({1990, 6, 1}, &m_schedule, &m_own);
    ASSERT_EQ(m_dlg.GetView().holidays.size(), 1u);
    Hover(LineCentre(0));
    EXPECT_FALSE(TipShown());
}

// Keys moving the list's cursor show the tip of the line they reach, beside
// it; the tip goes when the focus leaves the list, on Escape (which then
// closes nothing), when the window moves and when it goes inactive. The
// grey line shows none.
TEST_F(YearDlgTest, KeysOnTheListShowTheTipBesideTheLine)
{
    const std::vector<HolidaySummary> holidays = SummarizeHolidayYear(m_schedule, 2026);
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), m_dlg.m_lines.m_hWnd);
    EXPECT_FALSE(TipShown()); // the focus came, the cursor did not move
    struct Move {
        WPARAM key;
        int line;
    } const moves[] = {{VK_DOWN, 1}, {VK_END, 6}, {VK_UP, 5}, {VK_HOME, 0}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.line);
        Press(m.key);
        ASSERT_EQ(m_dlg.m_nLine, m.line);
        ASSERT_TRUE(TipShown());
        EXPECT_EQ(m_dlg.m_tip.GetLines(), ExpectedTip(m_schedule, holidays[m.line], 2026));
        EXPECT_EQ(GetActiveWindow(), Dlg());
        EXPECT_EQ(GetFocus(), m_dlg.m_lines.m_hWnd);
        // Beside the line: under or over it, not on it.
        const RECT line = LineOnScreen(m.line);
        const RECT tip = TipRect();
        EXPECT_TRUE(tip.top >= line.bottom || tip.bottom <= line.top)
            << Text(tip) << " line " << Text(line);
        EXPECT_TRUE(Inside(tip, win32::WorkAreaOf(line))) << Text(tip);
    }

    RECT window = {};
    GetWindowRect(Dlg(), &window);
    struct Case {
        const char* what;
        std::function<void()> leave;
    } const leaves[] = {
        {"Escape", [&] { Press(VK_ESCAPE); }},
        {"Tab to the buttons", [&] { Press(VK_TAB); }},
        {"a click on a day",
         [&] {
             Click(CellCentre({2026, 3, 3}));
         }},
        {"the window moved",
         [&] {
             SetWindowPos(Dlg(), nullptr, window.left + 10, window.top + 10, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
             PumpPending();
         }},
        {"another window active",
         [&] {
             SetActiveWindow(m_main.m_hWnd);
             PumpPending();
         }},
    };
    for (const Case& c : leaves) {
        SCOPED_TRACE(c.what);
        SetActiveWindow(Dlg());
        SendMessageW(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_dlg.m_lines.m_hWnd), TRUE);
        Press(VK_DOWN);
        ASSERT_TRUE(TipShown());
        c.leave();
        EXPECT_FALSE(TipShown());
        EXPECT_TRUE(IsWindow(Dlg()));
    }
    // With no tip, Escape closes the window as before.
    SetActiveWindow(Dlg());
    SendMessageW(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_dlg.m_lines.m_hWnd), TRUE);
    m_dlg.Follow({1990, 6, 1}, &m_schedule, &m_own);
    for (WPARAM key : {VK_DOWN, VK_HOME, VK_END}) {
        Press(key);
        EXPECT_FALSE(TipShown()) << "grey line, key " << key;
    }
    Press(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return Dlg() == nullptr; }));
}

// Near the bottom and right edges of the work area the tip stays inside
// it: over the line when there is no room under it, and for the mouse
// over the cursor rather than under it.
TEST_F(YearDlgTest, TheTipStaysInsideTheWorkArea)
{
    const RECT area = win32::WorkAreaOf(LineOnScreen(6));
    RECT window = {};
    GetWindowRect(Dlg(), &window);
    // The last line just above the work area's bottom, the window's right
    // part beyond its right edge.
    const RECT last = LineOnScreen(6);
    const int dx = area.right - (last.left + 40);
    const int dy = area.bottom - 2 - last.bottom;
    SetWindowPos(Dlg(), nullptr, window.left + dx, window.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    SendMessageW(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_dlg.m_lines.m_hWnd), TRUE);
    Press(VK_END);
    ASSERT_TRUE(TipShown());
    const RECT line = LineOnScreen(6);
    RECT tip = TipRect();
    EXPECT_TRUE(Inside(tip, area)) << Text(tip) << " in " << Text(area);
    EXPECT_LE(tip.bottom, line.top) << Text(tip) << " line " << Text(line);

    POINT at = {m_dlg.m_layout.lines[6].left + 20, LineCentre(6).y};
    Hover(at);
    ASSERT_TRUE(TipShown());
    ClientToScreen(Dlg(), &at);
    tip = TipRect();
    EXPECT_TRUE(Inside(tip, area)) << Text(tip) << " in " << Text(area);
    EXPECT_LE(tip.bottom, at.y) << Text(tip);
}
