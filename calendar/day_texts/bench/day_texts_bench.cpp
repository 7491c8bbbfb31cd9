// What one paint, one hover and one lunar query cost in day-text work.
#include "date_query.h"
#include "day_texts.h"

#include <benchmark/benchmark.h>

namespace {

// Months of 1900..2049 in turn, so that no single month's luck decides.
struct MonthCursor {
    int nYear = 1900;
    int nMonth = 1;
    void Next()
    {
        if (++nMonth > 12) {
            nMonth = 1;
            if (++nYear > 2049)
                nYear = 1900;
        }
    }
};

void BM_BuildMonthView(benchmark::State& state)
{
    MonthCursor cursor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildMonthView(cursor.nYear, cursor.nMonth, 15));
        cursor.Next();
    }
}
BENCHMARK(BM_BuildMonthView);

// Everything one paint of the window asks for: the month and the panel.
void BM_OnePaintOfTexts(benchmark::State& state)
{
    MonthCursor cursor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildMonthView(cursor.nYear, cursor.nMonth, 15));
        benchmark::DoNotOptimize(BuildDayPanel(cursor.nYear, cursor.nMonth, 15));
        cursor.Next();
    }
}
BENCHMARK(BM_OnePaintOfTexts);

void BM_BuildDayTip(benchmark::State& state)
{
    MonthCursor cursor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildDayTip(cursor.nYear, cursor.nMonth, 15));
        cursor.Next();
    }
}
BENCHMARK(BM_BuildDayTip);

void BM_FindSolarDate(benchmark::State& state)
{
    int year = 1900;
    for (auto _ : state) {
        DayDate found;
        benchmark::DoNotOptimize(FindSolarDate(year, 12, 29, false, found));
        if (++year > 2049)
            year = 1900;
    }
}
BENCHMARK(BM_FindSolarDate);

// A query that finds nothing scans all 200 months.
void BM_FindSolarDateNotFound(benchmark::State& state)
{
    for (auto _ : state) {
        DayDate found;
        benchmark::DoNotOptimize(FindSolarDate(2010, 5, 1, true, found));
    }
}
BENCHMARK(BM_FindSolarDateNotFound);

} // namespace

BENCHMARK_MAIN();
