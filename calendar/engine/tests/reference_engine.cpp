/*
 * Independent reimplementations of engine functions for tests to compare against. Gregorian
 * weekdays and day counts come from closed formulas, and lunar dates are decoded from the packed
 * g_LunarYearInfo table. Solar term times are found by bisecting the Sun's apparent longitude, and
 * festival names are found by key in string tables. DayCount is the shared base: DaysBetween,
 * JulianDay and the date rebuilt in GetTermTime all rest on it. Festival lookups first find an
 * entry with Search, then NamesOfYear keeps only the names whose kFestivalYears rows cover the
 * asked year.
 */
#include "reference_engine.h"
#include "festival_years.h"
#include "solar_series.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace reference {

// The sum adds the day, a per-month offset, the year term and the leap days up to year-1; the
// current year's leap day is added by the month>2 test. Example, 2000-01-01: y=1999 gives s =
// 1+0+4+499-19+4 = 489, and 489%7 = 6, a Saturday.
int DayOfWeek(int year, int month, int day)
{
    static const int kOffsets[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
    int y = year - 1;
    int s = day + kOffsets[month - 1] + (y % 7) + y / 4 - y / 100 + y / 400;
    if (IsLeapYear(year) && month > 2)
        ++s;
    return s % 7;
}

// Counts days with 0001-01-01 as 1. It takes 365 per earlier year plus their leap days, then
// kBefore (the days before each month in a common year), then the day, plus one from March in a
// leap year. Example: 0001-01-01 gives 0+0+1 = 1.
static int DayCount(int y, int m, int d)
{
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int n = 365 * (y - 1) + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + kBefore[m - 1] + d;
    if (IsLeapYear(y) && m > 2)
        ++n;
    return n;
}

// Positive when the first date is the later one.
int DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return DayCount(y1, m1, d1) - DayCount(y2, m2, d2);
}

// No range check: lunarYear must lie within the table starting at kFirstLunarYear.
static long long Info(int lunarYear)
{
    return g_LunarYearInfo[lunarYear - kFirstLunarYear];
}

// The low four bits hold the leap month's number (0 when there is none). Bit 0x10000 then picks 30
// days over 29 for that month.
int LeapMonthDays(int lunarYear)
{
    if ((Info(lunarYear) & 0xF) == 0)
        return 0;
    return (Info(lunarYear) & 0x10000) ? 30 : 29;
}

// One bit per month, set for a 30-day month: month 1 reads 0x8000 and month 12 reads 0x10.
int LunarMonthDays(int lunarYear, int month)
{
    return (Info(lunarYear) & (0x10000 >> month)) ? 30 : 29;
}

// Starts from 12 months of 29 days (348) and adds one for each set bit from 0x8000 down to 0x10.
// The leap month's days are added last.
int LunarYearDays(int lunarYear)
{
    int sum = 348;
    for (int bit = 0x8000; bit > 0x8; bit >>= 1) {
        if (Info(lunarYear) & bit)
            ++sum;
    }
    return sum + LeapMonthDays(lunarYear);
}

// On entry nYear, nMonth and nDay hold a Gregorian date; the same fields are overwritten with the
// lunar date. off is the day offset from the table's first lunar day.
void SolarToLunar(LunarDate& date)
{
    date.nDayCyl = DaysBetween(date.nYear, date.nMonth, date.nDay, 1900, 1, 31) + 40;
    int off = DaysBetween(date.nYear, date.nMonth, date.nDay, kFirstLunarDayYear,
                          kFirstLunarDayMonth, kFirstLunarDayOfMonth);
    date.nMonthCyl = 12 * (kFirstLunarYear - 1900) + 14;
    int last = 0;
    int y = kFirstLunarYear;
    // Whole lunar years are subtracted while off stays positive. If off goes below zero, the last
    // year subtracted holds the date, so the next block adds it back and steps y down.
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
    // The leap month comes right after month leap. The first time i reaches leap+1, i is stepped
    // back and the leap length is used; the regular month leap+1 then clears bLeap. nMonthCyl
    // counts only non-leap months.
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
    // off==0 at the leap boundary means the date is the first day of the month after the last one
    // subtracted. That is the regular month leap+1 if the leap month was subtracted last,
    // otherwise the leap month itself. With off<0 the date lies inside the last month subtracted,
    // so it is added back.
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

// The Sun's apparent longitude in degrees, 0..360, at a Julian Ephemeris Day,
// from the same published series, term by term.
// A VSOP87 variable: the sum of its series, each times t to its power.
template <class Series> static double EvaluateVsop(const Series& series, double t)
{
    // Meant for SunLongitude's t, Julian millennia from J2000; higher powers of t shrink each
    // part's weight near J2000.
    double value = 0;
    for (const zel_engine::VsopSeries& part : series) {
        double sum = 0;
        for (std::size_t k = 0; k < part.count; ++k)
            sum += part.terms[k].a * std::cos(part.terms[k].b + part.terms[k].c * t);
        for (int p = 0; p < part.power; ++p)
            sum *= t;
        value += sum;
    }
    return value;
}

static double SunLongitude(double jde)
{
    const double pi = 3.14159265358979323846;
    // t is days from JD 2451545.0 in millennia of 365250 days. T, in centuries, drives the
    // nutation arguments.
    double t = (jde - 2451545.0) / 365250.0;
    double l = EvaluateVsop(zel_engine::kEarthL, t);
    double r = EvaluateVsop(zel_engine::kEarthR, t);
    double T = t * 10;
    double D = 297.85036 + 445267.111480 * T - 0.0019142 * T * T + T * T * T / 189474;
    double M = 357.52772 + 35999.050340 * T - 0.0001603 * T * T - T * T * T / 300000;
    double Mp = 134.96298 + 477198.867398 * T + 0.0086972 * T * T + T * T * T / 56250;
    double F = 93.27191 + 483202.017538 * T - 0.0036825 * T * T + T * T * T / 327270;
    double Om = 125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000;
    double dpsi = 0;
    for (const zel_engine::NutationTerm& n : zel_engine::kNutation) {
        double arg = (n.d * D + n.m * M + n.mp * Mp + n.f * F + n.om * Om) * pi / 180;
        dpsi += (n.s0 + n.s1 * T) * std::sin(arg) / 10000;
    }
    // Adding 180 turns Earth's heliocentric longitude into the Sun's geocentric one. The arcsecond
    // terms are a fixed offset, nutation in longitude (coefficients in units of 0.0001 arcsecond)
    // and aberration scaled by the distance r.
    double degrees = l * 180 / pi + 180 + (-0.09033 + dpsi - 20.4898 / r) / 3600;
    // floor keeps the result in 0..360 for negative values too: -10 becomes 350.
    return degrees - 360 * std::floor(degrees / 360);
}

// Julian day of a Gregorian date at 0h.
static double JulianDay(int year, int month, int day)
{
    // DayCount gives 1 for 0001-01-01, so that midnight is JD 1721425.5.
    return 1721424.5 + DayCount(year, month, day);
}

SYSTEMTIME GetTermTime(int year, int term)
{
    // The term lies inside its month: halve the month until less than a
    // millisecond is left.
    double target = 285 + 15 * term;
    if (target >= 360)
        target -= 360;
    // The window starts on the 1st of month term/2+1 and spans 28 days; term 23 searches from
    // December 1.
    double lo = JulianDay(year, term / 2 + 1, 1);
    double hi = lo + 28;
    while (hi - lo > 1e-8) {
        double mid = (lo + hi) / 2;
        // Wrapping the difference into -180..180 keeps the comparison correct when the target is
        // near 0 and the longitude is near 360.
        double off = SunLongitude(mid) - target;
        if (off > 180)
            off -= 360;
        if (off < -180)
            off += 360;
        if (off < 0)
            lo = mid;
        else
            hi = mid;
    }
    // TT to UT by the Delta T table, linear between the years, and after it
    // the long-term parabola; then UTC+8.
    double jan1 = JulianDay(year, 1, 1);
    double decimal = year + (lo - jan1) / (JulianDay(year + 1, 1, 1) - jan1);
    int i = static_cast<int>(decimal) - zel_engine::kDeltaTFirstYear;
    double f = decimal - static_cast<int>(decimal);
    double u = (decimal - 1820) / 100;
    double deltaT =
        i + 1 < static_cast<int>(std::size(zel_engine::kDeltaT))
            ? zel_engine::kDeltaT[i] + f * (zel_engine::kDeltaT[i + 1] - zel_engine::kDeltaT[i])
            : -20 + 32 * u * u;
    double cst = lo - deltaT / 86400 + 8.0 / 24;
    // Day and second of the wall clock, counted from 0001-01-01 (day 1).
    long long seconds = static_cast<long long>(std::floor((cst - 1721424.5) * 86400));
    long long days = seconds / 86400;
    int rest = static_cast<int>(seconds % 86400);
    SYSTEMTIME st{};
    // No year has more than 366 days, so days/366 never overshoots. The loop then advances while
    // the next January 1 is not after days.
    int y = static_cast<int>(days / 366);
    while (DayCount(y + 1, 1, 1) <= days)
        ++y;
    int m = 1;
    while (m < 12 && DayCount(y, m + 1, 1) <= days)
        ++m;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(days - DayCount(y, m, 1) + 1);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(y, m, st.wDay));
    // Only hours, minutes and seconds are filled; wMilliseconds stays 0.
    st.wHour = static_cast<WORD>(rest / 3600);
    st.wMinute = static_cast<WORD>(rest / 60 % 60);
    st.wSecond = static_cast<WORD>(rest % 60);
    return st;
}

std::string GetTermName(int year, int month, int day)
{
    // Month m holds terms 2m-2 and 2m-1, so month 12 checks terms 22 and 23. An empty string means
    // neither falls on the day.
    SYSTEMTIME first = GetTermTime(year, 2 * month - 2);
    SYSTEMTIME second = GetTermTime(year, 2 * month - 1);
    if (first.wMonth == month && first.wDay == day)
        return g_TermNames[2 * month - 2];
    if (second.wMonth == month && second.wDay == day)
        return g_TermNames[2 * month - 1];
    return "";
}

// Pads 0..9 to two digits, so 3 becomes "03"; keys join month and day as MMDD.
static std::string KeyPart(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return text;
}

// Scans until an empty string ends the table. The key may match anywhere inside an entry, and the
// first such entry is returned.
static const std::string* Search(const std::string* table, const std::string& key)
{
    for (const std::string* entry = table; !entry->empty(); ++entry) {
        if (entry->find(key) != std::string::npos)
            return entry;
    }
    return nullptr;
}

// The entry's names whose years hold the year, each looked up in the records.
static std::string NamesOfYear(const std::string* entry, zel_engine::FestivalTable table, int year)
{
    if (!entry)
        return "";
    std::string names;
    // Names start at offset 5 and are separated by spaces. Letting from reach the entry's size
    // reads the last name, which ends at the string's end.
    for (size_t from = 5; from <= entry->size();) {
        size_t end = std::min(entry->find(' ', from), entry->size());
        std::string name = entry->substr(from, end - from);
        from = end + 1;
        for (const zel_engine::FestivalYears& row : zel_engine::kFestivalYears) {
            // A name is kept only when a kFestivalYears row with the same table, the entry's first
            // four characters and the same name covers the year.
            if (row.table == table && row.key == entry->substr(0, 4) && row.name == name &&
                row.first <= year && year <= row.last) {
                names += (names.empty() ? "" : " ") + name;
                break;
            }
        }
    }
    return names;
}

std::string GetSolarFestival(int year, int month, int day)
{
    return NamesOfYear(Search(g_SolarFestivals, KeyPart(month) + KeyPart(day)),
                       zel_engine::FestivalTable::Solar, year);
}

std::string GetLunarFestival(int lunarYear, int lunarMonth, int lunarDay, bool leap)
{
    // A leap month never gets a lunar festival.
    if (leap)
        return "";
    const std::string* entry = Search(g_LunarFestivals, KeyPart(lunarMonth) + KeyPart(lunarDay));
    // The last day of month 12 (29 or 30 days by LunarMonthDays) falls back to the "0100" entry
    // when its own key matches nothing.
    if (!entry && lunarMonth == 12 && lunarDay == LunarMonthDays(lunarYear, 12))
        entry = Search(g_LunarFestivals, "0100");
    return NamesOfYear(entry, zel_engine::FestivalTable::Lunar, lunarYear);
}

std::string GetWeekFestival(int year, int month, int day)
{
    // n is the occurrence of this weekday within the month: days 1–7 give 1 and 8–14 give 2. The
    // second Sunday of May thus keys as "0520".
    int n = (day - 1) / 7 + 1;
    int w = DayOfWeek(year, month, day);
    char key[32];
    std::snprintf(key, sizeof key, "%s%d%d", KeyPart(month).c_str(), n, w);
    const std::string* entry = Search(g_WeekFestivals, key);
    // A fourth occurrence that is also the last one in the month is retried as the fifth. For
    // example 2009-11-26 has n=4 and 26+7 > 30.
    if (!entry && n == 4 && day + 7 > SolarMonthDays(year, month)) {
        std::snprintf(key, sizeof key, "%s%d%d", KeyPart(month).c_str(), 5, w);
        entry = Search(g_WeekFestivals, key);
    }
    return NamesOfYear(entry, zel_engine::FestivalTable::Week, year);
}

} // namespace reference
