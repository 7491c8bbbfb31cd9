/*
 * Keeps keytalk's settings in two places: marker files whose presence is the setting, and the
 * autorun value under the user's Run key, with Windows' StartupApproved record checked beside it.
 * Each change reads the store back, so callers learn whether the setting now holds rather than
 * whether a call succeeded.
 */
#include "settings.h"

#include "system.h"

#include <windows.h>

bool MarkerPresent(const char* pszPath)
{
    DWORD attr = GetFileAttributesA(pszPath);
    // A missing file, or any failure to read its attributes, counts as absent.
    if (attr == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attr & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

bool CreateMarker(const char* pszPath)
{
    HANDLE h = CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    // Read back: a read-only marker that could not be cut still counts, a
    // hidden one that was opened still does not.
    return MarkerPresent(pszPath);
}

bool DeleteMarker(const char* pszPath)
{
    DeleteFileA(pszPath);
    return !MarkerPresent(pszPath);
}

std::wstring BuildExePath(const std::wstring& folder, const std::wstring& exeName)
{
    std::wstring joined = folder + L"\\" + exeName + L".exe";
    // A leading pair is copied before the loop, so \\srv\share stays a network path; "C:\" plus
    // "kt" joins to C:\\kt.exe, which becomes C:\kt.exe.
    std::wstring::size_type start = joined.compare(0, 2, L"\\\\") == 0 ? 2 : 0;
    std::wstring path = joined.substr(0, start);
    // Left to right, each "\\" pair becomes one backslash.
    for (std::wstring::size_type i = start; i < joined.size(); ++i) {
        path += joined[i];
        if (joined[i] == L'\\' && i + 1 < joined.size() && joined[i + 1] == L'\\')
            ++i;
    }
    return path;
}

std::wstring AutorunCommand(const std::wstring& exePath)
{
    return L"\"" + exePath + L"\"";
}

bool WriteAutorun(const std::wstring& exePath)
{
    return win32::WriteRegString(HKEY_CURRENT_USER, kRunKey, kRunValue, AutorunCommand(exePath));
}

bool DeleteAutorun()
{
    // The result is ignored, so only the per-user value decides success.
    win32::DeleteRegValue(HKEY_LOCAL_MACHINE, kOldRunKey, kRunValue);
    return win32::DeleteRegValue(HKEY_CURRENT_USER, kRunKey, kRunValue);
}

bool StartupRecordSaysOff(std::span<const BYTE> record)
{
    // Only the low bit of the first byte counts: 03 says off, 02 says on, and an empty record says
    // nothing.
    return !record.empty() && (record[0] & 1) != 0;
}

bool StartupSwitchedOff()
{
    const auto record = win32::ReadRegBinary(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue);
    return record && StartupRecordSaysOff(*record);
}

bool ClearStartupSwitchOff()
{
    if (!StartupSwitchedOff())
        return true;
    win32::DeleteRegValue(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue);
    return !StartupSwitchedOff();
}
