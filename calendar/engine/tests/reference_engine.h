// Straightforward forms of the engine's algorithms, step by step as first
// written: year and month walks from the table's first year, month bits counted one by one, a
// substring search through the festival tables. The tests and the benchmark
// hold the engine's faster forms against them over the whole domain.
#pragma once

#include "calendar_engine.h"

#include <string>

namespace reference {

// For years 1 and later.
int DayOfWeek(int year, int month, int day);
int DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2);

int LunarYearDays(int lunarYear);
int LunarMonthDays(int lunarYear, int month);
int LeapMonthDays(int lunarYear);

// Only for dates of the domain, the table's days.
void SolarToLunar(LunarDate& date);

// For the table's years: the same series, solved by halving the month.
SYSTEMTIME GetTermTime(int year, int term);
std::string GetTermName(int year, int month, int day);

// Only for real dates of the domain's years.
std::string GetSolarFestival(int year, int month, int day);
std::string GetLunarFestival(int lunarYear, int lunarMonth, int lunarDay, bool leap);
std::string GetWeekFestival(int year, int month, int day);

} // namespace reference
