#include "settings.h"

#include <windows.h>

bool MarkerPresent(const char* pszPath)
{
    DWORD attr = GetFileAttributesA(pszPath);
    if (attr == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attr & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

void CreateMarker(const char* pszPath)
{
    HANDLE h = CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

void DeleteMarker(const char* pszPath)
{
    DeleteFileA(pszPath);
}

std::string BuildExePath(const std::string& folder, const std::string& exeName)
{
    std::string joined = folder + "\\" + exeName + ".exe";
    std::string::size_type start = joined.compare(0, 2, "\\\\") == 0 ? 2 : 0;
    std::string path = joined.substr(0, start);
    // Left to right, each "\\" pair becomes one backslash.
    for (std::string::size_type i = start; i < joined.size(); ++i) {
        path += joined[i];
        if (joined[i] == '\\' && i + 1 < joined.size() && joined[i + 1] == '\\')
            ++i;
    }
    return path;
}

std::string AutorunCommand(const std::string& exePath)
{
    return "\"" + exePath + "\"";
}

void WriteAutorun(const std::string& exePath)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS)
        return;
    std::string data = AutorunCommand(exePath);
    RegSetValueExA(hKey, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
    RegCloseKey(hKey);
}

void DeleteAutorun()
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(hKey, kRunValue);
    RegCloseKey(hKey);
}
