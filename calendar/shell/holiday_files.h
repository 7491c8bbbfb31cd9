// The holiday schedule zel shows: the built-in one merged with the user's
// files (beside zel.exe, then %APPDATA%\zel\), read once at start-up and
// never written.
#pragma once

#include "holidays.h"

#include <string>
#include <vector>

// A bad line of a file, or a file that could not be read (nLine 0).
struct HolidayFileFault {
    std::wstring file;
    int nLine = 0;
    std::wstring reason;
};

struct LoadedHolidays {
    CHolidaySchedule schedule;
    std::vector<HolidayFileFault> faults;
};

// The files in the order they apply, as UTF-16 paths; later files' years win.
std::vector<std::wstring> HolidayFilePaths();

// The built-in schedule with each file that exists merged, and the faults
// of them all; a missing file is no fault.
LoadedHolidays LoadHolidaySchedule(const std::vector<std::wstring>& paths);

// The start-up message listing the faults: the first kMaxListedFaults,
// then how many more.
constexpr size_t kMaxListedFaults = 10;
std::wstring HolidayFaultMessage(const std::vector<HolidayFileFault>& faults);
