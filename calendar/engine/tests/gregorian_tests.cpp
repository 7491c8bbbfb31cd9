/*
 * Checks the engine's Gregorian helpers, first against fixed tables of leap years, month lengths,
 * weekdays and day differences, then day by day over long ranges walked with ForEachDay. In those
 * sweeps each day must be exactly one later than the previous one and shift the weekday by one.
 * Positive years must also agree with the reference engine's formulas. The ranges start at year
 * -800, so the count is checked to run through year 0 and into negative years without a gap.
 * AddDays is checked both as a single step over every swept day and as long jumps that DaysBetween
 * must measure back to the same count.
 */
#include "calendar_engine.h"
#include "reference_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Gregorian, LeapYearsAndMonthLengths)
{
    // Months 0 and 13 expect 0 days, so SolarMonthDays returns 0 outside 1..12 instead of failing.
    // Years 0, -4 and -400 are leap and -100 is not, so the century rule is the same as for
    // positive years.
    struct Case {
        int year, month, days;
        bool leap;
    } cases[] = {
        {1900, 2, 28, false},  {2000, 2, 29, true},   {2004, 2, 29, true},  {2009, 2, 28, false},
        {2100, 2, 28, false},  {2400, 2, 29, true},   {2009, 1, 31, false}, {2009, 4, 30, false},
        {2009, 6, 30, false},  {2009, 7, 31, false},  {2009, 8, 31, false}, {2009, 9, 30, false},
        {2009, 11, 30, false}, {2009, 12, 31, false}, {2024, 13, 0, true},  {2024, 0, 0, true},
        {0, 2, 29, true},      {-4, 2, 29, true},     {-100, 2, 28, false}, {-400, 2, 29, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
        EXPECT_EQ(SolarMonthDays(c.year, c.month), c.days);
    }
}

TEST(Gregorian, WeekdaysAndDayDifferences)
{
    // Weekdays count from 0: 2009-11-01, a Sunday, expects 0, and 2000-01-01, a Saturday, expects
    // 6.
    struct Case {
        int year, month, day, weekday;
    } weekdays[] = {
        {1900, 1, 1, 1}, {2000, 1, 1, 6}, {2049, 12, 31, 5}, {2009, 2, 3, 2},
        {1601, 1, 1, 1}, {1, 1, 1, 1},    {2012, 11, 1, 4},  {2009, 11, 1, 0},
    };
    for (const Case& c : weekdays) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday);
    }
    // DaysBetween gives the first date minus the second. 1900 is a common year, so 02-28 to 03-01
    // is 1 day, while leap 2000 makes the same pair 2 days; swapping the arguments gives -1.
    EXPECT_EQ(DaysBetween(1900, 3, 1, 1900, 2, 28), 1);
    EXPECT_EQ(DaysBetween(2000, 3, 1, 2000, 2, 28), 2);
    EXPECT_EQ(DaysBetween(1900, 2, 28, 1900, 3, 1), -1);
    EXPECT_EQ(DaysBetween(2000, 2, 5, 1900, 1, 31), 36529);
    EXPECT_EQ(DaysBetween(2051, 2, 10, 1900, 1, 31), 55162);
    EXPECT_EQ(DaysBetween(1, 1, 1, 0, 12, 31), 1);
    EXPECT_EQ(DaysBetween(1, 1, 1, 0, 1, 1), 366); // year 0 is a leap year
}

// Every day of years 1..2500: one more each day, a weekday cycle, and the
// documented formulas' values.
TEST(Gregorian, SweepAgreesWithFormulas)
{
    // prev starts on the day before the sweep's first day, so the very first callback already
    // compares a real pair of days.
    Ymd prev{1, 1, 1};
    int count = 0;
    ForEachDay({1, 1, 2}, {2500, 12, 31}, [&](Ymd d) {
        ++count;
        // Only the reference comparison ties this sweep to independent formulas; the other two
        // conditions only prove the day steps are consistent with each other.
        if (DaysBetween(d.year, d.month, d.day, prev.year, prev.month, prev.day) != 1 ||
            DayOfWeek(d.year, d.month, d.day) !=
                (DayOfWeek(prev.year, prev.month, prev.day) + 1) % 7 ||
            DayOfWeek(d.year, d.month, d.day) != reference::DayOfWeek(d.year, d.month, d.day) ||
            DaysBetween(d.year, d.month, d.day, 1900, 1, 31) !=
                reference::DaysBetween(d.year, d.month, d.day, 1900, 1, 31)) {
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
        }
        prev = d;
    });
    // ForEachDay includes both ends: from 0001-01-02 to 2500-12-31 it calls once per day, which
    // equals the difference back to 0001-01-01.
    EXPECT_EQ(count, DaysBetween(2500, 12, 31, 1, 1, 1));
}

// Before year 1 the count goes on without a gap (proleptic, year 0 = 1 BC).
TEST(Gregorian, NegativeYearsContinueTheCount)
{
    // Starts one day before -800-01-01, so the step into year -800 is checked too and the walk
    // ends crossing year 0 into 0001-01-01.
    Ymd prev{-801, 12, 31};
    ForEachDay({-800, 1, 1}, {1, 1, 1}, [&](Ymd d) {
        if (DaysBetween(d.year, d.month, d.day, prev.year, prev.month, prev.day) != 1 ||
            DayOfWeek(d.year, d.month, d.day) !=
                (DayOfWeek(prev.year, prev.month, prev.day) + 1) % 7)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
        prev = d;
    });
    // 400 Gregorian years are exactly 146097 days, whole weeks.
    EXPECT_EQ(DaysBetween(2000, 1, 1, -400, 1, 1), 6 * 146097);
    EXPECT_EQ(DayOfWeek(-400, 1, 1), DayOfWeek(2000, 1, 1));
    // IsValidDate applies the same leap rule: 29 February is refused in common 2009 and accepted
    // in leap year -4.
    EXPECT_FALSE(IsValidDate(2009, 2, 29));
    EXPECT_TRUE(IsValidDate(-4, 2, 29));
}

// Adding days steps from day to day over the whole sweep, agrees with the
// difference for long steps both ways, and gives 0-0-0 for a date that is none.
TEST(Gregorian, AddDaysStepsAndAgreesWithDifferences)
{
    Ymd prev{-801, 12, 31};
    ForEachDay({-800, 1, 1}, {2501, 1, 1}, [&](Ymd d) {
        int y = prev.year, m = prev.month, day = prev.day;
        // Each day comes from a one-day AddDays step on the previous one, so month and year
        // rollovers are all exercised.
        AddDays(y, m, day, 1);
        if (y != d.year || m != d.month || day != d.day)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
        prev = d;
    });
    // The INT_MAX and INT_MIN steps must still land on a valid date, and DaysBetween must measure
    // the full step back.
    struct Case {
        int y, m, d, days;
    } const cases[] = {
        {2024, 2, 28, 1}, {2024, 2, 29, 365}, {2023, 12, 31, -366}, {1900, 2, 28, 1},
        {2000, 2, 28, 1}, {1, 1, 1, -1}, {2026, 12, 14, 1000000}, {2026, 12, 14, -1000000},
        {2026, 12, 14, INT_MAX}, {2026, 12, 14, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d << " + " << c.days);
        int y = c.y, m = c.m, d = c.d;
        AddDays(y, m, d, c.days);
        ASSERT_TRUE(IsValidDate(y, m, d));
        EXPECT_EQ(static_cast<long long>(DaysBetween(y, m, d, c.y, c.m, c.d)), c.days);
    }
    // Each input is an impossible date, so AddDays must zero all three fields rather than step or
    // normalize.
    for (const Ymd& bad : {Ymd{2023, 2, 29}, Ymd{2026, 13, 1}, Ymd{2026, 0, 1}, Ymd{2026, 4, 31}}) {
        int y = bad.year, m = bad.month, d = bad.day;
        AddDays(y, m, d, 1);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(d, 0);
    }
}
