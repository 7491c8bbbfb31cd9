// SYSTEMTIME and FILETIME with their conversions: the real ones on Windows,
// our own portable ones elsewhere (same fields, same results, UTC only).
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = int;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// 100-nanosecond ticks since 1601-01-01 00:00 UTC.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Valid for years 1601..30827, as on Windows; FALSE otherwise.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
// Valid for tick counts below 0x8000000000000000, as on Windows; FALSE otherwise.
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);
#endif
