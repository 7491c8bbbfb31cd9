// The user's files on Windows: the program's folder and %APPDATA%\zel\,
// reached through UTF-16 paths (see win32/file_write.h).
#include "user_files.h"

#include "file_write.h"
#include "system.h"
#include "text.h"

#include <windows.h>

std::string ProgramFileFolder()
{
    const std::wstring program = win32::ModuleFileName();
    // Either slash counts, and the last one is kept: "C:\zel\zelcal.exe" gives "C:\zel\"; a path
    // without one gives an empty folder.
    const size_t slash = program.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string()
                                       : win32::NarrowUtf8(program.substr(0, slash + 1));
}

std::string UserZelFolder()
{
    // The process's own environment: the C library's copy misses later changes.
    DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    // With no buffer the call returns the size including the terminator, and 0 when APPDATA is
    // unset, so 1 or less leaves no folder.
    if (length <= 1)
        return {};
    std::wstring appData(length, L'\0');
    length = GetEnvironmentVariableW(L"APPDATA", appData.data(), length);
    // The filling call returns the characters copied, without the terminator; a value that grew
    // between the two calls returns a size at least as large as the buffer, and that counts as
    // failure too.
    if (length == 0 || length >= appData.size())
        return {};
    appData.resize(length);
    return win32::NarrowUtf8(appData) + "\\zel\\";
}

std::vector<std::string> FileNamesIn(const std::string& folder)
{
    return win32::FileNamesIn(folder);
}

UserFileRead ReadUserFile(const std::string& path)
{
    UserFileRead read;
    const DWORD error = win32::ReadWholeFile(path, read.bytes, kMaxUserFileBytes);
    if (error == 0) {
        read.result = FileRead::Read;
    } else if (error == ERROR_FILE_TOO_LARGE) {
        read.result = FileRead::TooLarge;
    } else if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        read.result = FileRead::Failed;
        read.error = win32::ErrorText(error);
    }
    return read;
}
