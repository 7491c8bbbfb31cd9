// The time functions the engine needs: the same expectations hold for our
// portable ones (native build) and for the system's (Windows build).
#include "calendar_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <ctime>
#endif

namespace {

// FILETIME splits a 64-bit count of 100-ns ticks into two 32-bit halves; this rejoins them with
// the high half shifted up by 32.
unsigned long long Ticks(const FILETIME& ft)
{
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Inverse of Ticks: the low half is masked off and the high half is shifted down by 32.
FILETIME FromTicks(unsigned long long ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// Each field is cast to WORD unchecked, so out-of-range values such as month 13 or hour 24 reach
// the converter as given. wDayOfWeek is left 0.
SYSTEMTIME Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                int ms = 0)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

} // namespace

// Tick 0 is 1601-01-01 00:00. One millisecond is 10000 ticks of 100 ns, which is why the second
// case expects 10000.
TEST(PlatformTime, KnownTickCounts)
{
    struct Case {
        SYSTEMTIME time;
        unsigned long long ticks;
        int weekday;
    } cases[] = {
        {Make(1601, 1, 1), 0ull, 1},
        {Make(1601, 1, 1, 0, 0, 0, 1), 10000ull, 1},
        {Make(1900, 1, 6, 2, 5), 94359243000000000ull, 6},
        {Make(1970, 1, 1), 116444736000000000ull, 4},
        {Make(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ull, 2},
        {Make(2009, 2, 3, 23, 27, 31, 242), 128781772512420000ull, 2},
        {Make(30827, 12, 31, 23, 59, 59, 999), 9223149887999990000ull, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.wYear);
        FILETIME ft{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
        EXPECT_EQ(Ticks(ft), c.ticks);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.weekday);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
}

// Fractions of a millisecond are cut off, never rounded.
TEST(PlatformTime, TruncatesTicks)
{
    // The base count is 1900-01-06 02:05:00.000 from the table above. Adding 9999 ticks stays just
    // under one millisecond, so milliseconds must stay 0.
    FILETIME ft = FromTicks(94359243000000000ull + 9999);
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wMilliseconds, 0);
    EXPECT_EQ(st.wSecond, 0);
    // One tick before that instant must read 02:04:59.999.
    ft = FromTicks(94359243000000000ull - 1);
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wMinute, 4);
    EXPECT_EQ(st.wSecond, 59);
    EXPECT_EQ(st.wMilliseconds, 999);
    // The largest signed 64-bit count still converts. The count one above it is refused at the end
    // of the next test.
    ft = FromTicks(0x7FFFFFFFFFFFFFFFull);
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wYear, 30828);
    EXPECT_EQ(st.wMonth, 9);
    EXPECT_EQ(st.wDay, 14);
    EXPECT_EQ(st.wHour, 2);
    EXPECT_EQ(st.wMinute, 48);
    EXPECT_EQ(st.wSecond, 5);
    EXPECT_EQ(st.wMilliseconds, 477);
}

TEST(PlatformTime, RejectsWhatWindowsRejects)
{
    // 1600-12-31 is before tick 0. Every other case puts exactly one field one step outside its
    // range.
    SYSTEMTIME bad[] = {
        Make(1600, 12, 31),         Make(2009, 0, 1),
        Make(2009, 13, 1),          Make(2009, 2, 30),
        Make(2009, 4, 31),          Make(2009, 1, 0),
        Make(2009, 1, 1, 24),       Make(2009, 1, 1, 0, 60),
        Make(2009, 1, 1, 0, 0, 60), Make(2009, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& st : bad) {
        FILETIME ft{};
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft))
            << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour << ":"
            << st.wMinute << ":" << st.wSecond << "." << st.wMilliseconds;
    }
    // 29 February passes in a common year too, as the following day.
    SYSTEMTIME feb29 = Make(2009, 2, 29);
    SYSTEMTIME mar1 = Make(2009, 3, 1);
    FILETIME a{};
    FILETIME b{};
    EXPECT_TRUE(SystemTimeToFileTime(&feb29, &a));
    EXPECT_TRUE(SystemTimeToFileTime(&mar1, &b));
    EXPECT_EQ(Ticks(a), Ticks(b));

    // The top bit set makes the count exceed the signed 64-bit range, so the conversion must fail.
    FILETIME high = FromTicks(0x8000000000000000ull);
    SYSTEMTIME st{};
    EXPECT_FALSE(FileTimeToSystemTime(&high, &st));
}

// Every day from 1601 to 2500 at a few times of day: there and back again,
// the weekday the engine computes, and one day of ticks from one day to the next.
TEST(PlatformTime, RoundTripsEveryDay)
{
    // previous holds the last midnight's ticks, and first skips the step check on day one, which
    // has no earlier day.
    unsigned long long previous = 0;
    bool first = true;
    int failures = 0;
    ForEachDay({1601, 1, 1}, {2500, 12, 31}, [&](Ymd d) {
        // The time fields are derived from the date so they vary over the sweep yet stay in range.
        // The hour is day%24 (at most 23), the minute month*4 (at most 48), the second year%60 and
        // the millisecond day*31 (at most 961).
        SYSTEMTIME st =
            Make(d.year, d.month, d.day, d.day % 24, d.month * 4, d.year % 60, d.day * 31);
        FILETIME ft{};
        SYSTEMTIME back{};
        bool ok = SystemTimeToFileTime(&st, &ft) && FileTimeToSystemTime(&ft, &back);
        ok = ok && back.wYear == st.wYear && back.wMonth == st.wMonth && back.wDay == st.wDay &&
             back.wHour == st.wHour && back.wMinute == st.wMinute && back.wSecond == st.wSecond &&
             back.wMilliseconds == st.wMilliseconds &&
             back.wDayOfWeek == DayOfWeek(d.year, d.month, d.day);
        SYSTEMTIME midnight = Make(d.year, d.month, d.day);
        ok = ok && SystemTimeToFileTime(&midnight, &ft);
        // 864000000000 is 86400 s times 10^7 ticks per second, one day. Consecutive midnights must
        // differ by exactly that.
        ok = ok && (first || Ticks(ft) - previous == 864000000000ull);
        previous = Ticks(ft);
        first = false;
        // Only the first ten failures are printed, but failures counts all of them.
        if (!ok && ++failures <= 10)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    });
    EXPECT_EQ(failures, 0);
}

// Today is the local date; the clock may pass midnight between the reads.
TEST(PlatformTime, SolarDateStartsAtTheLocalDate)
{
    SYSTEMTIME before{};
    SYSTEMTIME after{};
    CSolarDate today;
    // Up to three tries: a change of day between the two reads means midnight passed during
    // construction, so the reads are retried. The checks always use after.
    for (int attempt = 0; attempt < 3; ++attempt) {
        GetLocalTime(&before);
        today = CSolarDate();
        GetLocalTime(&after);
        if (before.wDay == after.wDay)
            break;
    }
    int year = 0, month = 0, day = 0;
    today.GetDate(year, month, day);
    EXPECT_EQ(year, after.wYear);
    EXPECT_EQ(month, after.wMonth);
    EXPECT_EQ(day, after.wDay);
    EXPECT_EQ(after.wDayOfWeek, DayOfWeek(year, month, day));

    today.SetDate(2009, 2, 31); // stored as given
    today.GetDate(year, month, day);
    EXPECT_EQ(year, 2009);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 31);
}

#ifndef _WIN32
// Local time is the zone's time, UTC is not: 14 hours apart in UTC+14.
TEST(PlatformTime, LocalTimeFollowsTheTimeZone)
{
    // The old value is copied into saved because setenv may reuse the storage that getenv
    // returned.
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    // In a POSIX TZ string the offset sign is inverted, so "<+14>-14" means local time is UTC+14.
    // tzset makes the C library reread TZ.
    setenv("TZ", "<+14>-14", 1);
    tzset();
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    // Retried when the minute changes between the two reads, so both times describe the same
    // minute.
    for (int attempt = 0; attempt < 3; ++attempt) {
        GetSystemTime(&utc);
        GetLocalTime(&local);
        if (utc.wMinute == local.wMinute)
            break;
    }
    // TZ is restored before any ASSERT below, so a failing check cannot leave the zone changed for
    // later tests.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    FILETIME u{};
    FILETIME l{};
    // Seconds and milliseconds are zeroed so only the whole-hour offset is left. Equal minutes
    // then make the difference exactly 14*3600*10^7 ticks.
    utc.wSecond = local.wSecond = 0;
    utc.wMilliseconds = local.wMilliseconds = 0;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &u));
    ASSERT_TRUE(SystemTimeToFileTime(&local, &l));
    EXPECT_EQ(Ticks(l) - Ticks(u), 14ull * 3600 * 10000000);
    EXPECT_EQ(local.wDayOfWeek, DayOfWeek(local.wYear, local.wMonth, local.wDay));
}
#endif
