// Helpers shared by the engine's own source files; not part of its interface.
#pragma once

#include <array>
#include <cstdint>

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
std::int64_t DayNumber(std::int64_t year, std::int64_t month, std::int64_t day);

// Day number of 1900-01-31: lunar new year 1900, day index 40.
constexpr std::int64_t kFirstLunarDay = 693626;

// Days of the lunar years before each year: entry k = days from lunar new
// year 1900 (1900-01-31) to the new year of 1900 + k; the last entry, index
// kLunarYearCount, = all days of the table.
extern const std::array<std::int32_t, kLunarYearCount + 1> g_LunarYearStart;

} // namespace zel_engine
