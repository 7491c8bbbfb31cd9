// Portable SYSTEMTIME/FILETIME functions with the results Windows gives:
// ticks of 100 ns since 1601-01-01 00:00 UTC, fractions truncated.
#include "platform_time.h"

#include <ctime>

namespace {

constexpr std::int64_t kTicksPerMs = 10000;
constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMs;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// 1970-01-01 00:00 UTC on the FILETIME scale.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;

// Days before each month, for a common year in row 0 and a leap year in row 1. Entry 12 is the
// year's length, which ends the month search in FileTimeToSystemTime.
constexpr int kDaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The Unix seconds and nanoseconds become FILETIME ticks, dropping anything finer than 100 ns. The
// calendar fields then come from FileTimeToSystemTime, whose result is not checked.
void FromUnixTime(const timespec& ts, SYSTEMTIME* st)
{
    std::int64_t ticks =
        static_cast<std::int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100 + kUnixEpochTicks;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    FileTimeToSystemTime(&ft, st);
}

} // namespace

// Out-of-range fields give 0 and leave ft unwritten. wDayOfWeek is neither checked nor used.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft)
{
    int year = st->wYear;
    int month = st->wMonth;
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || st->wDay < 1 || st->wHour > 23 ||
        st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
        return 0;
    const int* before = kDaysBefore[IsLeap(year) ? 1 : 0];
    // Like the system's check, 29 February passes in any year (then it is 1 March).
    int monthDays = month == 2 ? 29 : before[month] - before[month - 1];
    if (st->wDay > monthDays)
        return 0;
    std::int64_t y = year - 1601; // 0..29226
    // Adds the leap days of the years before this one. Example: for 1970-01-01, y = 369, so 134685
    // + 92 - 3 + 0 = 134774 days, and that times a day's ticks equals kUnixEpochTicks.
    std::int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + before[month - 1] + st->wDay - 1;
    std::int64_t ticks = days * kTicksPerDay +
                         ((st->wHour * 60 + st->wMinute) * 60 + st->wSecond) * kTicksPerSecond +
                         st->wMilliseconds * kTicksPerMs;
    ft->dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
    ft->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return 1;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st)
{
    std::uint64_t raw = (static_cast<std::uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
    // Values with the top bit set are refused, so the signed cast below never gives a negative
    // count.
    if (raw >= 0x8000000000000000u)
        return 0;
    auto ticks = static_cast<std::int64_t>(raw);
    std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = ticks % kTicksPerDay; // 0..one day of ticks

    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    st->wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    st->wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
    st->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    st->wMilliseconds = static_cast<WORD>(rest / kTicksPerMs % 1000);

    // 1601 starts a 400-year cycle of 146097 days; its centuries and
    // four-year groups are one day short at their ends, hence the caps.
    std::int64_t cycles = days / 146097;
    days %= 146097;
    std::int64_t centuries = days / 36524;
    // Only the last day of a 400-year cycle reaches 4 here. Example: day 146096 caps to 3
    // centuries, leaving 36524 days, which are 24 quads and 1460 days. The years then cap from 4
    // to 3, giving day 365 of 2000, which the leap row places on 31 December.
    if (centuries == 4)
        centuries = 3;
    days -= centuries * 36524;
    std::int64_t quads = days / 1461;
    days %= 1461;
    std::int64_t years = days / 365;
    if (years == 4)
        years = 3;
    days -= years * 365; // 0..365

    int year = static_cast<int>(1601 + 400 * cycles + 100 * centuries + 4 * quads + years);
    const int* before = kDaysBefore[IsLeap(year) ? 1 : 0];
    int month = 1;
    // days stays below before[12] of the chosen row, so month ends at 12 or less.
    while (days >= before[month])
        ++month;
    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(month);
    st->wDay = static_cast<WORD>(days - before[month - 1] + 1);
    return 1;
}

void GetSystemTime(SYSTEMTIME* st)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    FromUnixTime(ts, st);
}

// Takes the local wall-clock fields from the C library. If localtime_r fails, the UTC time is
// returned instead.
void GetLocalTime(SYSTEMTIME* st)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    if (localtime_r(&ts.tv_sec, &local) == nullptr) {
        FromUnixTime(ts, st);
        return;
    }
    st->wYear = static_cast<WORD>(local.tm_year + 1900);
    st->wMonth = static_cast<WORD>(local.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    st->wDay = static_cast<WORD>(local.tm_mday);
    st->wHour = static_cast<WORD>(local.tm_hour);
    st->wMinute = static_cast<WORD>(local.tm_min);
    st->wSecond = static_cast<WORD>(local.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}
