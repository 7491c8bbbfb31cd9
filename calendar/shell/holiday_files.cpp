#include "holiday_files.h"

#include "file_write.h"
#include "text.h"

#include <windows.h>

#include <cstdlib>

namespace {

constexpr size_t kMaxHolidayFileBytes = 1 << 20; // a year takes about 2 KB
constexpr UINT kGbkCodePage = 936;
const wchar_t kHolidayFileName[] = L"节假日.txt";

std::wstring WideFromUtf8(std::string_view utf8)
{
    int size = static_cast<int>(utf8.size());
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// False for text that is not UTF-8 or that GBK cannot hold.
bool GbkFromUtf8(std::string_view utf8, std::string& gbk)
{
    int size = static_cast<int>(utf8.size());
    if (size == 0) {
        gbk.clear();
        return true;
    }
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    BOOL usedDefault = FALSE;
    int bytes = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                    nullptr, 0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault)
        return false;
    gbk.assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, gbk.data(), bytes,
                        nullptr, &usedDefault);
    return !usedDefault;
}

} // namespace

std::vector<std::wstring> HolidayFilePaths()
{
    std::vector<std::wstring> paths;
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        DWORD length =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            break;
        if (length < program.size()) {
            program.resize(length);
            size_t slash = program.find_last_of(L"\\/");
            if (slash != std::wstring::npos)
                paths.push_back(program.substr(0, slash + 1) + kHolidayFileName);
            break;
        }
        program.resize(program.size() * 2);
    }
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
        DWORD error = win32::ReadWholeFile(Utf8FromWide(path), bytes, kMaxHolidayFileBytes);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            continue;
        if (error != 0) {
            loaded.faults.push_back({path, 0, WideFromUtf8(win32::ErrorText(error))});
            continue;
        }
        HolidayFile file = ReadHolidayFile(bytes, GbkFromUtf8);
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
