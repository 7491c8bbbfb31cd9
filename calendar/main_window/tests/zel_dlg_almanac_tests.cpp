// The almanac window from the main window's system menu: the item, the one
// window it opens for the selected day, that window following every way the
// user changes the selection, the grid's ends, and its keys in the main
// window's modal loop, as in the program.
#include "almanac.h"
#include "almanac_view.h"
#include "dpi.h"
#include "zel_dlg_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct AlmanacSearch {
    HWND hOwner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectAlmanac(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<AlmanacSearch*>(lParam);
    wchar_t caption[16] = {};
    GetWindowTextW(hWnd, caption, 16);
    if (GetWindow(hWnd, GW_OWNER) == search->hOwner && lstrcmpW(caption, L"黄历") == 0)
        search->found.push_back(hWnd);
    return TRUE;
}

// The thread's top-level windows captioned "黄历" and owned by hOwner.
std::vector<HWND> AlmanacWindows(HWND hOwner)
{
    AlmanacSearch search = {hOwner, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectAlmanac, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Its static texts in the order of its children: the order a screen reader
// reads them in.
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

class ZelDlgAlmanac : public ZelDlgDriven {
protected:
    // The one almanac window, opened as the menu item does.
    HWND Open()
    {
        SendMessageW(Dlg(), WM_SYSCOMMAND, IDM_ALMANAC, 0);
        PumpPending();
        const std::vector<HWND> windows = AlmanacWindows(Dlg());
        EXPECT_EQ(windows.size(), 1u);
        return windows.empty() ? nullptr : windows.front();
    }

    // A press at the centre of a grid cell, at the window's dpi.
    void PressCell(int row, int column)
    {
        const RECT rc = win32::Scale(zel_layout::CellRect(row, column), win32::GetWindowDpi(Dlg()));
        Press((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
};

} // namespace

// The item itself, its place and text: zel_dlg_test.cpp.
TEST_F(ZelDlgAlmanac, TheMenuItemOpensOneWindowOfTheSelectedDay)
{
    m_dlg.Select(2025, 1, 1);
    ASSERT_TRUE(AlmanacWindows(Dlg()).empty());
    const HWND hAlmanac = Open();
    ASSERT_NE(hAlmanac, nullptr);
    EXPECT_TRUE(IsWindowVisible(hAlmanac));
    EXPECT_EQ(GetActiveWindow(), hAlmanac);
    EXPECT_EQ(GetFocus(), GetDlgItem(hAlmanac, IDCANCEL));
    const std::vector<std::string> texts = StaticTexts(hAlmanac);
    EXPECT_EQ(texts, ViewOf({2025, 1, 1}));
    ASSERT_EQ(texts.size(), static_cast<size_t>(kAlmanacViewRows));
    EXPECT_EQ(texts[kAlmanacYiRow], "宜：破屋 坏垣 治病 馀事勿取");
    EXPECT_EQ(texts[kAlmanacJiRow], "忌：移徙 入宅");
    EXPECT_EQ(texts[kAlmanacJianchuRow], "建除：破日");
    EXPECT_EQ(texts[kAlmanacChongshaRow], "冲煞：冲鼠(甲子)煞北");

    // Chosen again, from the main window: the same window, active again.
    SetActiveWindow(Dlg());
    m_dlg.Select(2009, 6, 23);
    EXPECT_EQ(Open(), hAlmanac);
    EXPECT_EQ(GetActiveWindow(), hAlmanac);
    EXPECT_EQ(StaticTexts(hAlmanac), ViewOf({2009, 6, 23}));
}

// Each way of choosing a day in the main window, in turn: the window shows
// the new day at once and stays open.
TEST_F(ZelDlgAlmanac, FollowsEveryChangeOfTheSelection)
{
    m_dlg.Select(2009, 4, 15);
    const HWND hAlmanac = Open();
    ASSERT_NE(hAlmanac, nullptr);
    const HWND hGrid = Item(IDC_MONTH_GRID);
    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    struct Case {
        const char* name;
        std::function<void()> act;
        DayDate selected;
    } const cases[] = {
        // April 2009 starts on a Wednesday: the 22nd is row 3, column 3.
        {"a click on a day", [&] { PressCell(3, 3); }, {2009, 4, 22}},
        {"a key on the grid", [&] { SendMessageW(hGrid, WM_KEYDOWN, VK_RIGHT, 0); }, {2009, 4, 23}},
        {"the next month's button", [&] { Click(IDC_NEXT_MONTH); }, {2009, 5, 23}},
        {"the year list", [&] { Choose(IDC_YEAR, "2025"); }, {2025, 5, 23}},
        {"the month list", [&] { Choose(IDC_MONTH, "1"); }, {2025, 1, 23}},
        {"the previous year's button", [&] { Click(IDC_PREV_YEAR); }, {2024, 1, 23}},
        {"a query",
         [&] {
             Choose(IDC_QUERY_YEAR, "2025");
             Choose(IDC_QUERY_MONTH, "2");
             Choose(IDC_QUERY_DAY, "3");
             Click(IDC_QUERY);
         },
         {2025, 2, 3}},
        {"today", [&] { Click(IDC_TODAY); }, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        ASSERT_EQ(ToString(m_dlg.Selected()), ToString(c.selected));
        EXPECT_EQ(StaticTexts(hAlmanac), ViewOf(c.selected));
        EXPECT_EQ(AlmanacWindows(Dlg()), std::vector<HWND>{hAlmanac});
    }
}

// The grid reaches the days after 2300, which have no almanac: the window
// then has the day's date and no text of the day before. Below, the grid
// stops at 1 January 1645, the almanac's first day.
TEST_F(ZelDlgAlmanac, TheGridsEndsLeaveNoTextBehind)
{
    m_dlg.Select(2300, 12, 31);
    const HWND hAlmanac = Open();
    ASSERT_NE(hAlmanac, nullptr);
    EXPECT_FALSE(win32::GetText(GetDlgItem(hAlmanac, IDC_ALMANAC_JI)).empty());
    struct Case {
        const char* name;
        int row, column;
        bool almanac;
    } const cases[] = {
        // December 2300's grid ends with January 2301.
        {"a day of January 2301", 5, 6, false},
        // January 2301's grid starts with December 2300.
        {"back into December 2300", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressCell(c.row, c.column);
        const DayDate day = m_dlg.Selected();
        ASSERT_EQ(GetDayAlmanac(day.nYear, day.nMonth, day.nDay).yi.empty(), !c.almanac)
            << ToString(day);
        const std::vector<std::string> texts = StaticTexts(hAlmanac);
        EXPECT_EQ(texts, ViewOf(day));
        ASSERT_EQ(texts.size(), static_cast<size_t>(kAlmanacViewRows));
        EXPECT_EQ(texts[kAlmanacDateRow].starts_with(Format("%d年", day.nYear)), true);
        EXPECT_EQ(texts[kAlmanacYiRow] == GetNoAlmanacText(), !c.almanac);
        for (int row = kAlmanacJiRow; row < kAlmanacViewRows; ++row)
            EXPECT_EQ(texts[row].empty(), !c.almanac) << "row " << row;
    }
    // January 1645 starts on a Sunday: its first cell is 1 January 1645.
    Choose(IDC_YEAR, "1645");
    Choose(IDC_MONTH, "1");
    PressCell(0, 0);
    ASSERT_EQ(ToString(m_dlg.Selected()), "1645-1-1");
    ASSERT_FALSE(GetDayAlmanac(1645, 1, 1).yi.empty());
    EXPECT_EQ(StaticTexts(hAlmanac), ViewOf({1645, 1, 1}));
    // The day before, which only a clock set back selects.
    m_dlg.Select(1644, 12, 31);
    ASSERT_TRUE(GetDayAlmanac(1644, 12, 31).yi.empty());
    EXPECT_EQ(StaticTexts(hAlmanac), ViewOf({1644, 12, 31}));
    EXPECT_EQ(win32::GetText(GetDlgItem(hAlmanac, IDC_ALMANAC_YI)), GetNoAlmanacText());
}

namespace {

// Runs inside the main window's modal loop, a step a tick: opens the window
// from the menu, closes it by Escape on the keyboard, then presses Escape
// in the main window, which ends the loop.
struct ModalProbe {
    HWND main = nullptr;
    HWND almanac = nullptr;
    int step = 0;
    int ticks = 0;
    bool activeOnOpen = false;
    std::vector<std::string> texts;
    bool closedByEscape = false;
    bool mainStayed = false;
};
ModalProbe g_modal;

void PressKey(WORD vk)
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
        SendMessageW(p.main, WM_SYSCOMMAND, IDM_ALMANAC, 0);
        p.step = 1;
        return;
    case 1: {
        const std::vector<HWND> windows = AlmanacWindows(p.main);
        if (windows.size() != 1 || GetForegroundWindow() != windows.front())
            return;
        p.almanac = windows.front();
        p.activeOnOpen = GetActiveWindow() == p.almanac;
        p.texts = StaticTexts(p.almanac);
        PressKey(VK_ESCAPE);
        p.step = 2;
        return;
    }
    case 2:
        if (IsWindow(p.almanac))
            return;
        p.closedByEscape = true;
        p.mainStayed = IsWindow(p.main) && IsWindowVisible(p.main);
        SetForegroundWindow(p.main);
        p.step = 3;
        return;
    case 3:
        if (GetForegroundWindow() != p.main)
            return;
        KillTimer(nullptr, id);
        PressKey(VK_ESCAPE);
        p.step = 4;
        return;
    }
}

} // namespace

TEST(ZelDlgAlmanacModal, EscapeClosesTheWindowAndThenTheMainWindowInItsModalLoop)
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    g_modal = {};
    CDrivenZelDlg dlg;
    SetTimer(nullptr, 0, 50, ModalScript);
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(g_modal.step, 4);
    EXPECT_TRUE(g_modal.activeOnOpen);
    EXPECT_EQ(g_modal.texts, ViewOf(dlg.Selected()));
    EXPECT_TRUE(g_modal.closedByEscape);
    EXPECT_TRUE(g_modal.mainStayed);
    EXPECT_EQ(result, IDCANCEL);
}
