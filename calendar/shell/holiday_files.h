// zel's side of the user's holiday files (see user_files.h): the schedule
// read once at start-up, never written here, and the message that tells
// what of the files was not used.
#pragma once

#include "user_files.h"

#include <string>
#include <vector>

// The built-in schedule with each file of paths that exists merged, and the
// faults of them all; a missing file is no fault.
UserHolidays LoadHolidaySchedule(const std::vector<std::string>& paths = HolidayFilePaths());

// The start-up message: first the files that were not used at all, then the
// lines that were not, each group under a heading that says so; the first
// kMaxListedFaults of them, then how many more.
constexpr size_t kMaxListedFaults = 10;
std::wstring HolidayFaultMessage(const std::vector<UserFileFault>& faults);
