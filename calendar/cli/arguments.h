// zelcal's command line: the options and values, and the checks of dates and
// numbers with the message each failure gives.
#pragma once

#include "day_texts.h"
#include "ics_writer.h"

#include <optional>
#include <string>
#include <vector>

constexpr int kExitBadInput = 2;

// Bad input: one line on stderr and exit status 2.
struct BadInput {
    std::string message;
};

struct Arguments {
    bool bHelp = false;
    bool bVersion = false;
    bool bTsv = false;
    bool bLunar = false;
    bool bLeap = false;
    bool bHolidays = false;               // --holidays: a year's schedule, or with --ics its events
    bool bLeave = false;                  // --leave [N]: with --holidays YEAR, the leave plans
    std::optional<std::string> leaveDays; // its N as typed
    std::string checkHolidays;            // --check-holidays FILE ("-": standard input)
    bool bDays = false;                   // --days: a year's own days
    std::string checkDays;                // --check-days FILE ("-": standard input)
    std::string outputPath;               // -o; empty (or "-") for standard output
    std::vector<std::string> values;
    IcsOptions ics;
};

// Throws BadInput or IcsBadInput.
Arguments ParseArguments(int argc, char** argv);

// A decimal number, optionally negative; nothing else in the text.
std::optional<long long> ParseNumber(const std::string& text);

// A year in 1..9999 and a month in 1..12; what names the value in the message.
// A reign year of the Qing is no Gregorian year: a fault that says so.
int CheckYear(const std::string& text, const char* what);
int CheckMonth(const std::string& text, const char* what);
// --leave's N: 1..kMaxLeaveDays.
int CheckLeaveDays(const std::string& text);
// A year in first..last, for what can only be in a table's years.
int CheckYearIn(const std::string& text, const char* what, int first, int last);

// "YYYY-MM-DD" (month and day of one or two digits).
DayDate ParseDate(const std::string& text);

// The Gregorian date of --lunar YEAR MONTH DAY [--leap]; YEAR also a reign
// year of the Qing (光绪10, 光绪十年, 光绪10年, 光绪元年).
DayDate FindLunar(const Arguments& args);
