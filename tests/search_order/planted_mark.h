// What the planted files do when they are loaded or started: leave a file
// named after them in their own folder.
#pragma once

#include <windows.h>

inline void LeavePlantedMark(HMODULE hModule, const wchar_t* pszMarkName)
{
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameW(hModule, path, MAX_PATH * 2);
    if (n == 0 || n >= MAX_PATH * 2)
        return;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash || (slash - path) + 1 + lstrlenW(pszMarkName) >= MAX_PATH * 2)
        return;
    lstrcpyW(slash + 1, pszMarkName);
    HANDLE h =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}
