#include "holiday_files.h"

#include "file_write.h"
#include "system.h"
#include "text.h"

#include <windows.h>

#include <cstdlib>

namespace {

constexpr size_t kMaxHolidayFileBytes = 1 << 20; // a year takes about 2 KB
const wchar_t kHolidayFileName[] = L"节假日.txt";

} // namespace

std::vector<std::wstring> HolidayFilePaths()
{
    std::vector<std::wstring> paths;
    const std::wstring program = win32::ModuleFileName();
    const size_t slash = program.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        paths.push_back(program.substr(0, slash + 1) + kHolidayFileName);
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData && *appData)
        paths.push_back(std::wstring(appData) + L"\\zel\\" + kHolidayFileName);
    return paths;
}

LoadedHolidays LoadHolidaySchedule(const std::vector<std::wstring>& paths)
{
    LoadedHolidays loaded;
    for (const std::wstring& path : paths) {
        std::string bytes;
        DWORD error = win32::ReadWholeFile(win32::NarrowUtf8(path), bytes, kMaxHolidayFileBytes);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            continue;
        if (error != 0) {
            loaded.faults.push_back({path, 0, win32::WidenUtf8(win32::ErrorText(error))});
            continue;
        }
        HolidayFile file = ReadHolidayFile(bytes, win32::GbkFromUtf8);
        for (const HolidayFault& fault : file.faults)
            loaded.faults.push_back({path, fault.nLine, win32::Widen(fault.reason)});
        loaded.schedule.Merge(file.days);
    }
    return loaded;
}

std::wstring HolidayFaultMessage(const std::vector<HolidayFileFault>& faults)
{
    std::wstring text = L"节假日文件中有以下错误，这些行未被采用，其余各行照常使用：\n\n";
    for (size_t i = 0; i < faults.size() && i < kMaxListedFaults; ++i) {
        const HolidayFileFault& fault = faults[i];
        text += fault.file;
        if (fault.nLine > 0)
            text += L" 第 " + std::to_wstring(fault.nLine) + L" 行";
        text += L"：" + fault.reason + L"\n";
    }
    if (faults.size() > kMaxListedFaults)
        text += L"……另有 " + std::to_wstring(faults.size() - kMaxListedFaults) + L" 处错误\n";
    return text;
}
