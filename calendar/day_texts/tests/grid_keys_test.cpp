#include "grid_keys.h"

#include "calendar_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace {

std::string Text(const std::optional<DayDate>& date)
{
    if (!date)
        return "nothing";
    return std::to_string(date->nYear) + "-" + std::to_string(date->nMonth) + "-" +
           std::to_string(date->nDay);
}

constexpr DayDate kToday = {2026, 12, 13};
constexpr std::nullopt_t kNothing = std::nullopt;

// Each key from days at the month's, the year's and the range's edges, on 29
// February, and from the days just outside the range that a click on a grey
// day selects (December 1644, January 2301).
TEST(GridKeys, TableOfMoves)
{
    using enum GridKey;
    struct Case {
        DayDate from;
        GridKey key;
        bool ctrl;
        std::optional<DayDate> to;
    } const cases[] = {
        {{2026, 12, 13}, Right, false, DayDate{2026, 12, 14}},
        {{2026, 1, 31}, Right, false, DayDate{2026, 2, 1}},
        {{2024, 2, 28}, Right, false, DayDate{2024, 2, 29}},
        {{2024, 2, 29}, Right, false, DayDate{2024, 3, 1}},
        {{2026, 12, 31}, Right, false, DayDate{2027, 1, 1}},
        {{2300, 12, 30}, Right, false, DayDate{2300, 12, 31}},
        {{2300, 12, 31}, Right, false, kNothing},
        {{2026, 3, 1}, Left, false, DayDate{2026, 2, 28}},
        {{2024, 3, 1}, Left, false, DayDate{2024, 2, 29}},
        {{2026, 1, 1}, Left, false, DayDate{2025, 12, 31}},
        {{1645, 1, 2}, Left, false, DayDate{1645, 1, 1}},
        {{1645, 1, 1}, Left, false, kNothing},
        {{2024, 2, 25}, Down, false, DayDate{2024, 3, 3}},
        {{2026, 12, 28}, Down, false, DayDate{2027, 1, 4}},
        {{2300, 12, 24}, Down, false, DayDate{2300, 12, 31}},
        {{2300, 12, 25}, Down, false, kNothing},
        {{2024, 3, 3}, Up, false, DayDate{2024, 2, 25}},
        {{2026, 1, 5}, Up, false, DayDate{2025, 12, 29}},
        {{1645, 1, 8}, Up, false, DayDate{1645, 1, 1}},
        {{1645, 1, 7}, Up, false, kNothing},
        // A month: the day kept, or the new month's last.
        {{2026, 1, 31}, PageDown, false, DayDate{2026, 2, 28}},
        {{2024, 1, 31}, PageDown, false, DayDate{2024, 2, 29}},
        {{2026, 3, 31}, PageDown, false, DayDate{2026, 4, 30}},
        {{2026, 12, 15}, PageDown, false, DayDate{2027, 1, 15}},
        {{2300, 11, 30}, PageDown, false, DayDate{2300, 12, 30}},
        {{2300, 12, 1}, PageDown, false, kNothing},
        {{2026, 3, 31}, PageUp, false, DayDate{2026, 2, 28}},
        {{2026, 1, 10}, PageUp, false, DayDate{2025, 12, 10}},
        {{1645, 2, 28}, PageUp, false, DayDate{1645, 1, 28}},
        {{1645, 1, 31}, PageUp, false, kNothing},
        // A year: 29 February goes to the 28th.
        {{2024, 2, 29}, PageDown, true, DayDate{2025, 2, 28}},
        {{2024, 2, 29}, PageUp, true, DayDate{2023, 2, 28}},
        {{2023, 2, 28}, PageDown, true, DayDate{2024, 2, 28}},
        {{2299, 12, 31}, PageDown, true, DayDate{2300, 12, 31}},
        {{2300, 1, 1}, PageDown, true, kNothing},
        {{1646, 1, 1}, PageUp, true, DayDate{1645, 1, 1}},
        {{1645, 12, 31}, PageUp, true, kNothing},
        // The month's first and last day; 1645 was no leap year.
        {{2026, 12, 13}, Home, false, DayDate{2026, 12, 1}},
        {{2026, 2, 10}, End, false, DayDate{2026, 2, 28}},
        {{2024, 2, 10}, End, false, DayDate{2024, 2, 29}},
        {{1645, 2, 1}, End, false, DayDate{1645, 2, 28}},
        {{2300, 12, 31}, Home, false, DayDate{2300, 12, 1}},
        // Today, from anywhere.
        {{1645, 1, 1}, Home, true, kToday},
        {{2300, 12, 31}, Home, true, kToday},
        {{2026, 12, 13}, Home, true, kToday},
        {{0, 0, 0}, Home, true, kToday},
        // Just outside the range, where a grey day leads: only into it.
        {{1644, 12, 31}, Right, false, DayDate{1645, 1, 1}},
        {{1644, 12, 31}, Left, false, kNothing},
        {{1644, 12, 26}, Down, false, DayDate{1645, 1, 2}},
        {{1644, 12, 15}, PageDown, false, DayDate{1645, 1, 15}},
        {{1644, 12, 15}, PageDown, true, DayDate{1645, 12, 15}},
        {{1644, 12, 31}, End, false, kNothing},
        {{2301, 1, 1}, Left, false, DayDate{2300, 12, 31}},
        {{2301, 1, 6}, Up, false, DayDate{2300, 12, 30}},
        {{2301, 1, 5}, PageUp, true, DayDate{2300, 1, 5}},
        {{2301, 1, 10}, Home, false, kNothing},
        // Ctrl with any other key moves nothing.
        {{2026, 12, 13}, Left, true, kNothing},
        {{2026, 12, 13}, Right, true, kNothing},
        {{2026, 12, 13}, Up, true, kNothing},
        {{2026, 12, 13}, Down, true, kNothing},
        {{2026, 12, 13}, End, true, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.from) + " key " + std::to_string(static_cast<int>(c.key)) +
                     (c.ctrl ? " with Ctrl" : ""));
        EXPECT_EQ(Text(DateAfterGridKey(c.from, c.key, c.ctrl, kToday)), Text(c.to));
    }
}

// Dates that are none, today outside the range or none, keys that are none,
// and the extremes of int: nothing, never a fault (the sanitizers watch).
TEST(GridKeys, AnyIntegersGiveADayInTheRangeOrNothing)
{
    const DayDate odd[] = {
        {2026, 13, 1},     {2026, 0, 1},       {2026, 2, 30},
        {2026, 1, 0},      {2026, 1, INT_MAX}, {2026, 1, INT_MIN},
        {INT_MAX, 12, 31}, {INT_MIN, 1, 1},    {INT_MAX, INT_MAX, INT_MAX},
        {-1, 12, 31},      {1643, 12, 31},     {2302, 1, 1},
        {1600, 1, 1},      {3000, 1, 1},
    };
    const int keys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, INT_MAX, INT_MIN};
    for (const DayDate& date : odd) {
        for (const int key : keys) {
            for (const bool ctrl : {false, true}) {
                SCOPED_TRACE(Text(date) + " key " + std::to_string(key) + (ctrl ? " ctrl" : ""));
                const auto to = DateAfterGridKey(date, static_cast<GridKey>(key), ctrl, kToday);
                if (ctrl && key == static_cast<int>(GridKey::Home))
                    EXPECT_EQ(Text(to), Text(kToday));
                else
                    EXPECT_EQ(Text(to), "nothing");
                // Today itself none or outside the range: Ctrl+Home moves nothing.
                EXPECT_FALSE(DateAfterGridKey(kToday, GridKey::Home, true, date));
            }
        }
    }
    // Keys that are none, from a real day.
    for (const int key : {8, -1, INT_MAX, INT_MIN})
        for (const bool ctrl : {false, true})
            EXPECT_FALSE(DateAfterGridKey(kToday, static_cast<GridKey>(key), ctrl, kToday)) << key;
}

// Over every day of the range: each key lands on the day its rule names, a
// day in the range, or nothing exactly when that day lies outside.
TEST(GridKeys, SweepOfEveryDayInTheRange)
{
    auto inRange = [](const DayDate& d) {
        return DaysBetween(d.nYear, d.nMonth, d.nDay, 1645, 1, 1) >= 0 &&
               DaysBetween(d.nYear, d.nMonth, d.nDay, 2300, 12, 31) <= 0;
    };
    int days = 0;
    for (DayDate d = kFirstGridKeyDate; inRange(d); d = NextDay(d), ++days) {
        const auto after = [&](GridKey key, bool ctrl) {
            return DateAfterGridKey(d, key, ctrl, kToday);
        };
        auto expectSteps = [&](GridKey key, int steps) {
            const auto to = after(key, false);
            if (!to) {
                // Only where the day that many steps away is outside.
                EXPECT_TRUE(steps > 0 ? DaysBetween(2300, 12, 31, d.nYear, d.nMonth, d.nDay) < steps
                                      : DaysBetween(d.nYear, d.nMonth, d.nDay, 1645, 1, 1) < -steps)
                    << Text(d) << " " << steps;
                return;
            }
            EXPECT_EQ(DaysBetween(to->nYear, to->nMonth, to->nDay, d.nYear, d.nMonth, d.nDay),
                      steps)
                << Text(d);
            EXPECT_TRUE(IsValidDate(to->nYear, to->nMonth, to->nDay)) << Text(d);
        };
        expectSteps(GridKey::Right, 1);
        expectSteps(GridKey::Left, -1);
        expectSteps(GridKey::Down, 7);
        expectSteps(GridKey::Up, -7);
        for (const bool ctrl : {false, true}) {
            const int months = ctrl ? 12 : 1;
            for (const int sign : {1, -1}) {
                const auto to = after(sign > 0 ? GridKey::PageDown : GridKey::PageUp, ctrl);
                const int index = d.nYear * 12 + d.nMonth - 1 + sign * months;
                const int year = index / 12, month = index % 12 + 1;
                if (year < 1645 || year > 2300) {
                    EXPECT_FALSE(to) << Text(d);
                    continue;
                }
                ASSERT_TRUE(to) << Text(d);
                EXPECT_EQ(Text(to), Text(DayDate{year, month,
                                                 std::min(d.nDay, SolarMonthDays(year, month))}));
            }
        }
        EXPECT_EQ(Text(after(GridKey::Home, false)), Text(DayDate{d.nYear, d.nMonth, 1}));
        EXPECT_EQ(Text(after(GridKey::End, false)),
                  Text(DayDate{d.nYear, d.nMonth, SolarMonthDays(d.nYear, d.nMonth)}));
        if (HasFailure())
            return;
    }
    EXPECT_EQ(days, DaysBetween(2300, 12, 31, 1645, 1, 1) + 1);
}

} // namespace
