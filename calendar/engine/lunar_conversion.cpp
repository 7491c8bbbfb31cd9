// The lunar year table's queries and the Gregorian-to-lunar conversion.
#include "calendar_engine.h"
#include "engine_internal.h"

#include <bit>

using namespace zel_engine;

namespace {

// 0 for a year outside the table, which then has no months at all.
std::int64_t YearInfo(int lunarYear)
{
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear)
        return 0;
    return g_LunarYearInfo[lunarYear - kFirstLunarYear];
}

struct FragileMonth {
    int nYear;
    int nMonth;
    bool bLeap;
    int nFirstDay;
    int nOtherDay;
};

constexpr FragileMonth kFragileMonths[] = {
#include "fragile_months.inc"
};

} // namespace

int GetFragileMonthOtherStart(int lunarYear, int month, bool leap)
{
    for (const FragileMonth& fragile : kFragileMonths) {
        if (fragile.nYear == lunarYear && fragile.nMonth == month && fragile.bLeap == leap)
            return fragile.nOtherDay;
    }
    return 0;
}

int LeapMonth(int lunarYear)
{
    return static_cast<int>(YearInfo(lunarYear) & 0xF);
}

int LunarMonthDays(int lunarYear, int month)
{
    if (month < 1 || month > 12 || YearInfo(lunarYear) == 0)
        return 0;
    return (YearInfo(lunarYear) & (0x10000 >> month)) ? 30 : 29;
}

int LeapMonthDays(int lunarYear)
{
    std::int64_t info = YearInfo(lunarYear);
    if ((info & 0xF) == 0)
        return 0;
    return (info & 0x10000) ? 30 : 29;
}

int LunarYearDays(int lunarYear)
{
    std::int64_t info = YearInfo(lunarYear);
    if (info == 0)
        return 0;
    return 348 + std::popcount(static_cast<std::uint64_t>(info & 0xFFF0)) +
           LeapMonthDays(lunarYear);
}

// Same results as walking the years and months from the first one by one: the year
// comes from the cumulative table, then at most thirteen months are walked.
void SolarToLunar(LunarDate& date)
{
    const bool exists = IsValidDate(date.nYear, date.nMonth, date.nDay);
    const std::int64_t number = DayNumber(date.nYear, date.nMonth, date.nDay);
    const std::int64_t off = number - kFirstLunarDay;
    // Counts days outside the domain too; wraps only millions of years away.
    date.nDayCyl = static_cast<int>(number - kDayCycleZero);
    date.nYear = date.nMonth = date.nDay = 0;
    date.bLeap = false;
    date.nYearCyl = date.nMonthCyl = 0;
    if (!exists || off < 0 || off >= g_LunarYearStart[kLunarYearCount])
        return;

    // The mean lunar year is close enough to 365.2422 days that the guess is
    // at most one year off.
    int k = static_cast<int>(off * 10000 / 3652422); // 0..kLunarYearCount
    if (k >= kLunarYearCount)
        k = kLunarYearCount - 1;
    while (g_LunarYearStart[k] > off)
        --k;
    while (g_LunarYearStart[k + 1] <= off)
        ++k;
    int days = static_cast<int>(off - g_LunarYearStart[k]); // 0..384
    int year = kFirstLunarYear + k;
    std::int64_t info = g_LunarYearInfo[k];
    int leap = static_cast<int>(info & 0xF);

    int month = 1;
    bool inLeap = false;
    for (;;) {
        int length = (info & (0x10000 >> month)) ? 30 : 29;
        if (days < length)
            break;
        days -= length;
        if (month == leap) {
            length = (info & 0x10000) ? 30 : 29;
            if (days < length) {
                inLeap = true;
                break;
            }
            days -= length;
        }
        ++month; // stays within 12: the year's days are all placed by then
    }
    date.nYear = year;
    date.nMonth = month;
    date.nDay = days + 1;
    date.bLeap = inLeap;
    date.nYearCyl = year - 1864;
    // Month 1 of lunar 1900 is 戊寅, index 14; earlier years count below it.
    date.nMonthCyl = 12 * (year - 1900) + month + 13;
}
