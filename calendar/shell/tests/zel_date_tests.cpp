// The clock and time-zone labels attached to the template's statics.
#include "shell_test_dlg.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads at most 127 UTF-16 characters into a zeroed buffer, so longer text comes back cut short.
std::wstring WideTextOf(HWND hWnd)
{
    wchar_t text[128] = {};
    GetWindowTextW(hWnd, text, 128);
    return text;
}

std::string TextOf(HWND hWnd)
{
    return win32::GetText(hWnd);
}

// Hour unpadded, minute and second padded to two digits: 9 h 5 min 7 s gives "9:05:07".
std::string ClockText(const SYSTEMTIME& t)
{
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(t.wHour) + ":" + two(t.wMinute) + ":" + two(t.wSecond);
}

} // namespace

TEST(ZoneLabel, ShowsTheStandardNameFromAttachmentAndOnItsTimer)
{
    CShellTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
    TIME_ZONE_INFORMATION tzi = {};
    ASSERT_NE(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_INVALID);
    // Compared as UTF-16: the label's GBK text must decode to the same name.
    const std::wstring expected = std::wstring(L"当前：") + tzi.StandardName;
    EXPECT_EQ(WideTextOf(dlg.m_zone.m_hWnd), expected);

    struct Case {
        UINT_PTR id;
        bool refreshes;
    } cases[] = {{2, false}, {0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // "x" is set first so that a refresh shows up as changed text.
        dlg.m_zone.SetWindowText("x");
        // Timer ids 2 and 0 must leave the "x" in place; only id 1 rewrites the label.
        SendMessageA(dlg.m_zone.m_hWnd, WM_TIMER, c.id, 0);
        if (c.refreshes)
            EXPECT_EQ(WideTextOf(dlg.m_zone.m_hWnd), expected);
        else
            EXPECT_EQ(TextOf(dlg.m_zone.m_hWnd), "x");
    }
    EXPECT_STREQ(dlg.m_zone.GetRuntimeClass()->m_lpszClassName, "CTimeZone");
}

TEST(ClockLabel, BlankUntilItsFirstTickThenTheLocalTime)
{
    CShellTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
    HWND hClock = dlg.m_clock.m_hWnd;
    EXPECT_EQ(TextOf(hClock), "");

    // The text stays empty, so the clock is blank until a tick with a nonzero id.
    SendMessageA(hClock, WM_TIMER, 0, 0); // id 0 is no tick
    EXPECT_EQ(TextOf(hClock), "");

    // Ids 1 and 7 both write the time. The local time is read before and after the send, so a
    // second boundary crossed during it still matches one of them.
    for (UINT_PTR id : {1, 7}) {
        SCOPED_TRACE(id);
        SYSTEMTIME before = {}, after = {};
        GetLocalTime(&before);
        SendMessageA(hClock, WM_TIMER, id, 0);
        GetLocalTime(&after);
        const std::string text = TextOf(hClock);
        EXPECT_TRUE(text == ClockText(before) || text == ClockText(after)) << text;
    }

    // Its own timer ticks about every second.
    dlg.m_clock.SetWindowText("");
    // The blanked text must come back from the clock's own timer alone, since no message is sent
    // here.
    EXPECT_TRUE(PumpUntil([&] { return !TextOf(hClock).empty(); }, 5000));
    EXPECT_STREQ(dlg.m_clock.GetRuntimeClass()->m_lpszClassName, "CZelDate");
}
