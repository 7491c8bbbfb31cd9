// zel's side of the user's files (see user_files.h): the holiday schedule and
// the own days read once at start-up, never written here, and the message
// that tells what of the files was not used.
#pragma once

#include "user_files.h"

#include <string>
#include <vector>

// The built-in schedule with each file of paths that exists merged, and the
// faults of them all; a missing file is no fault.
UserHolidays LoadHolidaySchedule(const std::vector<std::string>& paths = HolidayFilePaths());

// The user's own days of each file of paths that exists, and their faults.
UserOwnDays LoadOwnDays(const std::vector<std::string>& paths = OwnDaysFilePaths());

// The start-up message: first the files that were not used at all, then the
// lines that were not, of the holiday files and then of the own days' files,
// each group under a heading that says so; the first kMaxListedFaults of
// them, then how many more. Empty without faults.
constexpr size_t kMaxListedFaults = 10;
std::wstring UserFileFaultMessage(const std::vector<UserFileFault>& holidayFaults,
                                  const std::vector<UserFileFault>& ownDayFaults = {});
