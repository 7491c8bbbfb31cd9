#include "reference_engine.h"

#include <cstdio>

namespace reference {

int DayOfWeek(int year, int month, int day)
{
    static const int kOffsets[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
    int y = year - 1;
    int s = day + kOffsets[month - 1] + (y % 7) + y / 4 - y / 100 + y / 400;
    if (IsLeapYear(year) && month > 2)
        ++s;
    return s % 7;
}

static int DayCount(int y, int m, int d)
{
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int n = 365 * (y - 1) + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + kBefore[m - 1] + d;
    if (IsLeapYear(y) && m > 2)
        ++n;
    return n;
}

int DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return DayCount(y1, m1, d1) - DayCount(y2, m2, d2);
}

static long long Info(int lunarYear)
{
    return g_LunarYearInfo[lunarYear - 1900];
}

int LeapMonthDays(int lunarYear)
{
    if ((Info(lunarYear) & 0xF) == 0)
        return 0;
    return (Info(lunarYear) & 0x10000) ? 30 : 29;
}

int LunarMonthDays(int lunarYear, int month)
{
    return (Info(lunarYear) & (0x10000 >> month)) ? 30 : 29;
}

int LunarYearDays(int lunarYear)
{
    int sum = 348;
    for (int bit = 0x8000; bit > 0x8; bit >>= 1) {
        if (Info(lunarYear) & bit)
            ++sum;
    }
    return sum + LeapMonthDays(lunarYear);
}

void SolarToLunar(LunarDate& date)
{
    int off = DaysBetween(date.nYear, date.nMonth, date.nDay, 1900, 1, 31);
    date.nDayCyl = off + 40;
    date.nMonthCyl = 14;
    int last = 0;
    int y = 1900;
    for (; y < kLastLunarYear && off > 0; ++y) {
        last = LunarYearDays(y);
        off -= last;
        date.nMonthCyl += 12;
    }
    if (off < 0) {
        off += last;
        --y;
        date.nMonthCyl -= 12;
    }
    date.nYear = y;
    date.nYearCyl = y - 1864;
    date.bLeap = false;
    int leap = static_cast<int>(Info(y) & 0xF);
    int i = 1;
    for (; i < 13 && off > 0; ++i) {
        if (leap > 0 && i == leap + 1 && !date.bLeap) {
            --i;
            date.bLeap = true;
            last = LeapMonthDays(y);
        } else {
            last = LunarMonthDays(y, i);
            if (date.bLeap && i == leap + 1)
                date.bLeap = false;
        }
        off -= last;
        if (!date.bLeap)
            ++date.nMonthCyl;
    }
    if (off == 0 && leap > 0 && i == leap + 1) {
        if (date.bLeap) {
            date.bLeap = false;
        } else {
            date.bLeap = true;
            --i;
            --date.nMonthCyl;
        }
    } else if (off < 0) {
        off += last;
        --i;
        --date.nMonthCyl;
    }
    date.nMonth = i;
    date.nDay = off + 1;
}

SYSTEMTIME GetTermTime(int year, int term)
{
    FILETIME base;
    SystemTimeToFileTime(&g_TermBaseMoment, &base);
    long long baseTicks = (static_cast<long long>(base.dwHighDateTime) << 32) | base.dwLowDateTime;
    long long ms = g_TermMinutes[term] * 60000;
    double acc = static_cast<double>(ms) + (year - 1900) * g_TropicalYearMs;
    acc = acc * g_TicksPerMs;
    acc = acc + baseTicks;
    long long ticks = static_cast<long long>(acc);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SYSTEMTIME st;
    FileTimeToSystemTime(&ft, &st);
    return st;
}

std::string GetTermName(int year, int month, int day)
{
    SYSTEMTIME first = GetTermTime(year, 2 * month - 2);
    SYSTEMTIME second = GetTermTime(year, 2 * month - 1);
    if (first.wMonth == month && first.wDay == day)
        return g_TermNames[2 * month - 2];
    if (second.wMonth == month && second.wDay == day)
        return g_TermNames[2 * month - 1];
    return "";
}

static std::string KeyPart(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return text;
}

static std::string Search(const std::string* table, const std::string& key)
{
    for (const std::string* entry = table; !entry->empty(); ++entry) {
        if (entry->find(key) != std::string::npos)
            return entry->substr(5);
    }
    return "";
}

std::string GetSolarFestival(int, int month, int day)
{
    return Search(g_SolarFestivals, KeyPart(month) + KeyPart(day));
}

std::string GetLunarFestival(int lunarYear, int lunarMonth, int lunarDay)
{
    std::string text = Search(g_LunarFestivals, KeyPart(lunarMonth) + KeyPart(lunarDay));
    if (text.empty() && lunarMonth == 12 && lunarDay == LunarMonthDays(lunarYear, 12))
        text = Search(g_LunarFestivals, "0100");
    return text;
}

std::string GetWeekFestival(int year, int month, int day)
{
    int n = (day - 1) / 7 + 1;
    int w = DayOfWeek(year, month, day);
    char key[32];
    std::snprintf(key, sizeof key, "%s%d%d", KeyPart(month).c_str(), n, w);
    std::string text = Search(g_WeekFestivals, key);
    if (text.empty() && n == 4 && day + 7 > SolarMonthDays(year, month)) {
        std::snprintf(key, sizeof key, "%s%d%d", KeyPart(month).c_str(), 5, w);
        text = Search(g_WeekFestivals, key);
    }
    return text;
}

} // namespace reference
