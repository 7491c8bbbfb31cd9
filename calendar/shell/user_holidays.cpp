#include "user_holidays.h"

#include "file_write.h"
#include "holiday_files.h"
#include "holiday_import.h"
#include "text.h"

#include <cstdlib>

namespace {

// As the start-up reading takes it: a year takes about 2 KB.
constexpr size_t kMaxHolidayFileBytes = 1 << 20;

std::string Utf8FromGbk(std::string_view gbk)
{
    return win32::NarrowUtf8(win32::Widen(gbk));
}

} // namespace

std::wstring UserHolidayFilePath()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData)
        return {};
    return std::wstring(appData) + L"\\zel\\节假日.txt";
}

DWORD SaveHolidayImport(const std::wstring& path, const HolidayFile& pasted, int today)
{
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    // The folder is the user's own, below APPDATA; a wide path, since the
    // user's name may lie outside the system's code page.
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return ::GetLastError();

    const std::string utf8Path = win32::NarrowUtf8(path);
    std::string bytes;
    DWORD error = win32::ReadWholeFile(utf8Path, bytes, kMaxHolidayFileBytes);
    if (error == ERROR_FILE_NOT_FOUND)
        bytes.clear();
    else if (error != 0)
        return error;
    const HolidayFileUpdate update =
        ImportIntoHolidayFile(bytes, pasted, {}, today, win32::GbkFromUtf8, Utf8FromGbk);
    return win32::WriteWholeFile(utf8Path, update.bytes);
}

CHolidaySchedule ReloadHolidaySchedule()
{
    return LoadHolidaySchedule(HolidayFilePaths()).schedule;
}
