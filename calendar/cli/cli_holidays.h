// zelcal's holiday schedule: the built-in data with the user's files, and
// --check-holidays, which shows what a file gives.
#pragma once

#include "cli_platform.h"
#include "views.h"

#include <string>

// The built-in schedule with the user's files merged; their faults, and the
// files that could not be read, as warnings on standard error.
CHolidaySchedule LoadHolidays(const GbkToUtf8& toUtf8, CStandardStream& standardError);

// zelcal --check-holidays FILE ("-": standard input): every day of the
// schedule that the file decides once merged onto the built-in data, in date
// order as lines of the file's own format (a 无 line as its day of kind 无),
// then "ok: N 天"; with faults, the same days and then the faults, one a
// line, and status 2. Throws BadInput when the file cannot be read.
int CheckHolidayFile(const std::string& path, COutput& out);
