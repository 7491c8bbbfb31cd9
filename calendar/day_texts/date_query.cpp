#include "date_query.h"

#include "calendar_engine.h"

#include <cstdio>

std::string GetQueryYearText(int year)
{
    const std::string reign = GetReignYearName(year);
    return std::to_string(year) + (reign.empty() ? "" : " " + reign);
}

std::vector<QueryMonthItem> GetQueryMonths(int year, bool lunar)
{
    int leapMonth = lunar ? LeapMonth(year) : 0; // 0 or 1..12
    std::vector<QueryMonthItem> items;
    char text[16];
    for (int month = 1; month <= 12; ++month) {
        std::snprintf(text, sizeof text, "%d", month);
        items.push_back({text, month, false});
        if (month == leapMonth) {
            std::snprintf(text, sizeof text, "%d(闰)", month);
            items.push_back({text, month, true});
        }
    }
    return items;
}

int FindQueryMonth(const std::vector<QueryMonthItem>& items, const std::string& text)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == text)
            return static_cast<int>(i);
    }
    return -1;
}

int GetQueryDayCount(int year, int month, bool lunar, bool leap)
{
    if (!lunar)
        return SolarMonthDays(year, month);
    if (month < 1 || month > 12)
        return 0;
    if (leap)
        return LeapMonth(year) == month ? LeapMonthDays(year) : 0;
    return LunarMonthDays(year, month);
}

bool FindSolarDate(int lunarYear, int lunarMonth, int lunarDay, bool leap, DayDate& result)
{
    // A lunar date falls 10 to 50 days after the Gregorian date with the same
    // numbers, and the leap month right after the regular one; 200 months
    // leave a wide margin. The leap flag is compared, so that a day 30 that
    // only one of the two months has is found in that month only.
    if (lunarMonth < 1 || lunarMonth > 12 || lunarDay < 1 || lunarDay > 30)
        return false; // no day has such lunar numbers
    int year = lunarYear;
    int month = lunarMonth;
    int day = lunarDay;
    for (int months = 0; months < 200; ++months) {
        int length = SolarMonthDays(year, month);
        for (; day <= length; ++day) {
            LunarDate lunar;
            lunar.nYear = year;
            lunar.nMonth = month;
            lunar.nDay = day;
            SolarToLunar(lunar);
            if (lunar.nYear == lunarYear && lunar.nMonth == lunarMonth && lunar.nDay == lunarDay &&
                lunar.bLeap == leap) {
                result = {year, month, day};
                return true;
            }
        }
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return false;
}
