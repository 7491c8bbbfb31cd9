// keytalk's kept settings: empty marker files in c:\windows\ and the autorun
// value of the user's Run key. Every change is read back: it tells whether
// the setting is now kept as asked.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string>

// On Windows the shipped 32-bit program, whose manifest asks for no execution
// level, writes these for a standard user into that user's virtual store.
constexpr const char* kMarker1 = "c:\\windows\\ktlk1.sd"; // start with Windows: on
constexpr const char* kMarker2 = "c:\\windows\\ktlk2.sd"; // start minimised: on
constexpr const char* kMarker3 = "c:\\windows\\ktlk3.sd"; // announcing: OFF
constexpr const char* kMarker4 = "c:\\windows\\ktlk4.sd"; // show the overlay: on

// In HKEY_CURRENT_USER: read at every user's logon, writable without elevation.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kRunValue = L"ktlk";
// As it is named to the user when it cannot be written.
constexpr const char* kRunKeyName =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// An earlier version wrote the value here, under HKEY_LOCAL_MACHINE.
constexpr const wchar_t* kOldRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Windows 10 and 11 keep the Startup apps switch (Task Manager, Settings) of
// each Run value here, as a REG_BINARY of the same name: 12 bytes, the first
// odd when the user turned it off (03), even when on (02), then 3 zero bytes
// and the FILETIME of the switch-off. The Run value itself stays in place.
constexpr const wchar_t* kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr const char* kStartupApprovedKeyName =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
    "StartupApproved\\Run";

// A marker counts when a plain file of that name exists: not hidden, not a
// system file, not a folder.
bool MarkerPresent(const char* pszPath);
// Creates the marker empty (an existing file is cut to zero length); true
// when it counts as present afterwards.
bool CreateMarker(const char* pszPath);
// True when no marker counts as present afterwards.
bool DeleteMarker(const char* pszPath);

// folder + "\" + name + ".exe" with doubled backslashes made single (a drive
// root "C:\" already ends in one); a leading "\\" of a network path is kept.
// Paths are UTF-16, so that a folder may have any name.
std::wstring BuildExePath(const std::wstring& folder, const std::wstring& exeName);

// The autorun command: the path in double quotes, so that a path with spaces
// cannot start another program at logon.
std::wstring AutorunCommand(const std::wstring& exePath);
// True when the user's Run value holds the command.
bool WriteAutorun(const std::wstring& exePath);
// True when the user's Run value is gone. The earlier version's value under
// HKLM is deleted too where that is allowed; it needs elevation on Windows,
// so its failure does not count.
bool DeleteAutorun();

// True when a StartupApproved record says off.
bool StartupRecordSaysOff(std::span<const BYTE> record);
// True when Windows' switch has the user's Run value off: then Windows does
// not start keytalk at logon, whatever the marker and the Run value say.
bool StartupSwitchedOff();
// Removes a record that says off; true when Windows no longer has the Run
// value off afterwards. A record that says on is left as it is.
bool ClearStartupSwitchOff();

// The settings store as Form1 uses it; a test replaces a part of it to make
// it refuse a write that the system here would grant.
struct SettingsStore {
    std::function<bool(const char* pszMarker, bool present)> setMarker =
        [](const char* p, bool on) { return on ? CreateMarker(p) : DeleteMarker(p); };
    std::function<bool(const std::wstring& exePath)> writeAutorun = WriteAutorun;
    std::function<bool()> deleteAutorun = DeleteAutorun;
    std::function<bool()> clearStartupSwitchOff = ClearStartupSwitchOff;
};
