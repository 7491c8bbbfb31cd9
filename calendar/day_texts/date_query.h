// The quick query's logic: which months and days its lists offer, and the
// Gregorian date of a lunar date. Portable.
#pragma once

#include "day_texts.h"

#include <string>
#include <vector>

struct QueryMonthItem {
    std::string text; // "5", or "5(闰)" for the leap fifth month
    int nMonth = 0;
    bool bLeap = false;
};

// An item of the query's year list: "1884 光绪十年" for a year whose lunar
// year of that number is a reign year of the Qing, else "1884". The number
// first, which is what the query reads back.
std::string GetQueryYearText(int year);

// "1" to "12"; in lunar mode for a year with a leap month also "%d(闰)",
// right after the regular month of that number.
std::vector<QueryMonthItem> GetQueryMonths(int year, bool lunar);

// Index of the item with exactly this text, or -1.
int FindQueryMonth(const std::vector<QueryMonthItem>& items, const std::string& text);

// Days of the chosen month: lunar (the leap month's own length when leap is
// set and it is the year's leap month) or Gregorian. 0 for a month that does
// not exist.
int GetQueryDayCount(int year, int month, bool lunar, bool leap);

// The Gregorian date of lunar (lunarYear, lunarMonth, lunarDay), in the leap
// month of that number when leap is set. Scans day by day from the Gregorian
// date with the same numbers through at most 200 months; false when no day
// matches.
bool FindSolarDate(int lunarYear, int lunarMonth, int lunarDay, bool leap, DayDate& result);
