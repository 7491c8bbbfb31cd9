#include "user_holidays.h"

#include "file_write.h"
#include "holiday_files.h"
#include "holiday_import.h"
#include "text.h"
#include "user_files.h"

#include <windows.h>

#include <vector>

namespace {

std::string Utf8FromGbk(std::string_view gbk)
{
    return win32::NarrowUtf8(win32::Widen(gbk));
}

std::wstring ReasonOf(const UserFileRead& read)
{
    static_assert(kMaxUserFileBytes == 1 << 20, "the text names the limit");
    return read.result == FileRead::TooLarge ? L"文件超过 1 MiB" : win32::WidenUtf8(read.error);
}

} // namespace

std::wstring SaveHolidayImport(const HolidayFile& pasted, int today)
{
    const std::string target = UserHolidayFilePath();
    if (target.empty())
        return win32::WidenUtf8(win32::ErrorText(ERROR_ENVVAR_NOT_FOUND));
    // The user's own folder; by its UTF-16 name, which the code page may not hold.
    const std::wstring folder = win32::WidenUtf8(UserZelFolder());
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            return win32::WidenUtf8(win32::ErrorText(error));
    }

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
        return ReasonOf(current);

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
