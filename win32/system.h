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

// The two calls of wtsapi32 that register a window for session changes.
struct SessionCalls {
    BOOL(WINAPI* registerWindow)(HWND, DWORD) = nullptr;
    BOOL(WINAPI* unregisterWindow)(HWND) = nullptr;
};
// wtsapi32's, loaded once from the system folder (it is not one of the
// system's known DLLs, so it is not imported); empty calls where it is missing.
const SessionCalls& SystemSessionCalls();

// While it lives, the window gets WM_WTSSESSION_CHANGE when this session is
// locked, unlocked, switched away from or back to. At logon the terminal
// services may not be ready yet (RPC_S_INVALID_BINDING): the owner calls
// Register again until it succeeds.
class CSessionNotification {
public:
    explicit CSessionNotification(HWND hwnd, const SessionCalls& calls = SystemSessionCalls());
    ~CSessionNotification();
    CSessionNotification(const CSessionNotification&) = delete;
    CSessionNotification& operator=(const CSessionNotification&) = delete;

    // True once registered; false where it failed or the calls are missing.
    bool Register();
    bool Registered() const { return m_bRegistered; }
    // False where wtsapi32 is missing: no retry can help.
    bool Possible() const { return m_calls.registerWindow && m_calls.unregisterWindow; }

private:
    HWND m_hwnd;
    SessionCalls m_calls;
    bool m_bRegistered = false;
};

// Takes the program's and the current folder out of the DLL search for the
// whole process, where the system knows how, so that DLLs that system code
// loads later come from the system folder too. Call first thing.
void UseSafeDllSearch();

} // namespace win32
