// The user's own holiday file written by the import (UserHolidayFilePath(),
// %APPDATA%\zel\节假日.txt), and the schedule read again once it is.
#pragma once

#include "holiday_import.h"
#include "holidays.h"
#include "user_files.h"

#include <string>
#include <vector>

// The files an import is read against, as zel reads them at start-up: the
// holiday files that apply before and after the user's own, and that file.
struct HolidayImportFiles {
    std::string target; // UTF-8; empty when the system names no such folder
    std::vector<HolidayFile> earlier;
    std::vector<HolidayFile> later;
    UserFileRead current;
};
HolidayImportFiles ReadHolidayImportFiles();

// Whether the user's holiday file is still as read.
bool SameHolidayFile(const HolidayImportFiles& a, const HolidayImportFiles& b);

// An import's new bytes (PreviewImport over read) written into the user's
// holiday file, its folder made if missing, the file replaced whole or not
// at all. Returns empty, or why nothing was written (a file that could not
// be read or must not be rewritten, the system's words).
std::wstring SaveHolidayImport(const HolidayImportFiles& read, const HolidayFileUpdate& update);

// The schedule as the user's files now give it, read as at start-up.
CHolidaySchedule ReloadHolidaySchedule();
