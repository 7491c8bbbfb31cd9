#include "calendar_engine.h"
#include "reference_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LunarTable, YearQueries)
{
    struct Case {
        int year, leapMonth, leapDays, yearDays;
        int monthDays[12];
    } cases[] = {
        {1900, 8, 29, 384, {29, 30, 29, 29, 30, 29, 30, 30, 30, 30, 29, 30}},
        {2000, 0, 0, 354, {30, 30, 29, 29, 30, 29, 29, 30, 29, 30, 30, 29}},
        {2050, 3, 30, 384, {29, 30, 29, 29, 30, 29, 30, 30, 29, 30, 30, 29}},
        {1941, 6, 30, 384, {30, 30, 29, 30, 30, 29, 29, 29, 30, 29, 30, 29}},
        // Corrected entries: 1996 is 0x05AC0, 2033 is 0x04AFB.
        {1996, 0, 0, 354, {29, 30, 29, 30, 30, 29, 30, 29, 30, 30, 29, 29}},
        {2033, 11, 29, 384, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 30}},
        {2052, 8, 29, 384, {29, 30, 29, 29, 30, 29, 29, 30, 30, 30, 30, 30}},
        {2099, 2, 29, 384, {30, 30, 30, 30, 29, 29, 30, 29, 29, 30, 29, 30}},
        {2100, 0, 0, 354, {30, 30, 29, 30, 29, 30, 29, 30, 29, 29, 30, 29}},
        // 1933's leap fifth month has 30 days, its sixth month 29.
        {1933, 5, 30, 384, {29, 30, 30, 29, 30, 29, 30, 29, 30, 29, 29, 30}},
        // A leap first month, and the table's first and last years.
        {2262, 1, 29, 384, {30, 29, 30, 29, 30, 30, 29, 30, 30, 29, 30, 29}},
        {1645, 6, 29, 384, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 30}},
        {2300, 2, 29, 384, {29, 30, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(LeapMonth(c.year), c.leapMonth);
        EXPECT_EQ(LeapMonthDays(c.year), c.leapDays);
        EXPECT_EQ(LunarYearDays(c.year), c.yearDays);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(LunarMonthDays(c.year, m), c.monthDays[m - 1]) << "month " << m;
    }
    EXPECT_EQ(g_LunarYearInfo[1996 - kFirstLunarYear], 0x05AC0);
    EXPECT_EQ(g_LunarYearInfo[2033 - kFirstLunarYear], 0x04AFB);
    EXPECT_EQ(LunarYearDays(2049), 355);
}

// The faster queries give the bit-by-bit counts for every year of the table.
TEST(LunarTable, QueriesMatchReferenceForEveryYear)
{
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        SCOPED_TRACE(year);
        EXPECT_EQ(LunarYearDays(year), reference::LunarYearDays(year));
        EXPECT_EQ(LeapMonthDays(year), reference::LeapMonthDays(year));
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(LunarMonthDays(year, m), reference::LunarMonthDays(year, m));
    }
}

TEST(SolarToLunar, Examples)
{
    struct Case {
        Ymd date;
        int year, month, day;
        bool leap;
    } cases[] = {
        {{1900, 1, 31}, 1900, 1, 1, false},
        {{2000, 2, 5}, 2000, 1, 1, false},
        {{1900, 8, 25}, 1900, 8, 1, false},
        {{1900, 9, 24}, 1900, 8, 1, true},
        {{1900, 10, 23}, 1900, 9, 1, false},
        {{2023, 2, 20}, 2023, 2, 1, false},
        {{2023, 3, 22}, 2023, 2, 1, true},
        {{2023, 4, 19}, 2023, 2, 29, true},
        {{2023, 4, 20}, 2023, 3, 1, false},
        {{1984, 11, 23}, 1984, 10, 1, true},
        {{2050, 1, 23}, 2050, 1, 1, false},
        {{2051, 2, 10}, 2050, 12, 29, false},
        {{2051, 2, 11}, 2051, 1, 1, false},
        // A leap eighth month of 29 days in 2090.
        {{2090, 8, 25}, 2090, 8, 1, false},
        {{2090, 9, 24}, 2090, 8, 1, true},
        {{2090, 10, 22}, 2090, 8, 29, true},
        {{2090, 10, 23}, 2090, 9, 1, false},
        {{2099, 3, 22}, 2099, 2, 1, true},
        // The last day of the table.
        {{2101, 1, 28}, 2100, 12, 29, false},
        // The corrected 1996 and 2033 entries.
        {{1996, 7, 15}, 1996, 5, 30, false},
        {{1996, 7, 16}, 1996, 6, 1, false},
        {{2033, 8, 25}, 2033, 8, 1, false},
        {{2033, 12, 22}, 2033, 11, 1, true},
        {{2034, 1, 20}, 2033, 12, 1, false},
        {{2034, 2, 19}, 2034, 1, 1, false},
        // Lunar new years.
        {{1901, 2, 19}, 1901, 1, 1, false},
        {{1949, 1, 29}, 1949, 1, 1, false},
        {{1984, 2, 2}, 1984, 1, 1, false},
        {{2017, 1, 28}, 2017, 1, 1, false},
        {{2023, 1, 22}, 2023, 1, 1, false},
        {{2033, 1, 31}, 2033, 1, 1, false},
        {{2049, 2, 2}, 2049, 1, 1, false},
        {{2061, 1, 21}, 2061, 1, 1, false},
        {{2072, 2, 19}, 2072, 1, 1, false},
        {{2100, 2, 9}, 2100, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.date.year << "-" << c.date.month << "-" << c.date.day);
        LunarDate lunar = Convert(c.date);
        EXPECT_EQ(lunar.nYear, c.year);
        EXPECT_EQ(lunar.nMonth, c.month);
        EXPECT_EQ(lunar.nDay, c.day);
        EXPECT_EQ(lunar.bLeap, c.leap);
        EXPECT_EQ(lunar.nYearCyl, c.year - 1864);
        EXPECT_EQ(lunar.nMonthCyl, 12 * (c.year - 1900) + c.month + 13);
    }
    LunarDate first = Convert({1900, 1, 31});
    EXPECT_EQ(first.nYearCyl, 36);
    EXPECT_EQ(first.nMonthCyl, 14);
    EXPECT_EQ(first.nDayCyl, 40);
    LunarDate y2000 = Convert({2000, 2, 5});
    EXPECT_EQ(y2000.nYearCyl, 136);
    EXPECT_EQ(y2000.nMonthCyl, 1214);
    EXPECT_EQ(y2000.nDayCyl, 36569);
    EXPECT_EQ(Convert({1900, 9, 24}).nMonthCyl, 21);
}

// Every day of the domain: the invariants the callers rely on, and the very
// fields the step-by-step walk from 1900 gives.
TEST(SolarToLunar, DomainSweep)
{
    LunarDate prev{};
    bool first = true;
    int monthLength = 0;
    int failures = 0;
    ForEachDay(kDomainFirst, kDomainLast, [&](Ymd d) {
        LunarDate lunar = Convert(d);
        LunarDate ref;
        ref.nYear = d.year;
        ref.nMonth = d.month;
        ref.nDay = d.day;
        reference::SolarToLunar(ref);
        bool ok = lunar.nYear == ref.nYear && lunar.nMonth == ref.nMonth &&
                  lunar.nDay == ref.nDay && lunar.bLeap == ref.bLeap &&
                  lunar.nYearCyl == ref.nYearCyl && lunar.nMonthCyl == ref.nMonthCyl &&
                  lunar.nDayCyl == ref.nDayCyl;
        ok = ok && lunar.nDayCyl == DaysBetween(d.year, d.month, d.day, 1900, 1, 31) + 40;
        ok = ok && lunar.nMonthCyl == 12 * (lunar.nYear - 1900) + lunar.nMonth + 13;
        ok = ok && lunar.nYearCyl == lunar.nYear - 1864;
        int length =
            lunar.bLeap ? LeapMonthDays(lunar.nYear) : LunarMonthDays(lunar.nYear, lunar.nMonth);
        ok = ok && lunar.nDay >= 1 && lunar.nDay <= length;
        ok = ok && (!lunar.bLeap || LeapMonth(lunar.nYear) == lunar.nMonth);
        if (!first) {
            ok = ok && lunar.nDayCyl == prev.nDayCyl + 1;
            if (lunar.nDay == 1) {
                // The month just ended ran its full table length.
                ok = ok && prev.nDay == monthLength;
                bool leapFollows = !prev.bLeap && LeapMonth(prev.nYear) == prev.nMonth;
                if (leapFollows)
                    ok = ok && lunar.bLeap && lunar.nMonth == prev.nMonth &&
                         lunar.nYear == prev.nYear;
                else if (prev.nMonth == 12)
                    ok = ok && !lunar.bLeap && lunar.nMonth == 1 && lunar.nYear == prev.nYear + 1;
                else
                    ok = ok && !lunar.bLeap && lunar.nMonth == prev.nMonth + 1 &&
                         lunar.nYear == prev.nYear;
            } else {
                ok = ok && lunar.nDay == prev.nDay + 1 && lunar.nMonth == prev.nMonth &&
                     lunar.bLeap == prev.bLeap && lunar.nYear == prev.nYear;
            }
        }
        if (!ok && ++failures <= 10)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day << " -> " << lunar.nYear
                          << "/" << (lunar.bLeap ? "leap " : "") << lunar.nMonth << "/"
                          << lunar.nDay;
        monthLength = length;
        prev = lunar;
        first = false;
    });
    EXPECT_EQ(prev.nYear, 2300);
    EXPECT_EQ(prev.nMonth, 12);
    EXPECT_EQ(prev.nDay, 30);
    EXPECT_EQ(failures, 0);
}

// The day before and the day after the domain: no lunar date, the day index
// still counting.
TEST(SolarToLunar, DomainEdges)
{
    struct Case {
        Ymd date;
        int dayCyl;
    } cases[] = {
        {{1645, 1, 27}, 40 - 93140},
        {{2301, 2, 10}, 146472 + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.date.year << "-" << c.date.month << "-" << c.date.day);
        LunarDate lunar;
        lunar.nYear = c.date.year;
        lunar.nMonth = c.date.month;
        lunar.nDay = c.date.day;
        lunar.bLeap = true;
        lunar.nYearCyl = lunar.nMonthCyl = 7;
        SolarToLunar(lunar);
        EXPECT_EQ(lunar.nYear, 0);
        EXPECT_EQ(lunar.nMonth, 0);
        EXPECT_EQ(lunar.nDay, 0);
        EXPECT_FALSE(lunar.bLeap);
        EXPECT_EQ(lunar.nYearCyl, 0);
        EXPECT_EQ(lunar.nMonthCyl, 0);
        EXPECT_EQ(lunar.nDayCyl, c.dayCyl);
    }
}

// The table's entries are copied from published calendars, not computed; a
// mistyped entry shifts dates or months. Rules every year of the real
// calendar keeps catch that.
TEST(LunarTable, EveryYearKeepsTheCalendarsRules)
{
    std::vector<Ymd> newYears;
    ForEachDay(kDomainFirst, kDomainLast, [&](Ymd d) {
        LunarDate lunar = Convert(d);
        if (lunar.nMonth == 1 && lunar.nDay == 1 && !lunar.bLeap)
            newYears.push_back(d);
    });
    newYears.push_back(NextDay(kDomainLast)); // the new year after the table
    ASSERT_EQ(newYears.size(), static_cast<size_t>(kLunarYearCount + 1));

    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        SCOPED_TRACE(year);
        const int leap = LeapMonth(year);
        EXPECT_GE(leap, 0);
        EXPECT_LE(leap, 12);
        for (int m = 1; m <= 12; ++m) {
            const int length = LunarMonthDays(year, m);
            EXPECT_TRUE(length == 29 || length == 30) << "month " << m << ": " << length;
        }
        const int leapDays = LeapMonthDays(year);
        EXPECT_TRUE(leap == 0 ? leapDays == 0 : leapDays == 29 || leapDays == 30) << leapDays;

        // Twelve or thirteen months of 29.53 days on average.
        const int days = LunarYearDays(year);
        if (leap == 0) {
            EXPECT_TRUE(days >= 353 && days <= 355) << days;
        } else {
            EXPECT_TRUE(days >= 383 && days <= 385) << days;
        }

        const Ymd newYear = newYears[year - kFirstLunarYear];
        const Ymd next = newYears[year - kFirstLunarYear + 1];
        EXPECT_EQ(Convert(newYear).nYear, year);
        EXPECT_EQ(
            DaysBetween(next.year, next.month, next.day, newYear.year, newYear.month, newYear.day),
            days);
        const bool newYearInWindow =
            newYear.year == year && ((newYear.month == 1 && newYear.day >= 21) ||
                                     (newYear.month == 2 && newYear.day <= 20));
        EXPECT_TRUE(newYearInWindow) << newYear.year << "-" << newYear.month << "-" << newYear.day;

        // The winter solstice's day lies in the eleventh month.
        const SYSTEMTIME solstice = GetTermTime(year, 23);
        const Ymd day{year, solstice.wMonth, solstice.wDay};
        auto inMonth11 = [&](Ymd d) {
            LunarDate lunar = Convert(d);
            return lunar.nYear == year && lunar.nMonth == 11 && !lunar.bLeap;
        };
        EXPECT_TRUE(inMonth11(day)) << "solstice " << solstice.wMonth << "-" << solstice.wDay;
    }
}

// Each regular month holds the principal term of its number (雨水 in month 1,
// 冬至 in month 11, 大寒 in month 12) and a leap month holds none: this also
// pins where the leap month stands. Where a month holds two principal terms
// and the next none without being a leap month (1984-85, 2033-34, 2052-53),
// the missing term lies on the day before the month: a term one day outside
// its month passes. From 1929, when the calendar began to be made by the
// rules in China's standard time; the months issued before are checked in
// lunar_data_tests with the leaps history placed otherwise.
TEST(LunarTable, PrincipalTermsFallInTheirMonths)
{
    struct Span {
        Ymd first, last;
        LunarDate lunar;
    };
    std::vector<Span> months;
    ForEachDay({1929, 2, 10}, kDomainLast, [&](Ymd d) {
        LunarDate lunar = Convert(d);
        if (lunar.nDay == 1)
            months.push_back({d, d, lunar});
        months.back().last = d;
    });
    auto serial = [](Ymd d) { return DaysBetween(d.year, d.month, d.day, 1900, 1, 1); };
    int failures = 0;
    for (const Span& span : months) {
        const int first = serial(span.first);
        const int last = serial(span.last);
        const int wanted = (2 * span.lunar.nMonth + 1) % 24;
        bool found = false;
        bool foreign = false;
        for (int year = span.first.year - 1; year <= span.last.year; ++year) {
            for (int term = 1; term < 24; term += 2) {
                const SYSTEMTIME st = GetTermTime(year, term);
                const int at = serial({st.wYear, st.wMonth, st.wDay});
                if (span.lunar.bLeap)
                    foreign = foreign || (at >= first && at <= last);
                else
                    found = found || (term == wanted && at >= first - 1 && at <= last + 1);
            }
        }
        if ((span.lunar.bLeap ? foreign : !found) && ++failures <= 10)
            ADD_FAILURE() << span.lunar.nYear << (span.lunar.bLeap ? " leap " : " month ")
                          << span.lunar.nMonth << " from " << span.first.year << "-"
                          << span.first.month << "-" << span.first.day;
    }
    EXPECT_GT(months.size(), static_cast<size_t>(12 * (kLastLunarYear - 1929 + 1)));
    EXPECT_EQ(failures, 0);
}
