// Solar terms, the stem-branch cycle and the short names of a date.
#include "calendar_engine.h"
#include "engine_internal.h"

using namespace zel_engine;

namespace {

std::string CycleName(std::int64_t index)
{
    return g_Stems[FloorMod(index, 10)] + g_Branches[FloorMod(index, 12)];
}

// Day of month of the sectional term of (year, month); 0 when the moment
// cannot be formed or, far from our era, leaves its month. Precondition:
// month 1..12.
int SectionalTermDay(int year, int month)
{
    SYSTEMTIME st = GetTermTime(year, 2 * month - 2);
    return st.wMonth == month ? st.wDay : 0;
}

} // namespace

int GetTermOfDay(int year, int month, int day)
{
    if (month < 1 || month > 12)
        return -1;
    for (int term = 2 * month - 2; term <= 2 * month - 1; ++term) {
        SYSTEMTIME st = GetTermTime(year, term);
        if (st.wYear == year && st.wMonth == month && st.wDay == day)
            return term;
    }
    return -1;
}

std::string GetTermName(int year, int month, int day)
{
    int term = GetTermOfDay(year, month, day);
    return term < 0 ? "" : g_TermNames[term];
}

std::string GetNearTerm(int year, int month, int day, int direction, int& days)
{
    days = 0;
    if ((direction != 1 && direction != 2) || !IsValidDate(year, month, day))
        return "";
    int j = SectionalTermDay(year, month);
    if (j == 0)
        return "";
    if (direction == 1) {
        if (j < day) {
            days = day - j;
            return g_TermNames[2 * month - 2];
        }
        int prevYear = month == 1 ? year - 1 : year; // no overflow: j != 0 bounds year
        int prevMonth = month == 1 ? 12 : month - 1;
        int jPrev = SectionalTermDay(prevYear, prevMonth);
        if (jPrev == 0)
            return "";
        days = SolarMonthDays(prevYear, prevMonth) - jPrev + day;
        return g_TermNames[2 * prevMonth - 2];
    }
    if (j > day) {
        days = j - day;
        return g_TermNames[2 * month - 2];
    }
    int nextYear = month == 12 ? year + 1 : year;
    int nextMonth = month == 12 ? 1 : month + 1;
    int jNext = SectionalTermDay(nextYear, nextMonth);
    if (jNext == 0)
        return "";
    days = SolarMonthDays(year, month) - day + jNext;
    return g_TermNames[2 * nextMonth - 2];
}

bool IsSectionalTerm(std::string name)
{
    for (int term = 0; term < 24; term += 2) {
        if (name == g_TermNames[term])
            return true;
    }
    return false;
}

std::string GanZhiName(int index)
{
    return CycleName(index);
}

std::string GetGanZhi(LunarDate date, int which)
{
    const int year = date.nYear;
    const int month = date.nMonth;
    const int day = date.nDay;
    if (!IsValidDate(year, month, day))
        return "";
    switch (which) {
    case 1: {
        // The stem-branch year starts at 立春, not at the lunar new year.
        SYSTEMTIME start = GetTermTime(year, 2);
        if (start.wMonth == 0)
            return "";
        bool before = month < start.wMonth || (month == start.wMonth && day < start.wDay);
        return CycleName(static_cast<std::int64_t>(year) - (before ? 1865 : 1864));
    }
    case 2: {
        // The stem-branch month starts at the sectional term of its month.
        int start = SectionalTermDay(year, month);
        if (start == 0)
            return "";
        return CycleName(12 * static_cast<std::int64_t>(year) + month -
                         (day < start ? 22789 : 22788));
    }
    case 3:
        // The conversion's day index, counted without its int range limit.
        return CycleName(DayNumber(year, month, day) - kDayCycleZero);
    default: return "";
    }
}

std::string GetAnimal(int year)
{
    return g_Animals[FloorMod(static_cast<std::int64_t>(year) - 4, 12)];
}

std::string GetLunarMonthName(int month)
{
    if (month < 1 || month > 12)
        return "";
    return g_LunarMonthNames[month];
}

std::string GetLunarDayName(int day)
{
    if (day < 1 || day > 30)
        return "";
    switch (day) {
    case 10: return "初十";
    case 20: return "二十";
    case 30: return "三十";
    default: return g_DayTens[day / 10] + g_DayDigits[day % 10];
    }
}

std::string GetWeekdayName(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        return "";
    return g_WeekdayNames[DayOfWeek(year, month, day)];
}

std::string GetConstellation(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        return "";
    // Last day of the month's first sign; the year is not used.
    static constexpr int kLastDayOfFirstSign[12] = {20, 19, 20, 20, 21, 21, 22, 23, 23, 23, 22, 21};
    // January starts in 魔羯座 (index 9); each month moves one sign on.
    int sign = (month + 8) % 12;
    if (day > kLastDayOfFirstSign[month - 1])
        sign = (sign + 1) % 12;
    return g_ConstellationNames[sign];
}
