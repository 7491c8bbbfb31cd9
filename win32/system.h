#pragma once
// Paths and registry values in UTF-16, so that any folder name works
// whatever the system's code page; system programs and DLLs by their full
// path, so that nothing is run or loaded from the program's folder by chance.
#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// The full path of hModule's file (the executable by default); empty on failure.
std::wstring ModuleFileName(HMODULE hModule = nullptr);

// The running program's folder, with a final backslash only for a drive root
// ("C:\"), as the system writes it; empty on failure.
std::wstring ProgramFolder();
// The running program's file name without its extension.
std::wstring ProgramBaseName();

// Writes a REG_SZ value, creating the key; false on failure.
bool WriteRegString(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName,
                    std::wstring_view value);
// Deletes a value; true when it is gone afterwards (also when there was none).
bool DeleteRegValue(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName);

// The system's own folder (GetSystemDirectoryW), without a final backslash;
// empty on failure.
std::wstring SystemFolder();
// The full path of a file in the system folder; empty when the folder is unknown.
std::wstring SystemFilePath(std::wstring_view fileName);

// Starts the program at its full path with these arguments, the window shown
// as nShow; nothing is looked for on the search path. False when it did not start.
bool StartProgram(const std::wstring& exePath, std::wstring_view arguments, int nShow);

// Loads a DLL of the system folder (a bare file name), never one of the
// program's or the current folder; nullptr on failure.
HMODULE LoadSystemDll(const wchar_t* pszFileName);

// Takes the program's and the current folder out of the DLL search for the
// whole process, where the system knows how, so that DLLs that system code
// loads later come from the system folder too. Call first thing.
void UseSafeDllSearch();

} // namespace win32
