// The almanac window under Wine, owned by a main window made from the main
// template: the static texts it shows for a day, that every text of the
// table fits its row, where it opens, the keys and buttons that close it
// (also through a message loop that only knows the main window, as the
// main window's modal loop does), and its layout at any dpi.
#include "almanac_dlg.h"

#include "almanac.h"
#include "almanac_view.h"
#include "dpi.h"
#include "screen.h"
#include "shell_test_dlg.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class CTestAlmanacDlg : public CAlmanacDlg {
public:
    using CAlmanacDlg::m_font;
};

// The texts of the window's static controls, in the order of its children,
// which is the order a screen reader reads them in.
std::vector<std::string> StaticTexts(HWND hDlg)
{
    std::vector<std::string> texts;
    for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(hCtl, cls, 16);
        if (lstrcmpiW(cls, L"Static") == 0)
            texts.push_back(win32::GetText(hCtl));
    }
    return texts;
}

std::vector<std::string> ViewOf(const DayDate& date)
{
    const AlmanacView view = BuildAlmanacView(date.nYear, date.nMonth, date.nDay);
    return {view.begin(), view.end()};
}

// A text's size as the static control hCtl draws it: its font, its width,
// broken between words.
SIZE DrawnSize(HWND hCtl, const std::string& text)
{
    RECT client = {};
    GetClientRect(hCtl, &client);
    const std::wstring wide = win32::Widen(text);
    HDC hdc = GetDC(hCtl);
    HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(SendMessageW(hCtl, WM_GETFONT, 0, 0)));
    RECT calc = {0, 0, client.right, 0};
    DrawTextW(hdc, wide.c_str(), static_cast<int>(wide.size()), &calc,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    SelectObject(hdc, old);
    ReleaseDC(hCtl, hdc);
    return {calc.right, calc.bottom};
}

// A key pressed and released as the keyboard sends it, to the foreground
// window's focus.
void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

class AlmanacDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_main.Create(IDD_ZEL_DIALOG));
        SetWindowPos(m_main.m_hWnd, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ASSERT_TRUE(m_dlg.Open(&m_main, {2025, 1, 1}));
        ASSERT_NE(m_dlg.m_hWnd, nullptr);
        PumpPending();
    }

    HWND Dlg() const { return m_dlg.m_hWnd; }
    HWND Item(int id) const { return GetDlgItem(m_dlg.m_hWnd, id); }

    CShellTestDlg m_main;
    CTestAlmanacDlg m_dlg;
};

} // namespace

TEST_F(AlmanacDlgTest, ShowsTheDaysTextsInReadingOrder)
{
    wchar_t caption[16] = {};
    GetWindowTextW(Dlg(), caption, 16);
    EXPECT_STREQ(caption, L"黄历");
    EXPECT_EQ(GetWindow(Dlg(), GW_OWNER), m_main.m_hWnd);
    EXPECT_FALSE(GetWindowLongW(Dlg(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // A published almanac page, word for word.
    const std::vector<std::string> texts = StaticTexts(Dlg());
    ASSERT_EQ(texts.size(), static_cast<size_t>(kAlmanacViewRows));
    EXPECT_EQ(texts[kAlmanacDateRow], "2025年1月1日 星期三");
    EXPECT_EQ(texts[kAlmanacYiRow], "宜：破屋 坏垣 治病 馀事勿取");
    EXPECT_EQ(texts[kAlmanacJiRow], "忌：移徙 入宅");
    EXPECT_EQ(texts[kAlmanacJianchuRow], "建除：破日");
    EXPECT_EQ(texts[kAlmanacChongshaRow], "冲煞：冲鼠(甲子)煞北");

    // Each day in turn, from one with an almanac to one without and back: no
    // text of the day before stays.
    const DayDate days[] = {
        {2009, 6, 23},  // a leap month's first day
        {1644, 12, 31}, // before the listed years: no almanac
        {1645, 1, 1},   {2300, 12, 31}, {2301, 1, 1}, {2025, 2, 3}, // 立春
        {2024, 2, 29},
    };
    for (const DayDate& day : days) {
        SCOPED_TRACE(testing::Message() << day.nYear << "-" << day.nMonth << "-" << day.nDay);
        m_dlg.ShowDate(day);
        EXPECT_EQ(StaticTexts(Dlg()), ViewOf(day));
        EXPECT_EQ(m_dlg.GetDate(), day);
        const bool listed = !GetDayAlmanac(day.nYear, day.nMonth, day.nDay).yi.empty();
        EXPECT_EQ(win32::GetText(Item(IDC_ALMANAC_JI)).empty(), !listed);
    }

    // Top to bottom in that order, each row below the one before.
    int lastTop = -1;
    for (int id = IDC_ALMANAC_DATE; id <= IDC_ALMANAC_PENGZU; ++id) {
        RECT rc = {};
        GetWindowRect(Item(id), &rc);
        EXPECT_GT(rc.top, lastTop) << "control " << id;
        lastTop = rc.top;
    }
}

// Every 宜 and 忌 of the days of the listed years, and every 建除, 冲煞 and
// 彭祖 line, fits its row in full, at the display's dpi and after a move to
// the other of 96 and 144; so do the date, lunar and stem-branch rows of
// days with the widest numbers, and the 宜 row of a day without an almanac.
TEST_F(AlmanacDlgTest, EveryTextFitsItsRow)
{
    std::set<std::string> rows[kAlmanacViewRows];
    for (DayDate d = {kFirstLunarYear, 1, 1}; d.nYear <= kLastLunarYear; d = NextDay(d)) {
        const DayAlmanac almanac = GetDayAlmanac(d.nYear, d.nMonth, d.nDay);
        rows[kAlmanacYiRow].insert(kAlmanacYiLabel + almanac.yi);
        rows[kAlmanacJiRow].insert(kAlmanacJiLabel + almanac.ji);
        rows[kAlmanacJianchuRow].insert(kAlmanacJianchuLabel + almanac.jianchu + "日");
        rows[kAlmanacChongshaRow].insert(kAlmanacChongshaLabel + almanac.chongsha);
        rows[kAlmanacPengzuRow].insert(kAlmanacPengzuLabel + almanac.pengzu);
    }
    EXPECT_GE(rows[kAlmanacYiRow].size(), 600u);
    for (const DayDate& day : {DayDate{2300, 12, 28}, DayDate{2088, 11, 28}, DayDate{2033, 12, 22},
                               DayDate{1644, 12, 31}}) {
        const AlmanacView view = BuildAlmanacView(day.nYear, day.nMonth, day.nDay);
        for (int row : {kAlmanacDateRow, kAlmanacLunarRow, kAlmanacGanZhiRow, kAlmanacYiRow})
            rows[row].insert(view[row]);
    }
    const UINT dpi = win32::GetWindowDpi(Dlg());
    for (const UINT at : {dpi, dpi == 96 ? 144u : 96u}) {
        SCOPED_TRACE(testing::Message() << "dpi " << at);
        if (at != dpi) {
            RECT rc = {};
            GetWindowRect(Dlg(), &rc);
            SendMessageW(Dlg(), WM_DPICHANGED, MAKEWPARAM(at, at), reinterpret_cast<LPARAM>(&rc));
        }
        for (int row = 0; row < kAlmanacViewRows; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            const HWND hCtl = Item(IDC_ALMANAC_DATE + row);
            RECT client = {};
            GetClientRect(hCtl, &client);
            int tallest = 0;
            for (const std::string& text : rows[row]) {
                const SIZE size = DrawnSize(hCtl, text);
                tallest = std::max<int>(tallest, size.cy);
                EXPECT_LE(size.cx, client.right) << win32::Widen(text).size() << " characters";
                EXPECT_LE(size.cy, client.bottom) << win32::Widen(text).size() << " characters";
            }
            EXPECT_GT(tallest, 0);
        }
    }
}

TEST_F(AlmanacDlgTest, OpensBesideItsOwnerOnceAndActive)
{
    RECT owner = {}, dlg = {};
    GetWindowRect(m_main.m_hWnd, &owner);
    GetWindowRect(Dlg(), &dlg);
    const RECT work = win32::WorkAreaOf(owner);
    EXPECT_EQ(dlg.top, owner.top);
    EXPECT_EQ(dlg.left, std::min(owner.right, work.right - (dlg.right - dlg.left)));
    EXPECT_TRUE(IsWindowVisible(Dlg()));
    EXPECT_EQ(GetActiveWindow(), Dlg());
    EXPECT_EQ(GetFocus(), Item(IDCANCEL));

    // Open again, for another day: the same window, moved by the user, stays
    // where it is and shows the new day.
    const HWND first = Dlg();
    SetWindowPos(first, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetActiveWindow(m_main.m_hWnd);
    ASSERT_TRUE(m_dlg.Open(&m_main, {2009, 4, 12}));
    EXPECT_EQ(Dlg(), first);
    GetWindowRect(Dlg(), &dlg);
    EXPECT_EQ(dlg.left, 100);
    EXPECT_EQ(dlg.top, 120);
    EXPECT_EQ(GetActiveWindow(), Dlg());
    EXPECT_EQ(StaticTexts(Dlg()), ViewOf({2009, 4, 12}));
}

// Keys pressed on the keyboard reach the window through the loop of its
// owner's dialog handling only, as in the program, where the main window's
// modal loop runs; the owner stays.
TEST_F(AlmanacDlgTest, EscapeEnterCloseBoxAndButtonCloseIt)
{
    enum class How { Escape, Enter, CloseMessage, CloseCommand, Button };
    struct Case {
        const char* name;
        How how;
    } const cases[] = {
        {"Escape", How::Escape},          {"Enter", How::Enter}, {"WM_CLOSE", How::CloseMessage},
        {"close box", How::CloseCommand}, {"关闭", How::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_dlg.Open(&m_main, {2025, 1, 1}));
        const HWND hDlg = Dlg();
        ASSERT_TRUE(SetForegroundWindow(hDlg));
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Item(IDCANCEL); }, 5000, m_main.m_hWnd));
        switch (c.how) {
        case How::Escape: PressKey(VK_ESCAPE); break;
        case How::Enter: PressKey(VK_RETURN); break;
        case How::CloseMessage: PostMessageW(hDlg, WM_CLOSE, 0, 0); break;
        case How::CloseCommand: PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case How::Button: PostMessageW(Item(IDCANCEL), BM_CLICK, 0, 0); break;
        }
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hDlg); }, 5000, m_main.m_hWnd));
        EXPECT_EQ(m_dlg.m_hWnd, nullptr);
        EXPECT_TRUE(IsWindow(m_main.m_hWnd));
        // Gone, it follows nothing; shown again, it holds the new day.
        m_dlg.ShowDate({2009, 4, 12});
        EXPECT_EQ(m_dlg.m_hWnd, nullptr);
    }
    ASSERT_TRUE(m_dlg.Open(&m_main, {2009, 4, 13}));
    EXPECT_EQ(StaticTexts(Dlg()), ViewOf({2009, 4, 13}));
}

// The layout in pixels of the template at 7/4 pixels a unit, times the dpi,
// also after a move to a monitor of twice the scale; the font follows.
TEST_F(AlmanacDlgTest, LayoutFollowsTheDpi)
{
    struct Case {
        const char* what;
        UINT dpi;
        bool moved; // WM_DPICHANGED, as Windows sends it on a move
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
        EXPECT_EQ(client.right, win32::Scale(CAlmanacDlg::kClientWidth, c.dpi));
        EXPECT_EQ(client.bottom, win32::Scale(CAlmanacDlg::kClientHeight, c.dpi));
        RECT yi = {};
        GetWindowRect(Item(IDC_ALMANAC_YI), &yi);
        MapWindowPoints(nullptr, Dlg(), reinterpret_cast<POINT*>(&yi), 2);
        EXPECT_EQ(yi.left, win32::Scale(MulDiv(7, 7, 4), c.dpi));
        EXPECT_EQ(yi.right - yi.left, win32::Scale(MulDiv(186, 7, 4), c.dpi));
        // Every control holds the window's font, 9 points at the dpi.
        for (HWND hCtl = GetWindow(Dlg(), GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hCtl, WM_GETFONT, 0, 0)),
                      static_cast<HFONT>(m_dlg.m_font));
        LOGFONTW lf = {};
        ASSERT_TRUE(GetObjectW(static_cast<HFONT>(m_dlg.m_font), sizeof lf, &lf));
        EXPECT_EQ(std::abs(lf.lfHeight), MulDiv(9, c.dpi, 72));
    }
}
