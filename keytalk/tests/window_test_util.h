// Helpers for tests that drive real windows under Wine.
#pragma once

#include "text.h"

#include <windows.h>

#include <oleacc.h> // after windows.h, which it needs

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Pumps this thread's messages until cond() holds or timeoutMs passes.
inline bool PumpUntil(const std::function<bool()>& cond, DWORD timeoutMs = 5000)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (cond())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The window's text as the system holds it (UTF-16), whatever the code page.
inline std::wstring WindowTextW(HWND hwnd)
{
    wchar_t buf[256] = {};
    int n = GetWindowTextW(hwnd, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

// The same as GBK, to compare with the program's own texts.
inline std::string WindowText(HWND hwnd)
{
    return win32::Narrow(WindowTextW(hwnd));
}

inline RECT WindowRect(HWND hwnd)
{
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Presses the left button at a screen point, moves by (dx, dy), releases:
// real input, as the user's mouse makes it. Call it from a thread of its own
// while the windows' thread pumps its messages.
inline void DragWithTheMouse(POINT at, int dx, int dy)
{
    auto move = [](int x, int y, DWORD flags) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
        SendInput(1, &in, sizeof in);
        Sleep(20); // paces the input thread only; the test waits on conditions
    };
    move(at.x, at.y, 0);
    move(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 5; ++i)
        move(at.x + dx * i / 5, at.y + dy * i / 5, 0);
    move(at.x + dx, at.y + dy, MOUSEEVENTF_LEFTUP);
}

// Wine names itself through an export of its ntdll.
inline bool RunsOnWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// COM on this thread for as long as the object lives.
class CComThread {
public:
    CComThread() : m_hr(CoInitialize(nullptr)) {}
    ~CComThread()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    CComThread(const CComThread&) = delete;
    CComThread& operator=(const CComThread&) = delete;

private:
    HRESULT m_hr;
};

// What a screen reader learns of a window from the system's standard object
// of its client area (oleacc): its name and role, and its state.
struct AccessibleInfo {
    HRESULT hrObject = E_FAIL; // AccessibleObjectFromWindow
    bool bNamed = false;       // false: the object gives no name at all
    std::wstring name;         // UTF-16, as the system hands it out
    LONG role = -1;
    LONG state = -1;
};

inline AccessibleInfo ReadAccessible(HWND hwnd)
{
    AccessibleInfo info;
    IAccessible* acc = nullptr;
    info.hrObject = AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                               IID_IAccessible, reinterpret_cast<void**>(&acc));
    if (FAILED(info.hrObject) || !acc)
        return info;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    // S_FALSE and a null string: the object has no name.
    if (acc->get_accName(self, &name) == S_OK && name) {
        info.bNamed = true;
        info.name.assign(name, SysStringLen(name));
    }
    SysFreeString(name);
    VARIANT value = {};
    if (acc->get_accRole(self, &value) == S_OK && value.vt == VT_I4)
        info.role = value.lVal;
    VariantClear(&value);
    if (acc->get_accState(self, &value) == S_OK && value.vt == VT_I4)
        info.state = value.lVal;
    VariantClear(&value);
    acc->Release();
    return info;
}

// The Run key that keytalk writes (the user's) and the one an earlier version wrote.
inline const wchar_t* RunKeyOf(HKEY hRoot)
{
    return hRoot == HKEY_LOCAL_MACHINE ? L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"
                                       : L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
}

// The value "ktlk" of a Run key (read as UTF-16), or "<none>".
inline std::wstring ReadAutorun(HKEY hRoot = HKEY_CURRENT_USER)
{
    wchar_t buf[MAX_PATH * 2] = {};
    DWORD size = sizeof buf - sizeof buf[0]; // always terminated
    DWORD type = 0;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(hRoot, RunKeyOf(hRoot), 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return L"<none>";
    LONG rc = RegQueryValueExW(hKey, L"ktlk", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS)
        return L"<none>";
    if (type != REG_SZ)
        return L"<not REG_SZ>";
    return std::wstring(buf);
}

inline void WriteAutorunRaw(const std::wstring& data, HKEY hRoot = HKEY_CURRENT_USER)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(hRoot, RunKeyOf(hRoot), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(hKey, L"ktlk", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(hKey);
}

// Windows' Startup apps record of the value "ktlk", as Windows writes it:
// 02 (on) or 03 (off), three zero bytes, then when it was switched off.
inline constexpr const wchar_t* kStartupApprovedRun =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
enum class StartupRecord { None, On, Off };

inline std::vector<BYTE> StartupRecordBytes(StartupRecord record)
{
    std::vector<BYTE> bytes(12, 0);
    if (record == StartupRecord::Off) {
        bytes[0] = 0x03;
        FILETIME now = {};
        GetSystemTimeAsFileTime(&now);
        std::memcpy(bytes.data() + 4, &now, sizeof now);
    } else {
        bytes[0] = 0x02;
    }
    return bytes;
}

// Writes the record (None: removes it); false on failure.
inline bool WriteStartupRecord(StartupRecord record)
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kStartupApprovedRun, 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = ERROR_SUCCESS;
    if (record == StartupRecord::None) {
        rc = RegDeleteValueW(hKey, L"ktlk");
        if (rc == ERROR_FILE_NOT_FOUND)
            rc = ERROR_SUCCESS;
    } else {
        const std::vector<BYTE> bytes = StartupRecordBytes(record);
        rc = RegSetValueExW(hKey, L"ktlk", 0, REG_BINARY, bytes.data(),
                            static_cast<DWORD>(bytes.size()));
    }
    RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

// The record's bytes as stored, or nothing when there is none.
inline std::optional<std::vector<BYTE>> ReadStartupRecord()
{
    std::vector<BYTE> bytes(64);
    DWORD size = static_cast<DWORD>(bytes.size());
    DWORD type = 0;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStartupApprovedRun, 0, KEY_QUERY_VALUE, &hKey) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const LONG rc = RegQueryValueExW(hKey, L"ktlk", nullptr, &type, bytes.data(), &size);
    RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS || type != REG_BINARY)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

inline const char* const kMarkers[4] = {"c:\\windows\\ktlk1.sd", "c:\\windows\\ktlk2.sd",
                                        "c:\\windows\\ktlk3.sd", "c:\\windows\\ktlk4.sd"};

inline bool FileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

inline void MakeFile(const char* path)
{
    HANDLE h =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

// Removes every marker (file or folder, whatever its attributes), both Run
// values and the Startup apps record.
inline void ClearSettings()
{
    for (const char* path : kMarkers) {
        SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path);
        RemoveDirectoryA(path);
    }
    for (HKEY hRoot : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY hKey = nullptr;
        if (RegOpenKeyExW(hRoot, RunKeyOf(hRoot), 0, KEY_SET_VALUE, &hKey) == ERROR_SUCCESS) {
            RegDeleteValueW(hKey, L"ktlk");
            RegCloseKey(hKey);
        }
    }
    WriteStartupRecord(StartupRecord::None);
}
