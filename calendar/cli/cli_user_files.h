// What zelcal says of the user's files, holiday files and 纪念日.txt alike: the
// faults of those it reads at every run, on standard error, and the file that
// a --check-... option reads and whose faults it prints.
#pragma once

#include "cli_platform.h"
#include "views.h"

#include <string>
#include <vector>

// What --check-... calls standard input in its faults.
inline constexpr char kStandardInputName[] = "<stdin>";

// Each fault as one line on standard error: "zelcal: PATH:LINE: reason", or
// "zelcal: cannot read PATH: why" for a file that could not be read.
void ReportFileFaults(const std::vector<UserFileFault>& faults, const GbkToUtf8& toUtf8,
                      CStandardStream& standardError);

// The bytes of FILE, or of standard input for "-". Throws BadInput when they
// cannot be read.
std::string ReadCheckedFile(const std::string& path);

// The faults of a checked file, one a line: "PATH:LINE: reason", PATH as
// given, or kStandardInputName for "-".
void PrintFileFaults(COutput& out, const std::string& path,
                     const std::vector<HolidayFault>& faults);
