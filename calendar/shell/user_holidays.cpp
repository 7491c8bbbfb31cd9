#include "user_holidays.h"

#include "file_write.h"
#include "holiday_files.h"
#include "holiday_import.h"
#include "text.h"
#include "user_file_save.h"
#include "user_files.h"

#include <windows.h>

#include <vector>

std::wstring SaveHolidayImport(const HolidayFile& pasted, int today)
{
    const std::string target = UserHolidayFilePath();
    if (std::wstring reason = MakeUserZelFolder(target); !reason.empty())
        return reason;

    // The files that apply before the user's own, as zel reads them: the
    // import writes what they leave to be changed.
    std::vector<HolidayFile> earlier;
    for (const std::string& path : HolidayFilePaths()) {
        if (path == target)
            break;
        const UserFileRead read = ReadUserFile(path);
        if (read.result == FileRead::Read)
            earlier.push_back(ReadHolidaySource(path, read.bytes, win32::GbkFromUtf8));
    }
    const UserFileRead current = ReadUserFile(target);
    if (current.result != FileRead::Read && current.result != FileRead::Missing)
        return ReadFaultText(current);

    const HolidayFileUpdate update = ImportIntoHolidayFile(current.bytes, pasted, earlier, today,
                                                           win32::GbkFromUtf8, Utf8FromGbk);
    if (const DWORD error = win32::WriteWholeFile(target, update.bytes))
        return win32::WidenUtf8(win32::ErrorText(error));
    return {};
}

CHolidaySchedule ReloadHolidaySchedule()
{
    return LoadHolidaySchedule().schedule;
}
