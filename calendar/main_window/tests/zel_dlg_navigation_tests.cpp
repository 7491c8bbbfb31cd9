// Navigation and the quick query in the real window: the year and month
// buttons and combos, "今天", presses on the grid, the query lists and queries.
#include "zel_dlg_driver.h"

#include <functional>

namespace {

class NavigationTest : public ZelDlgDriven {
protected:
    struct DateCase {
        const char* name;
        DayDate start;
        std::function<void()> act;
        DayDate expected;
    };

    // The combos show the selected year and month; no year outside the list.
    void ExpectCombosShow(const DayDate& date)
    {
        const bool listed = date.nYear >= 1645 && date.nYear <= 2300;
        EXPECT_EQ(m_dlg.m_cbYear.GetCurSel(), listed ? date.nYear - 1645 : CB_ERR);
        EXPECT_EQ(m_dlg.m_cbMonth.GetCurSel(), date.nMonth - 1);
    }

    void Run(const DateCase& c)
    {
        SCOPED_TRACE(c.name);
        m_dlg.Select(c.start.nYear, c.start.nMonth, c.start.nDay);
        c.act();
        EXPECT_EQ(ToString(m_dlg.Selected()), ToString(c.expected));
        ExpectCombosShow(c.expected);
    }

    std::function<void()> ClickOn(int id)
    {
        return [this, id] { Click(id); };
    }
    std::function<void()> ChooseIn(int id, const char* text)
    {
        return [this, id, text] { Choose(id, text); };
    }
    std::function<void()> PressAt(int x, int y)
    {
        return [this, x, y] { Press(x, y); };
    }
};

TEST_F(NavigationTest, YearAndMonthButtonsStepAndKeepTheDayWithinTheMonth)
{
    const DateCase cases[] = {
        {"年↑ from 29 February of a leap year",
         {2008, 2, 29},
         ClickOn(IDC_PREV_YEAR),
         {2007, 2, 28}},
        {"年↓ from 29 February of a leap year",
         {2008, 2, 29},
         ClickOn(IDC_NEXT_YEAR),
         {2009, 2, 28}},
        {"年↑ keeps month and day", {2009, 8, 31}, ClickOn(IDC_PREV_YEAR), {2008, 8, 31}},
        {"年↑ at 1646", {1646, 1, 1}, ClickOn(IDC_PREV_YEAR), {1645, 1, 1}},
        {"年↑ at 1645", {1645, 5, 10}, ClickOn(IDC_PREV_YEAR), {1645, 5, 10}},
        {"年↓ at 2049", {2049, 5, 10}, ClickOn(IDC_NEXT_YEAR), {2050, 5, 10}},
        {"年↓ at 2299", {2299, 12, 31}, ClickOn(IDC_NEXT_YEAR), {2300, 12, 31}},
        {"年↓ at 2300", {2300, 5, 10}, ClickOn(IDC_NEXT_YEAR), {2300, 5, 10}},
        {"月↑ from 31 March, common year", {2009, 3, 31}, ClickOn(IDC_PREV_MONTH), {2009, 2, 28}},
        {"月↑ from 31 March, leap year", {2008, 3, 31}, ClickOn(IDC_PREV_MONTH), {2008, 2, 29}},
        {"月↑ in January", {2009, 1, 15}, ClickOn(IDC_PREV_MONTH), {2009, 1, 15}},
        {"月↓ from 31 August", {2009, 8, 31}, ClickOn(IDC_NEXT_MONTH), {2009, 9, 30}},
        {"月↓ in December", {2009, 12, 31}, ClickOn(IDC_NEXT_MONTH), {2009, 12, 31}},
    };
    for (const DateCase& c : cases)
        Run(c);
}

TEST_F(NavigationTest, YearAndMonthCombosKeepTheDayWithinTheMonth)
{
    const DateCase cases[] = {
        {"year 2007 from 29 February 2008",
         {2008, 2, 29},
         ChooseIn(IDC_YEAR, "2007"),
         {2007, 2, 28}},
        {"year 2010 from 12 May 2009", {2009, 5, 12}, ChooseIn(IDC_YEAR, "2010"), {2010, 5, 12}},
        {"month 2 from 31 March 2009", {2009, 3, 31}, ChooseIn(IDC_MONTH, "2"), {2009, 2, 28}},
        {"month 6 from 31 May 2009", {2009, 5, 31}, ChooseIn(IDC_MONTH, "6"), {2009, 6, 30}},
        {"month 12 from 15 January 2009", {2009, 1, 15}, ChooseIn(IDC_MONTH, "12"), {2009, 12, 15}},
    };
    for (const DateCase& c : cases)
        Run(c);
}

TEST_F(NavigationTest, TodaySelectsTheLocalDateAndLeavesTheQueryAlone)
{
    Choose(IDC_QUERY_YEAR, "1999");
    Choose(IDC_QUERY_MONTH, "2");
    const int queryYear = m_dlg.m_cbQueryYear.GetCurSel();
    const int queryMonth = m_dlg.m_cbQueryMonth.GetCurSel();
    const int queryDay = m_dlg.m_cbQueryDay.GetCurSel();

    m_dlg.Select(1960, 3, 3);
    SYSTEMTIME before = {}, after = {};
    GetLocalTime(&before);
    Click(IDC_TODAY);
    GetLocalTime(&after);
    const DayDate selected = m_dlg.Selected();
    // Around midnight the day may turn between the two readings.
    const bool atBefore = selected == DayDate{before.wYear, before.wMonth, before.wDay};
    const bool atAfter = selected == DayDate{after.wYear, after.wMonth, after.wDay};
    EXPECT_TRUE(atBefore || atAfter) << ToString(selected);
    ExpectCombosShow(selected);

    EXPECT_EQ(m_dlg.m_cbQueryYear.GetCurSel(), queryYear);
    EXPECT_EQ(m_dlg.m_cbQueryMonth.GetCurSel(), queryMonth);
    EXPECT_EQ(m_dlg.m_cbQueryDay.GetCurSel(), queryDay);
}

TEST_F(NavigationTest, PressOnTheGridSelectsTheDayOfItsCell)
{
    // April 2009 starts on a Wednesday: the grid runs from Sunday 29 March
    // to Saturday 9 May.
    const DateCase cases[] = {
        {"(5, 52): first cell", {2009, 4, 12}, PressAt(5, 52), {2009, 3, 29}},
        {"(74, 101): last pixels of the first cell",
         {2009, 4, 12},
         PressAt(74, 101),
         {2009, 3, 29}},
        {"(75, 101): next column", {2009, 4, 12}, PressAt(75, 101), {2009, 3, 30}},
        {"(74, 102): next row", {2009, 4, 12}, PressAt(74, 102), {2009, 4, 5}},
        {"(492, 52): last column of the first row", {2009, 4, 12}, PressAt(492, 52), {2009, 4, 4}},
        {"(300, 200)", {2009, 4, 12}, PressAt(300, 200), {2009, 4, 16}},
        {"(5, 351): last row", {2009, 4, 12}, PressAt(5, 351), {2009, 5, 3}},
        {"(492, 351): last cell", {2009, 4, 12}, PressAt(492, 351), {2009, 5, 9}},
        // The three pixel rows under the grid belong to the last row.
        {"(5, 353): under the last row", {2009, 4, 12}, PressAt(5, 353), {2009, 5, 3}},
        {"(492, 354): under the last cell", {2009, 4, 12}, PressAt(492, 354), {2009, 5, 9}},
        // Outside the grid a press drags the window and selects nothing.
        {"(494, 100): right of the grid", {2009, 4, 12}, PressAt(494, 100), {2009, 4, 12}},
        {"(300, 51): weekday row", {2009, 4, 12}, PressAt(300, 51), {2009, 4, 12}},
        {"(300, 355): button strip", {2009, 4, 12}, PressAt(300, 355), {2009, 4, 12}},
        {"(4, 200): frame", {2009, 4, 12}, PressAt(4, 200), {2009, 4, 12}},
        // A grey day of December moves the view into the next year.
        {"grey 2 January 2010", {2009, 12, 1}, PressAt(425, 260), {2010, 1, 2}},
    };
    for (const DateCase& c : cases)
        Run(c);
}

TEST_F(NavigationTest, OutsideTheListedYearsTheWindowStaysUsable)
{
    // January 1645 starts on a Sunday: its first cell is its own first day,
    // so no grey day leads below the listed years.
    m_dlg.Select(1645, 1, 15);
    Press(5, 52);
    EXPECT_EQ(ToString(m_dlg.Selected()), "1645-1-1");
    ExpectCombosShow({1645, 1, 1});
    // Only a clock set before 1645 leads there, through "今天"; from there the
    // grid goes back without limit. December 1644 starts on a Thursday.
    m_dlg.Select(1644, 12, 31);
    ExpectCombosShow({1644, 12, 31});
    Press(5, 52);
    EXPECT_EQ(ToString(m_dlg.Selected()), "1644-11-27");
    EXPECT_EQ(m_dlg.m_cbYear.GetCurSel(), CB_ERR);
    // The month outside the lunar table paints (its lunar notes are empty).
    RedrawWindow(Dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(IsWindow(Dlg()));

    // The year combo losing the focus shows "1645" and leaves the selected
    // date alone.
    const auto leaveYearCombo = [&] {
        SendMessageA(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_YEAR)), TRUE);
        SendMessageA(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_TODAY)), TRUE);
        PumpPending();
    };
    leaveYearCombo();
    EXPECT_EQ(m_dlg.m_cbYear.GetWindowText(), "1645");
    EXPECT_EQ(m_dlg.m_cbYear.GetCurSel(), 0);
    EXPECT_EQ(ToString(m_dlg.Selected()), "1644-11-27");
    // Past the last listed year too: the empty text reads as 0.
    m_dlg.Select(2301, 3, 4);
    ASSERT_EQ(m_dlg.m_cbYear.GetCurSel(), CB_ERR);
    leaveYearCombo();
    EXPECT_EQ(m_dlg.m_cbYear.GetWindowText(), "1645");
    EXPECT_EQ(ToString(m_dlg.Selected()), "2301-3-4");
    m_dlg.Select(1644, 11, 27);

    // "月↓" stays within 1644; "年↑" cannot go lower; "年↓" comes back in one step.
    Click(IDC_NEXT_MONTH);
    EXPECT_EQ(ToString(m_dlg.Selected()), "1644-12-27");
    Click(IDC_PREV_YEAR);
    EXPECT_EQ(ToString(m_dlg.Selected()), "1644-12-27");
    Click(IDC_NEXT_YEAR);
    EXPECT_EQ(ToString(m_dlg.Selected()), "1645-12-27");
    ExpectCombosShow({1645, 12, 27});

    // At the last listed year "年↓" does nothing and the rest still works.
    m_dlg.Select(2300, 12, 31);
    Click(IDC_NEXT_YEAR);
    EXPECT_EQ(ToString(m_dlg.Selected()), "2300-12-31");
    ExpectCombosShow({2300, 12, 31});
    Click(IDC_PREV_MONTH);
    EXPECT_EQ(ToString(m_dlg.Selected()), "2300-11-30");
    ExpectCombosShow({2300, 11, 30});

    // Above the list (a grey day of January 2301): "年↓" cannot go higher,
    // "年↑" comes back.
    m_dlg.Select(2300, 12, 31);
    Press(300, 310); // row 5, column 4: Thursday 3 January 2301
    EXPECT_EQ(ToString(m_dlg.Selected()), "2301-1-3");
    ExpectCombosShow({2301, 1, 3});
    RedrawWindow(Dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Click(IDC_NEXT_YEAR);
    EXPECT_EQ(ToString(m_dlg.Selected()), "2301-1-3");
    Click(IDC_PREV_YEAR);
    EXPECT_EQ(ToString(m_dlg.Selected()), "2300-1-3");
    ExpectCombosShow({2300, 1, 3});
}

// The query lists after each step of a user's session.
TEST_F(NavigationTest, QueryListsFollowYearKindAndMonth)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        int leapMonth;     // the month list is "1".."12" with "%d(闰)" after this one; 0: none
        const char* month; // the month list's selected text
        int days;          // the day list is "1".."days"
        const char* day;   // its selected text
    };
    const Step steps[] = {
        {"Gregorian 31 January 2009",
         [&] {
             Choose(IDC_QUERY_YEAR, "2009");
             Choose(IDC_QUERY_MONTH, "1");
             Choose(IDC_QUERY_DAY, "31");
         },
         0, "1", 31, "31"},
        {"February 2009: the 31st goes", [&] { Choose(IDC_QUERY_MONTH, "2"); }, 0, "2", 28, "1"},
        {"29 February 2008",
         [&] {
             Choose(IDC_QUERY_YEAR, "2008");
             Choose(IDC_QUERY_DAY, "29");
         },
         0, "2", 29, "29"},
        {"back to 2009: the 29th goes", [&] { Choose(IDC_QUERY_YEAR, "2009"); }, 0, "2", 28, "1"},
        {"lunar 2009", [&] { Click(IDC_LUNAR); }, 5, "2", LunarMonthDays(2009, 2), "1"},
        {"lunar 2009 month 5",
         [&] {
             Choose(IDC_QUERY_MONTH, "5");
             Choose(IDC_QUERY_DAY, "30");
         },
         5, "5", 30, "30"},
        {"lunar 2009 month 5(闰) has 29 days", [&] { Choose(IDC_QUERY_MONTH, "5(闰)"); }, 5,
         "5(闰)", 29, "1"},
        {"lunar 2010 has no leap month",
         [&] {
             Choose(IDC_QUERY_DAY, "29");
             Choose(IDC_QUERY_YEAR, "2010");
         },
         0, "1", LunarMonthDays(2010, 1), "29"},
        {"lunar 2012 (leap 4) keeps month 6",
         [&] {
             Choose(IDC_QUERY_MONTH, "6");
             Choose(IDC_QUERY_YEAR, "2012");
         },
         4, "6", LunarMonthDays(2012, 6), "29"},
        {"Gregorian 2012 drops the leap item", [&] { Click(IDC_SOLAR); }, 0, "6", 30, "29"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        std::vector<std::string> months;
        for (int month = 1; month <= 12; ++month) {
            months.push_back(std::to_string(month));
            if (month == s.leapMonth)
                months.push_back(Format("%d(闰)", month));
        }
        EXPECT_EQ(Items(m_dlg.m_cbQueryMonth), months);
        EXPECT_EQ(m_dlg.m_cbQueryMonth.GetWindowText(), s.month);
        std::vector<std::string> days;
        for (int day = 1; day <= s.days; ++day)
            days.push_back(std::to_string(day));
        EXPECT_EQ(Items(m_dlg.m_cbQueryDay), days);
        EXPECT_EQ(m_dlg.m_cbQueryDay.GetWindowText(), s.day);
    }
}

TEST_F(NavigationTest, QueriesSelectTheirDate)
{
    struct Case {
        bool lunar;
        const char* year;
        const char* month;
        const char* day;
        DayDate expected;
    };
    const Case cases[] = {
        {false, "2009", "2", "28", {2009, 2, 28}},
        {false, "2008", "2", "29", {2008, 2, 29}},
        // A year of the Qing is listed with its reign year.
        {false, "1645 顺治二年", "1", "1", {1645, 1, 1}},
        {true, "2009", "5", "1", {2009, 5, 24}},
        {true, "2009", "5(闰)", "1", {2009, 6, 23}},
        {true, "2009", "5(闰)", "29", {2009, 7, 21}},
        {true, "1645 顺治二年", "1", "1", {1645, 1, 28}},
        {true, "1884 光绪十年", "8", "3", {1884, 9, 21}},
        // The twelfth month of lunar 2049 runs into January 2050.
        {true, "2049", "12", "1", {2049, 12, 25}},
        {true, "2049", "12", "20", {2050, 1, 13}},
        {true, "2049", "12", "29", {2050, 1, 22}},
        // A leap month of the 2090s, and the last day of the lunar table,
        // after the years listed.
        {true, "2090", "8(闰)", "1", {2090, 9, 24}},
        {true, "2090", "8(闰)", "29", {2090, 10, 22}},
        {true, "2090", "9", "1", {2090, 10, 23}},
        {true, "2300", "12", "30", {2301, 2, 9}},
        {false, "2300", "12", "31", {2300, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lunar ? "lunar " : "Gregorian ") + c.year + " " + c.month + " " +
                     c.day);
        m_dlg.Select(1990, 6, 6);
        Click(c.lunar ? IDC_LUNAR : IDC_SOLAR);
        Choose(IDC_QUERY_YEAR, c.year);
        Choose(IDC_QUERY_MONTH, c.month);
        Choose(IDC_QUERY_DAY, c.day);
        Click(IDC_QUERY);
        EXPECT_EQ(ToString(m_dlg.Selected()), ToString(c.expected));
        ExpectCombosShow(c.expected);
    }
}

} // namespace
