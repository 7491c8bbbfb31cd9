// Speed of the engine's operations and of one month view's engine work,
// beside the straightforward forms of the same algorithms.
#include "calendar_engine.h"
#include "reference_engine.h"
#include "test_dates.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Every day from kDomainFirst to kDomainLast, built once on first use. The benchmarks cycle
// through the days so that their times average over the whole domain rather than one day.
const std::vector<Ymd>& DomainDays()
{
    static const std::vector<Ymd> days = [] {
        std::vector<Ymd> all;
        ForEachDay(kDomainFirst, kDomainLast, [&](Ymd d) { all.push_back(d); });
        return all;
    }();
    return days;
}

// Cycles through the domain, one day per call.
class DayCursor {
public:
    // The reference returned points into the static list, so it stays valid. The cursor wraps to
    // the first day after the last.
    const Ymd& Next()
    {
        const Ymd& d = DomainDays()[m_nIndex];
        if (++m_nIndex == DomainDays().size())
            m_nIndex = 0;
        return d;
    }

private:
    std::size_t m_nIndex = 0;
};

void BM_SolarToLunar(benchmark::State& state)
{
    DayCursor days;
    for (auto _ : state) {
        LunarDate lunar = Convert(days.Next());
        // DoNotOptimize keeps the compiler from dropping a result that is never used.
        benchmark::DoNotOptimize(lunar);
    }
}
BENCHMARK(BM_SolarToLunar);

void BM_SolarToLunarReference(benchmark::State& state)
{
    DayCursor days;
    for (auto _ : state) {
        const Ymd& d = days.Next();
        // The reference conversion works in place, so the solar date goes in through the
        // LunarDate's own fields.
        LunarDate lunar;
        lunar.nYear = d.year;
        lunar.nMonth = d.month;
        lunar.nDay = d.day;
        reference::SolarToLunar(lunar);
        benchmark::DoNotOptimize(lunar);
    }
}
BENCHMARK(BM_SolarToLunarReference);

void BM_GetTermName(benchmark::State& state)
{
    DayCursor days;
    for (auto _ : state) {
        const Ymd& d = days.Next();
        benchmark::DoNotOptimize(GetTermName(d.year, d.month, d.day));
    }
}
BENCHMARK(BM_GetTermName);

// Terms worked out from the series, as on the first use of a year: years
// 2500..2599 in turn, past the range kept for good, so each of them is
// worked out whole once per pass (the time of one term is a 24th of it).
void BM_GetTermTimeUncached(benchmark::State& state)
{
    int year = 2500;
    int term = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetTermTime(year, term));
        // After the 24 terms of a year, the benchmark moves to the next year, wrapping from 2599
        // back to 2500.
        if (++term == 24) {
            term = 0;
            year = year == 2599 ? 2500 : year + 1;
        }
    }
}
BENCHMARK(BM_GetTermTimeUncached)->Unit(benchmark::kMicrosecond);

// Argument: which (1 year, 2 month, 3 day).
void BM_GetGanZhi(benchmark::State& state)
{
    DayCursor days;
    // range(0) is the Arg registered below, so each of the three runs times one kind.
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Ymd& d = days.Next();
        LunarDate date;
        date.nYear = d.year;
        date.nMonth = d.month;
        date.nDay = d.day;
        benchmark::DoNotOptimize(GetGanZhi(date, which));
    }
}
BENCHMARK(BM_GetGanZhi)->Arg(1)->Arg(2)->Arg(3);

void BM_GetSolarFestival(benchmark::State& state)
{
    DayCursor days;
    for (auto _ : state) {
        const Ymd& d = days.Next();
        benchmark::DoNotOptimize(GetSolarFestival(d.year, d.month, d.day));
    }
}
BENCHMARK(BM_GetSolarFestival);

void BM_GetLunarFestival(benchmark::State& state)
{
    // Lunar dates walk 1900-01-01 onward with every month taken as 30 days, wrapping after 2050.
    // The last argument is false, so no leap month is asked about.
    int year = 1900;
    int month = 1;
    int day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetLunarFestival(year, month, day, false));
        if (++day > 30) {
            day = 1;
            if (++month > 12) {
                month = 1;
                year = year == 2050 ? 1900 : year + 1;
            }
        }
    }
}
BENCHMARK(BM_GetLunarFestival);

void BM_GetWeekFestival(benchmark::State& state)
{
    DayCursor days;
    for (auto _ : state) {
        const Ymd& d = days.Next();
        benchmark::DoNotOptimize(GetWeekFestival(d.year, d.month, d.day));
    }
}
BENCHMARK(BM_GetWeekFestival);

// What the month grid asks of the engine for its 42 cells: the conversion,
// the term and the three festival lookups, months 1900-02 .. 2049-12 in turn.
template <bool kReference> void MonthView(benchmark::State& state)
{
    int year = 1900;
    int month = 2;
    for (auto _ : state) {
        Ymd cell{year, month, 1};
        // The benchmark steps back DayOfWeek days from the 1st to the Sunday that opens the grid,
        // then takes the 42 cells from there.
        for (int w = DayOfWeek(year, month, 1); w > 0; --w)
            cell = PrevDay(cell);
        for (int i = 0; i < 42; ++i, cell = NextDay(cell)) {
            LunarDate lunar;
            lunar.nYear = cell.year;
            lunar.nMonth = cell.month;
            lunar.nDay = cell.day;
            if constexpr (kReference) {
                reference::SolarToLunar(lunar);
                benchmark::DoNotOptimize(reference::GetTermName(cell.year, cell.month, cell.day));
                // The conversion's output feeds the lunar festival lookup, so the conversion must
                // come first.
                benchmark::DoNotOptimize(reference::GetLunarFestival(lunar.nYear, lunar.nMonth,
                                                                     lunar.nDay, lunar.bLeap));
                benchmark::DoNotOptimize(
                    reference::GetSolarFestival(cell.year, cell.month, cell.day));
                benchmark::DoNotOptimize(
                    reference::GetWeekFestival(cell.year, cell.month, cell.day));
            } else {
                SolarToLunar(lunar);
                benchmark::DoNotOptimize(GetTermName(cell.year, cell.month, cell.day));
                benchmark::DoNotOptimize(
                    GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap));
                benchmark::DoNotOptimize(GetSolarFestival(cell.year, cell.month, cell.day));
                benchmark::DoNotOptimize(GetWeekFestival(cell.year, cell.month, cell.day));
            }
        }
        // After 2049-12 the year wraps to 1900 and the month is reset to 2, so the run keeps to
        // 1900-02 .. 2049-12.
        if (++month > 12) {
            month = 1;
            year = year == 2049 ? 1900 : year + 1;
            if (year == 1900)
                month = 2;
        }
    }
}

void BM_MonthView(benchmark::State& state)
{
    MonthView<false>(state);
}
BENCHMARK(BM_MonthView)->Unit(benchmark::kMicrosecond);

void BM_MonthViewReference(benchmark::State& state)
{
    MonthView<true>(state);
}
BENCHMARK(BM_MonthViewReference)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
