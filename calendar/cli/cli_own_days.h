// zelcal's own days: the user's 纪念日.txt, read from where the holiday files
// are, and --check-days, which shows what a file gives.
#pragma once

#include "cli_platform.h"
#include "views.h"

#include <string>

// The days of the user's files; their faults, and the files that could not
// be read, as warnings on standard error.
COwnDays LoadOwnDays(const GbkToUtf8& toUtf8, CStandardStream& standardError);

// zelcal --check-days FILE ("-": standard input): the days the file gives as
// they are used (a day given twice once), in its order, as lines of its own
// format, then "ok: N 个纪念日"; with faults, the same days and then the
// faults, one a line, and status 2. Throws BadInput when the file cannot be
// read.
int CheckOwnDaysFile(const std::string& path, COutput& out);
