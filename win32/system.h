#pragma once
// Paths and registry values in UTF-16, so that any folder name works
// whatever the system's code page; system programs and DLLs by their full
// path, so that nothing is run or loaded from the program's folder by chance.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The data of a REG_BINARY value; nothing when there is no such value, it has
// another type or it cannot be read.
std::optional<std::vector<BYTE>> ReadRegBinary(HKEY hRoot, const wchar_t* pszSubKey,
                                               const wchar_t* pszName);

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

// While it lives, the window gets WM_WTSSESSION_CHANGE when this session is
// locked, unlocked, switched away from or back to. wtsapi32 is not one of the
// system's known DLLs, so it is loaded from the system folder, not imported.
class CSessionNotification {
public:
    explicit CSessionNotification(HWND hwnd);
    ~CSessionNotification();
    CSessionNotification(const CSessionNotification&) = delete;
    CSessionNotification& operator=(const CSessionNotification&) = delete;

    bool Registered() const { return m_bRegistered; }

private:
    HWND m_hwnd;
    bool m_bRegistered = false;
};

// Takes the program's and the current folder out of the DLL search for the
// whole process, where the system knows how, so that DLLs that system code
// loads later come from the system folder too. Call first thing.
void UseSafeDllSearch();

} // namespace win32
