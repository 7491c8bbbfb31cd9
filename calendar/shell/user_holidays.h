// The user's own holiday file, the one zel's dialogs write, and the schedule
// read again once they have written it.
#pragma once

#include "holidays.h"

#include <windows.h>

#include <string>

// %APPDATA%\zel\节假日.txt; empty when APPDATA is not set.
std::wstring UserHolidayFilePath();

// The pasted holidays written into the file at path as its lines (see
// ImportIntoHolidayFile), its folder made if missing; the file is replaced
// whole or not at all. today: yyyymmdd. Returns 0 or the Win32 error.
DWORD SaveHolidayImport(const std::wstring& path, const HolidayFile& pasted, int today);

// The schedule as the user's files now give it, read as at start-up.
CHolidaySchedule ReloadHolidaySchedule();
