// The moments of the solar terms: the instant at which the Sun's apparent
// geocentric longitude reaches the term's angle, in China Standard Time.
#include "calendar_engine.h"
#include "solar_series.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace zel_engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecond = kPi / (180.0 * 3600.0); // radians
constexpr double kJ2000 = 2451545.0;                  // JDE of 2000-01-01 12:00 TT
constexpr double kJan1Of2000 = 2451544.5;
constexpr double kDaysPerMillennium = 365250.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kTropicalYearDays = 365.242189;
// The Sun's mean longitude at J2000, degrees; only the first guess uses it.
constexpr double kMeanLongitudeJ2000 = 280.46646;
// Julian day of 1601-01-01 00:00, where FILETIME counts from.
constexpr double kFileTimeEpochJd = 2305813.5;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr double kChinaStandardTimeDays = 8.0 / 24.0; // UTC+8
// Corrections to the geometric longitude, arcseconds.
constexpr double kFk5Correction = -0.09033;
constexpr double kAberrationAtOneAu = -20.4898;

// A series' value and its derivative per millennium at t.
struct SeriesValue {
    double value = 0.0;
    double rate = 0.0;
};

SeriesValue Evaluate(const VsopSeries* series, std::size_t count, double t)
{
    SeriesValue out;
    for (std::size_t i = 0; i < count; ++i) {
        const VsopSeries& part = series[i];
        double sum = 0.0;
        double rate = 0.0;
        for (std::size_t k = 0; k < part.count; ++k) {
            const VsopTerm& term = part.terms[k];
            double angle = term.b + term.c * t;
            sum += term.a * std::cos(angle);
            rate -= term.a * term.c * std::sin(angle);
        }
        double tp = std::pow(t, part.power);
        double tp1 = part.power == 0 ? 0.0 : part.power * std::pow(t, part.power - 1);
        out.value += tp * sum;
        out.rate += tp * rate + tp1 * sum;
    }
    return out;
}

// Nutation in longitude (IAU 1980), arcseconds; T in Julian centuries TT.
double NutationInLongitude(double T)
{
    auto degrees = [T](double a, double b, double c, double d) {
        return (a + T * (b + T * (c + T / d))) * (kPi / 180.0);
    };
    const double D = degrees(297.85036, 445267.111480, -0.0019142, 189474.0);
    const double M = degrees(357.52772, 35999.050340, -0.0001603, -300000.0);
    const double Mp = degrees(134.96298, 477198.867398, 0.0086972, 56250.0);
    const double F = degrees(93.27191, 483202.017538, -0.0036825, 327270.0);
    const double Om = degrees(125.04452, -1934.136261, 0.0020708, 450000.0);
    double sum = 0.0; // 0.0001"
    for (const NutationTerm& n : kNutation) {
        double argument = n.d * D + n.m * M + n.mp * Mp + n.f * F + n.om * Om;
        sum += (n.s0 + n.s1 * T) * std::sin(argument);
    }
    return sum * 1e-4;
}

// The Sun's apparent geocentric longitude at jde, radians (not reduced to
// one turn), and its rate per day.
SeriesValue ApparentSunLongitude(double jde)
{
    const double t = (jde - kJ2000) / kDaysPerMillennium;
    SeriesValue l = Evaluate(kEarthL, std::size(kEarthL), t);
    SeriesValue r = Evaluate(kEarthR, std::size(kEarthR), t);
    double corrections =
        kFk5Correction + NutationInLongitude(t * 10.0) + kAberrationAtOneAu / r.value;
    return {l.value + kPi + corrections * kArcsecond, l.rate / kDaysPerMillennium};
}

// TT - UT in seconds at a decimal year: the table's values linear between its
// years, the long-term parabola outside it.
double DeltaT(double year)
{
    constexpr double kLastTableYear = kDeltaTFirstYear + std::size(kDeltaT) - 1;
    if (year >= kDeltaTFirstYear && year < kLastTableYear) {
        int i = static_cast<int>(year - kDeltaTFirstYear); // 0..size-2
        double f = year - (kDeltaTFirstYear + i);          // 0..1
        return kDeltaT[i] + f * (kDeltaT[i + 1] - kDeltaT[i]);
    }
    double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

// Julian Ephemeris Day at which term 0..23 of the year is reached: Newton's
// method from the mean estimate on the apparent longitude.
// Precondition: a year of FILETIME's range, so every value stays small.
double TermJde(int year, int term)
{
    const double angle = 285.0 + 15.0 * term; // degrees, 285..630: 小寒 first
    double jde =
        kJ2000 + kTropicalYearDays * ((year - 2000) + (angle - kMeanLongitudeJ2000) / 360.0);
    const double target = angle * (kPi / 180.0);
    // Each step squares the error: about 2 days, 2 minutes, then below a
    // millisecond; the limit only bounds the work where the series fail.
    for (int step = 0; step < 8; ++step) {
        SeriesValue sun = ApparentSunLongitude(jde);
        double off = std::remainder(sun.value - target, 2.0 * kPi); // -pi..pi
        if (!(sun.rate > 0.0))
            break;
        double change = off / sun.rate; // days
        jde -= change;
        if (std::fabs(change) < 1e-8)
            break;
    }
    return jde;
}

// Term moments are asked for many times per year and cost a few hundred
// series evaluations each: each year of this range is worked out once.
constexpr int kCacheFirstYear = 1800;
constexpr int kCacheLastYear = 2200;
constexpr int kCacheYears = kCacheLastYear - kCacheFirstYear + 1;

struct YearTerms {
    SYSTEMTIME moments[24];
};

// 0 = empty, 1 = being filled by one thread, 2 = ready. A thread that finds a
// year being filled works it out itself instead of waiting.
std::atomic<int> g_CacheState[kCacheYears];
YearTerms g_Cache[kCacheYears];

constexpr int kEmpty = 0;
constexpr int kFilling = 1;
constexpr int kReady = 2;

// The moment as the wall clock of China Standard Time shows it, to the
// second (rounded down, so that the day is the instant's day); zeroed where
// FILETIME cannot hold it.
SYSTEMTIME ComputeTermTime(int year, int term)
{
    const double jde = TermJde(year, term);
    const double decimalYear = 2000.0 + (jde - kJan1Of2000) / 365.2425;
    const double jd = jde - DeltaT(decimalYear) / kSecondsPerDay + kChinaStandardTimeDays;
    const double seconds = std::floor((jd - kFileTimeEpochJd) * kSecondsPerDay);
    SYSTEMTIME st{};
    // FILETIME's last whole second; its ticks still fit a signed 64-bit count.
    constexpr double kLastSecond =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / kTicksPerSecond);
    if (!(seconds >= 0.0 && seconds <= kLastSecond))
        return st;
    auto ticks = static_cast<std::uint64_t>(static_cast<std::int64_t>(seconds) * kTicksPerSecond);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    if (!FileTimeToSystemTime(&ft, &st))
        st = SYSTEMTIME{};
    return st;
}

} // namespace

// Years whose terms can fall in FILETIME's range (1601-01-01 .. 30828-09-14);
// any other year, or a term number outside 0..23, gives a zeroed record.
SYSTEMTIME GetTermTime(int year, int term)
{
    if (term < 0 || term > 23 || year < 1600 || year > 30828)
        return SYSTEMTIME{};
    if (year < kCacheFirstYear || year > kCacheLastYear) {
        // Far years: each thread keeps the last odd and the last even year it
        // asked for, as a month's days ask for it and its neighbour again and
        // again.
        thread_local int lastYears[2] = {0, 0}; // 0: none, never a year that gets here
        thread_local YearTerms last[2];
        const int slot = year & 1;
        if (lastYears[slot] != year) {
            for (int k = 0; k < 24; ++k)
                last[slot].moments[k] = ComputeTermTime(year, k);
            lastYears[slot] = year;
        }
        return last[slot].moments[term];
    }
    const int slot = year - kCacheFirstYear; // 0..kCacheYears-1
    std::atomic<int>& state = g_CacheState[slot];
    if (state.load(std::memory_order_acquire) == kReady)
        return g_Cache[slot].moments[term];
    int expected = kEmpty;
    if (!state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel))
        return ComputeTermTime(year, term);
    for (int k = 0; k < 24; ++k)
        g_Cache[slot].moments[k] = ComputeTermTime(year, k);
    state.store(kReady, std::memory_order_release);
    return g_Cache[slot].moments[term];
}
