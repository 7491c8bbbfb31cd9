// Gregorian arithmetic, proleptic and total: any integer year (year 0 is 1 BC),
// with results matching the documented formulas for every real date.
#include "calendar_engine.h"
#include "engine_internal.h"

#include <climits>


using namespace zel_engine;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int SolarMonthDays(int year, int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 0;
    }
}

bool IsValidDate(int year, int month, int day)
{
    return day >= 1 && day <= SolarMonthDays(year, month);
}

int DayOfWeek(int year, int month, int day)
{
    // 0001-01-01 (day number 1) was a Monday.
    return static_cast<int>(FloorMod(DayNumber(year, month, day), 7));
}

void AddDays(int& year, int& month, int& day, int days)
{
    if (!IsValidDate(year, month, day)) {
        year = month = day = 0;
        return;
    }
    // Days since 0000-03-01, then the civil date of a count of days
    // (H. Hinnant's algorithm): years begin in March, so 29 February is last.
    const std::int64_t z = DayNumber(year, month, day) - DayNumber(0, 3, 1) + days;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;                                 // 0..146096
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // 0..399
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);          // 0..365
    const std::int64_t mp = (5 * doy + 2) / 153;                               // 0..11, March first
    const std::int64_t y = yoe + era * 400 + (mp >= 10 ? 1 : 0);
    if (y < INT_MIN || y > INT_MAX) {
        year = month = day = 0;
        return;
    }
    year = static_cast<int>(y);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

int DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2)
{
    // Beyond about five million years the difference no longer fits an int and wraps.
    return static_cast<int>(DayNumber(y1, m1, d1) - DayNumber(y2, m2, d2));
}
