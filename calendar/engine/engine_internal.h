// Helpers shared by the engine's own source files; not part of its interface.
#pragma once

#include <array>
#include <cstdint>

#include "lunar_year_table.h"

namespace zel_engine {

// Division and remainder rounding toward minus infinity, so that negative
// years and indexes fall into the right cycle position.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

// Serial day number of a Gregorian date, 0001-01-01 = 1. A month outside
// 1..12 carries into the year and a day beyond its month runs on into the
// next ones, so the count is linear in every argument.
constexpr std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Days before each month in a common year.
    constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    year += FloorDiv(month - 1, 12);
    int m = static_cast<int>(FloorMod(month - 1, 12)) + 1; // 1..12
    std::int64_t y = year - 1;
    std::int64_t n =
        365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) + kDaysBefore[m - 1] + day;
    bool leap = FloorMod(year, 4) == 0 && (FloorMod(year, 100) != 0 || FloorMod(year, 400) == 0);
    if (leap && m > 2)
        ++n;
    return n;
}

// Day number of the lunar table's first day, its first new year.
constexpr std::int64_t kFirstLunarDay =
    DayNumber(kFirstLunarDayYear, kFirstLunarDayMonth, kFirstLunarDayOfMonth);

// The day number whose running day cycle index is 0: 1900-01-31 has index 40
// (甲辰), whatever the table's first year.
constexpr std::int64_t kDayCycleZero = DayNumber(1900, 1, 31) - 40;

// Days of the lunar years before each year: entry k = days from the table's
// first new year to the new year of kFirstLunarYear + k; the last entry, index
// kLunarYearCount, = all days of the table.
extern const std::array<std::int32_t, kLunarYearCount + 1> g_LunarYearStart;

} // namespace zel_engine
