// Day stepping for the sweeps.
#pragma once

#include "calendar_engine.h"

struct Ymd {
    int year;
    int month;
    int day;
};

inline bool operator==(const Ymd& a, const Ymd& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Month lengths come from the engine's SolarMonthDays, so the sweeps follow the engine's leap
// years. 31 December rolls over to 1 January of the next year.
inline Ymd NextDay(Ymd d)
{
    if (++d.day > SolarMonthDays(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

// The month is stepped back before its length is read, so 1 March goes to the last day of February
// in the same year.
inline Ymd PrevDay(Ymd d)
{
    if (--d.day < 1) {
        if (--d.month < 1) {
            d.month = 12;
            --d.year;
        }
        d.day = SolarMonthDays(d.year, d.month);
    }
    return d;
}

// Calls f(date) for every day from first to last inclusive.
template <typename F> void ForEachDay(Ymd first, Ymd last, F f)
{
    // The end test comes after the call, so last itself is visited. first must not come after
    // last, since the loop stops only on equality.
    for (Ymd d = first;; d = NextDay(d)) {
        f(d);
        if (d == last)
            break;
    }
}

constexpr Ymd kDomainFirst{1645, 1, 28};
constexpr Ymd kDomainLast{2301, 2, 9};

inline LunarDate Convert(Ymd d)
{
    LunarDate lunar;
    lunar.nYear = d.year;
    lunar.nMonth = d.month;
    lunar.nDay = d.day;
    SolarToLunar(lunar);
    return lunar;
}
