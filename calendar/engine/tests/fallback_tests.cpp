// Every operation takes any integer: outside its range it gives a plain
// fallback and reads nothing outside a table (run under ASan and UBSan).
#include "calendar_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The listed years sit on both sides of each boundary the sweep checks: the int extremes,
// 1601/1602 and 30827/30828 for GetTermTime, 1644/1645 for eras and the lunar table, and 2300/2301
// for the table's end. Every 53rd year from −10000 to 10000 is added so the sweep also meets
// ordinary years of every kind.
std::vector<int> SweepYears()
{
    std::vector<int> years = {INT_MIN, INT_MIN + 1, -1,    0,     1,     1599,        1600,
                              1601,    1602,        1644,  1645,  1646,  1874,        1875,
                              1899,    1900,        1901,  2049,  2050,  2051,        2052,
                              2099,    2100,        2101,  2102,  2299,  2300,        2301,
                              2302,    30826,       30827, 30828, 30829, INT_MAX - 1, INT_MAX};
    for (int year = -10000; year <= 10000; year += 53)
        years.push_back(year);
    return years;
}

} // namespace

// Months −1..13 and days −1..32 add impossible dates on both sides of every month and day bound to
// each year.
TEST(Fallbacks, SweepThroughEveryOperation)
{
    int failures = 0;
    // Only the first 20 failures are reported, so a systematic break does not flood the output;
    // the final EXPECT still counts them all.
    auto fail = [&](int y, int m, int d, const char* what) {
        if (++failures <= 20)
            ADD_FAILURE() << what << " at " << y << "-" << m << "-" << d;
    };
    for (int y : SweepYears()) {
        // Checks that compare against DaysBetween from fixed dates run only for years within
        // ±10000.
        bool smallYear = y >= -10000 && y <= 10000;
        for (int m = -1; m <= 13; ++m) {
            for (int d = -1; d <= 32; ++d) {
                // The test's own definition of a real Gregorian date; IsValidDate must agree with
                // it.
                bool exists = m >= 1 && m <= 12 && d >= 1 && d <= SolarMonthDays(y, m);
                if (IsValidDate(y, m, d) != exists)
                    fail(y, m, d, "IsValidDate");

                int weekday = DayOfWeek(y, m, d);
                if (weekday < 0 || weekday > 6)
                    fail(y, m, d, "DayOfWeek");

                // The fields are preset to non-zero values (bLeap true, cyclic indexes −1), so the
                // outside-the-domain branch can see whether SolarToLunar really zeroes them.
                LunarDate lunar;
                lunar.nYear = y;
                lunar.nMonth = m;
                lunar.nDay = d;
                lunar.bLeap = true;
                lunar.nYearCyl = lunar.nMonthCyl = -1;
                SolarToLunar(lunar);
                // The domain runs from kDomainFirst to kDomainLast, both ends included.
                bool inDomain = exists && smallYear &&
                                DaysBetween(y, m, d, kDomainFirst.year, kDomainFirst.month,
                                            kDomainFirst.day) >= 0 &&
                                DaysBetween(y, m, d, kDomainLast.year, kDomainLast.month,
                                            kDomainLast.day) <= 0;
                if (inDomain) {
                    if (lunar.nYear < 1645 || lunar.nYear > 2300 || lunar.nMonth < 1 ||
                        lunar.nMonth > 12 || lunar.nDay < 1 || lunar.nDay > 30)
                        fail(y, m, d, "lunar date in the domain");
                } else if (lunar.nYear != 0 || lunar.nMonth != 0 || lunar.nDay != 0 ||
                           lunar.bLeap || lunar.nYearCyl != 0 || lunar.nMonthCyl != 0) {
                    fail(y, m, d, "lunar date outside the domain");
                }
                // nDayCyl must be filled for every small year, impossible dates included: the day
                // count from 1900-01-31 plus 40, so 1900-01-31 itself gives 40.
                if (smallYear && lunar.nDayCyl != DaysBetween(y, m, d, 1900, 1, 31) + 40)
                    fail(y, m, d, "day index");

                // days starts at −1, so an empty result that leaves it unwritten is caught.
                int days = -1;
                std::string last = GetNearTerm(y, m, d, 1, days);
                if ((last.empty() && days != 0) || (!last.empty() && !exists))
                    fail(y, m, d, "GetNearTerm 1");
                std::string next = GetNearTerm(y, m, d, 2, days);
                if ((next.empty() && days != 0) || (!next.empty() && !exists))
                    fail(y, m, d, "GetNearTerm 2");

                // GetGanZhi takes a LunarDate carrying Gregorian fields; for a real date, the
                // day's cycle name is 4 bytes, and the weekday and constellation names are 6 bytes
                // each.
                std::string texts[] = {GetTermName(y, m, d), GetWeekdayName(y, m, d),
                                       GetConstellation(y, m, d), GetWeekFestival(y, m, d)};
                LunarDate gregorian;
                gregorian.nYear = y;
                gregorian.nMonth = m;
                gregorian.nDay = d;
                std::string cycle[] = {GetGanZhi(gregorian, 1), GetGanZhi(gregorian, 2),
                                       GetGanZhi(gregorian, 3)};
                if (!exists) {
                    for (const std::string& text : texts)
                        if (!text.empty())
                            fail(y, m, d, "text of a date that does not exist");
                    for (const std::string& text : cycle)
                        if (!text.empty())
                            fail(y, m, d, "cycle name of a date that does not exist");
                } else if (cycle[2].size() != 4 || GetWeekdayName(y, m, d).size() != 6 ||
                           GetConstellation(y, m, d).size() != 6) {
                    fail(y, m, d, "names of a real date");
                }
                // A which value outside 1..3 gives an empty string.
                if (!GetGanZhi(gregorian, 0).empty() || !GetGanZhi(gregorian, 4).empty())
                    fail(y, m, d, "GetGanZhi which");

                if (!exists && !GetSolarFestival(y, m, d).empty())
                    fail(y, m, d, "GetSolarFestival");
                // The same numbers taken as a lunar date.
                if ((m < 1 || m > 12 || d < 1 || d > 30) &&
                    (!GetLunarFestival(y, m, d, false).empty() ||
                     !GetLunarFestival(y, m, d, true).empty()))
                    fail(y, m, d, "GetLunarFestival");
            }
        }

        // Term numbers outside 0..23 give an all-zero date.
        SYSTEMTIME none = GetTermTime(y, -1);
        SYSTEMTIME after = GetTermTime(y, 24);
        if (none.wYear != 0 || none.wMonth != 0 || none.wDay != 0 || after.wYear != 0 ||
            after.wDay != 0)
            fail(y, 0, 0, "GetTermTime of a term number outside 0..23");
        for (int term = 0; term < 24; ++term) {
            SYSTEMTIME st = GetTermTime(y, term);
            // A term is either formed (month up to 12, day 1..31) or left with zero year and day;
            // every year from 1602 to 30827 must have all 24 terms formed.
            bool formed = st.wMonth != 0;
            if (formed ? (st.wMonth > 12 || st.wDay < 1 || st.wDay > 31)
                       : (st.wYear != 0 || st.wDay != 0))
                fail(y, term, 0, "GetTermTime");
            if (y >= 1602 && y <= 30827 && !formed)
                fail(y, term, 0, "GetTermTime in FILETIME's range");
        }
        // FILETIME ends on 30828-09-14: the year's terms up to then have a
        // moment (21, 秋分, on 09-12), the later ones none.
        if (y == 30828) {
            SYSTEMTIME last = GetTermTime(y, 21);
            if (last.wYear != 30828 || last.wMonth != 9 || GetTermTime(y, 22).wYear != 0)
                fail(y, 21, 0, "GetTermTime at the end of FILETIME");
        }

        // These names accept any year index, and their sizes (2 and 4 bytes) show one and two
        // characters.
        if (GetAnimal(y).size() != 2 || GanZhiName(y).size() != 4)
            fail(y, 0, 0, "cycle names of any index");
        if ((y < 1644) != GetEraName(y).empty())
            fail(y, 0, 0, "GetEraName");
        if ((y >= 1644 && y <= 1911) == GetReignYearName(y).empty())
            fail(y, 0, 0, "GetReignYearName");
        // The lunar table covers 1645..2300; outside it every query gives 0, and inside it a year
        // has 353 to 385 days.
        bool inTable = y >= 1645 && y <= 2300;
        if (!inTable && (LeapMonth(y) != 0 || LeapMonthDays(y) != 0 || LunarYearDays(y) != 0 ||
                         LunarMonthDays(y, 1) != 0))
            fail(y, 0, 0, "lunar table query outside the table");
        if (inTable && (LunarYearDays(y) < 353 || LunarYearDays(y) > 385))
            fail(y, 0, 0, "LunarYearDays");
    }
    EXPECT_EQ(failures, 0);
}

TEST(Fallbacks, NamesOutsideTheirTables)
{
    // Day names exist for 1..30 and month names for 1..12; any other number gives an empty string.
    for (int n : {INT_MIN, -1, 0, 31, INT_MAX})
        EXPECT_EQ(GetLunarDayName(n), "") << n;
    for (int n : {INT_MIN, -1, 0, 13, INT_MAX}) {
        EXPECT_EQ(GetLunarMonthName(n), "") << n;
        EXPECT_EQ(LunarMonthDays(2000, n), 0) << n;
    }
    // Any int, including negative numbers and both extremes, maps to a name in the sixty-name
    // cycle.
    EXPECT_EQ(GanZhiName(INT_MIN), "丙辰");
    EXPECT_EQ(GanZhiName(INT_MAX), "辛未");
    EXPECT_EQ(GanZhiName(-1), "癸亥");
    EXPECT_EQ(GetAnimal(INT_MIN), "鼠");
    EXPECT_FALSE(IsSectionalTerm("\x80"));
    // A key that the text of an entry merely contains ("1213 ...(1937年)...") is no key.
    EXPECT_EQ(GetSolarFestival(2009, 19, 37), "");
    EXPECT_EQ(GetSolarFestival(INT_MIN, INT_MIN, INT_MIN), "");
    EXPECT_EQ(GetWeekFestival(INT_MAX, INT_MAX, INT_MAX), "");
    EXPECT_EQ(GetLunarFestival(INT_MAX, 12, INT_MAX, false), "");
    // days starts at 5 so the next call is seen to reset it to 0. 1601-01-01 has no earlier term,
    // while from 1601-01-10 the previous term, 小寒, lies 5 days back.
    int days = 5;
    EXPECT_EQ(GetNearTerm(INT_MIN, 1, 1, 1, days), "");
    EXPECT_EQ(days, 0);
    EXPECT_EQ(GetNearTerm(INT_MAX, 12, 31, 2, days), "");
    EXPECT_EQ(GetNearTerm(1601, 1, 1, 1, days), "");
    EXPECT_EQ(GetNearTerm(1601, 1, 10, 1, days), "小寒");
    EXPECT_EQ(days, 5);
    // Out-of-range months and days roll over: month 13 of 2000 is January 2001, month 0 is
    // December 1999, and 2000-02-30 is 2000-03-01.
    EXPECT_EQ(DayOfWeek(2000, 13, 1), DayOfWeek(2001, 1, 1));
    EXPECT_EQ(DayOfWeek(2000, 0, 1), DayOfWeek(1999, 12, 1));
    EXPECT_EQ(DaysBetween(2000, 2, 30, 2000, 3, 1), 0);
    // These results go unchecked; the calls only have to finish without undefined behaviour.
    DayOfWeek(INT_MIN, INT_MIN, INT_MIN);
    DayOfWeek(INT_MAX, INT_MAX, INT_MAX);
    DaysBetween(INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MIN);
    LunarDate extreme;
    extreme.nYear = extreme.nMonth = extreme.nDay = INT_MAX;
    // An impossible date converts to year 0, and its day cycle name is then empty.
    SolarToLunar(extreme);
    EXPECT_EQ(extreme.nYear, 0);
    EXPECT_EQ(GetGanZhi(extreme, 3), "");
}

// The month grid reaches December 1644 and the months after the table ends:
// every cell still gets drawable results.
TEST(Fallbacks, MonthGridsAroundTheDomain)
{
    struct Case {
        // daysInDomain counts the month's days that convert to a lunar date. For example, 4 for
        // 1645-01 means only January 28 to 31 fall in the domain.
        int year, month, daysInDomain;
    } cases[] = {{1645, 1, 4},  {1644, 12, 0}, {2051, 2, 28},
                 {2301, 2, 9}, {2301, 3, 0},  {2301, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month);
        // Stepping back w days from the 1st starts the grid at weekday 0; the 42 cells are six
        // weeks.
        int w = DayOfWeek(c.year, c.month, 1);
        Ymd cell{c.year, c.month, 1};
        for (int i = 0; i < w; ++i)
            cell = PrevDay(cell);
        int counted = 0;
        for (int i = 0; i < 42; ++i, cell = NextDay(cell)) {
            LunarDate lunar = Convert(cell);
            // Year 0 marks a cell outside the domain, and such a cell must get empty lunar day and
            // month names.
            bool in = lunar.nYear != 0;
            if (in && cell.month == c.month)
                ++counted;
            EXPECT_EQ(GetLunarDayName(lunar.nDay).empty(), !in);
            EXPECT_EQ(GetLunarMonthName(lunar.nMonth).empty(), !in);
            LunarDate date;
            date.nYear = cell.year;
            date.nMonth = cell.month;
            date.nDay = cell.day;
            // The Gregorian cycle names and the era name do not need the lunar table, so every
            // cell must have them.
            EXPECT_EQ(GetGanZhi(date, 3).size(), 4u);
            EXPECT_EQ(GetGanZhi(date, 1).size(), 4u);
            EXPECT_FALSE(GetEraName(cell.year).empty());
            // These results go unchecked: the calls only have to run for each cell, including
            // those outside the domain.
            GetTermName(cell.year, cell.month, cell.day);
            GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap);
            GetSolarFestival(cell.year, cell.month, cell.day);
            GetWeekFestival(cell.year, cell.month, cell.day);
        }
        EXPECT_EQ(counted, c.daysInDomain);
    }
}
