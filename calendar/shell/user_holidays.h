// The user's own holiday file written by the import (UserHolidayFilePath(),
// %APPDATA%\zel\节假日.txt), and the schedule read again once it is.
#pragma once

#include "holidays.h"

#include <string>

// The pasted holidays written into the user's holiday file as its lines
// (see ImportIntoHolidayFile), over the files that apply before it; its
// folder is made if missing, and the file replaced whole or not at all.
// today: yyyymmdd. Returns empty, or why nothing was written in the
// system's words.
std::wstring SaveHolidayImport(const HolidayFile& pasted, int today);

// The schedule as the user's files now give it, read as at start-up.
CHolidaySchedule ReloadHolidaySchedule();
