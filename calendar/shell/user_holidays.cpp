/*
 * Collects the holiday files around the user's own file, checks that file is unchanged, and writes
 * an import's bytes into it. ReadHolidayImportFiles takes the snapshot, and SameHolidayFile
 * compares a fresh read with it. SaveHolidayImport then writes, stopping at the first fault, and
 * ReloadHolidaySchedule reads everything again afterwards.
 */
#include "user_holidays.h"

#include "holiday_files.h"
#include "holiday_import.h"
#include "text.h"
#include "user_file_save.h"
#include "user_files.h"

#include <windows.h>

#include <vector>

HolidayImportFiles ReadHolidayImportFiles()
{
    HolidayImportFiles files;
    files.target = UserHolidayFilePath();
    // after flips when the user's path is met: earlier files go to earlier, the rest to later. If
    // the path never appears, all go to earlier and current keeps its defaults.
    bool after = false;
    for (const std::string& path : HolidayFilePaths()) {
        if (path == files.target) {
            files.current = ReadUserFile(path);
            after = true;
            continue;
        }
        const UserFileRead read = ReadUserFile(path);
        // Missing, too large or unreadable files are skipped without a message; only the user's
        // own file keeps its fault.
        if (read.result == FileRead::Read)
            (after ? files.later : files.earlier)
                .push_back(ReadHolidaySource(path, read.bytes, win32::GbkFromUtf8));
    }
    return files;
}

bool SameHolidayFile(const HolidayImportFiles& a, const HolidayImportFiles& b)
{
    // Only the user's file is compared, not earlier or later ones. Two Missing reads with empty
    // bytes count as the same.
    return a.target == b.target && a.current.result == b.current.result &&
           a.current.bytes == b.current.bytes;
}

std::wstring SaveHolidayImport(const HolidayImportFiles& read, const HolidayFileUpdate& update)
{
    // A Missing file is written new; TooLarge or Failed stops before the folder or file is
    // touched.
    if (read.current.result != FileRead::Read && read.current.result != FileRead::Missing)
        return ReadFaultText(read.current);
    if (!update.refused.empty())
        return win32::Widen(update.refused);
    if (std::wstring reason = MakeUserZelFolder(read.target); !reason.empty())
        return reason;
    return WriteUserFile(read.target, update.bytes);
}

CHolidaySchedule ReloadHolidaySchedule()
{
    return LoadHolidaySchedule().schedule;
}
