/*
 * Registry, system-folder, process and DLL-loading helpers. System DLLs are loaded from System32,
 * and newer kernel32 exports are looked up at run time so the code also runs where they are
 * missing. Session-change notifications go through WTS functions taken from wtsapi32.dll once;
 * CSessionNotification registers a window with them and unregisters it on destruction.
 */
#include "system.h"

#include <wtsapi32.h>

namespace win32 {

namespace {

// LOAD_LIBRARY_SEARCH_* and SetDefaultDllDirectories came with Windows 8 and
// an update of Windows 7; without them the flags make LoadLibraryExW fail.
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFn SetDefaultDllDirectoriesFunction()
{
    // Looked up once. The value is null where kernel32 lacks the export, and LoadSystemDll and
    // UseSafeDllSearch pick their path from that.
    static const auto fn = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    return fn;
}

} // namespace

bool WriteRegString(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName,
                    std::wstring_view value)
{
    HKEY hKey = nullptr;
    // Creates any missing keys along pszSubKey, asking only for the right to set values.
    if (::RegCreateKeyExW(hRoot, pszSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data(value);
    // The byte count includes the terminator, as REG_SZ data expects: "ab" is (2 + 1) * 2 = 6
    // bytes.
    const LONG rc =
        ::RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

bool DeleteRegValue(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName)
{
    HKEY hKey = nullptr;
    const LONG opened = ::RegOpenKeyExW(hRoot, pszSubKey, 0, KEY_SET_VALUE, &hKey);
    if (opened == ERROR_FILE_NOT_FOUND)
        return true; // no key, so no value
    if (opened != ERROR_SUCCESS)
        return false;
    const LONG rc = ::RegDeleteValueW(hKey, pszName);
    ::RegCloseKey(hKey);
    // A missing key or value counts as deleted, so deleting twice also returns true.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

std::optional<std::vector<BYTE>> ReadRegBinary(HKEY hRoot, const wchar_t* pszSubKey,
                                               const wchar_t* pszName)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(hRoot, pszSubKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<BYTE> data;
    DWORD type = 0;
    // Starting at ERROR_MORE_DATA makes the loop run at least once. After three reads that each
    // find the value grown, the result is nullopt.
    LONG rc = ERROR_MORE_DATA;
    // The value may grow between the size query and the read.
    for (int tries = 0; tries < 3 && rc == ERROR_MORE_DATA; ++tries) {
        DWORD size = 0;
        rc = ::RegQueryValueExW(hKey, pszName, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS)
            break;
        data.resize(size);
        rc = ::RegQueryValueExW(hKey, pszName, nullptr, &type, data.data(), &size);
        // Trimmed to the bytes actually written, which may be fewer than the size the query
        // reported.
        data.resize(size);
    }
    ::RegCloseKey(hKey);
    // A value of another type is refused even when it was read.
    if (rc != ERROR_SUCCESS || type != REG_BINARY)
        return std::nullopt;
    return data;
}

std::wstring SystemFolder()
{
    // The first call tells the size, terminator included.
    const UINT size = ::GetSystemDirectoryW(nullptr, 0);
    if (size == 0)
        return {};
    std::wstring folder(size, L'\0');
    const UINT n = ::GetSystemDirectoryW(folder.data(), size);
    // n at or above size means the folder needed more room than the first call reported, which is
    // treated as failure.
    if (n == 0 || n >= size)
        return {};
    folder.resize(n);
    // Drops a trailing backslash so that SystemFilePath adds exactly one.
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

std::wstring SystemFilePath(std::wstring_view fileName)
{
    std::wstring folder = SystemFolder();
    if (folder.empty())
        return {};
    return folder + L"\\" + std::wstring(fileName);
}

bool StartProgram(const std::wstring& exePath, std::wstring_view arguments, int nShow)
{
    if (exePath.empty())
        return false;
    // The program's own name comes first on its command line, quoted.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty())
        commandLine += L" " + std::wstring(arguments);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(nShow);
    PROCESS_INFORMATION pi = {};
    // Passing exePath as the application name means no search for the program. FALSE means no
    // handles are inherited.
    if (!::CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

HMODULE LoadSystemDll(const wchar_t* pszFileName)
{
    if (SetDefaultDllDirectoriesFunction())
        return ::LoadLibraryExW(pszFileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // An older system: the full path, and the DLL's own folder first for
    // what it imports in turn.
    const std::wstring path = SystemFilePath(pszFileName);
    if (path.empty())
        return nullptr;
    // With a full path, this flag makes the DLL's dependencies resolve from its own folder first.
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

const SessionCalls& SystemSessionCalls()
{
    // Built once. If the DLL or an export is missing, the fields keep their SessionCalls defaults.
    // The module is never freed, so the pointers stay valid for the whole program.
    static const SessionCalls calls = [] {
        SessionCalls c;
        if (HMODULE hWts = LoadSystemDll(L"wtsapi32.dll")) {
            c.registerWindow = reinterpret_cast<decltype(c.registerWindow)>(
                reinterpret_cast<void*>(GetProcAddress(hWts, "WTSRegisterSessionNotification")));
            c.unregisterWindow = reinterpret_cast<decltype(c.unregisterWindow)>(
                reinterpret_cast<void*>(GetProcAddress(hWts, "WTSUnRegisterSessionNotification")));
        }
        return c;
    }();
    return calls;
}

CSessionNotification::CSessionNotification(HWND hwnd, const SessionCalls& calls)
    : m_hwnd(hwnd), m_calls(calls)
{
    // Register is guarded by m_bRegistered, so calling it again later retries without registering
    // twice.
    Register();
}

bool CSessionNotification::Register()
{
    if (!m_bRegistered && m_hwnd && Possible())
        m_bRegistered = m_calls.registerWindow(m_hwnd, NOTIFY_FOR_THIS_SESSION) != FALSE;
    return m_bRegistered;
}

// Before the window is destroyed, as the system asks.
CSessionNotification::~CSessionNotification()
{
    // Only a registration that succeeded is undone.
    if (m_bRegistered)
        m_calls.unregisterWindow(m_hwnd);
}

void UseSafeDllSearch()
{
    if (const auto setDefault = SetDefaultDllDirectoriesFunction())
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Takes the current folder out of the search where the call above is unknown.
    using SetDllDirectoryFn = BOOL(WINAPI*)(LPCWSTR);
    static const auto setDllDirectory = reinterpret_cast<SetDllDirectoryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDllDirectoryW")));
    if (setDllDirectory)
        setDllDirectory(L"");
}

} // namespace win32
