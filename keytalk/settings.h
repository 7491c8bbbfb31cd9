// keytalk's kept settings: empty marker files in c:\windows\ and the autorun
// value of the system's Run key. Every operation ignores failures.
#pragma once

#include <string>

constexpr const char* kMarker1 = "c:\\windows\\ktlk1.sd"; // start with Windows: on
constexpr const char* kMarker2 = "c:\\windows\\ktlk2.sd"; // start minimised: on
constexpr const char* kMarker3 = "c:\\windows\\ktlk3.sd"; // announcing: OFF
constexpr const char* kMarker4 = "c:\\windows\\ktlk4.sd"; // show the overlay: on

constexpr const wchar_t* kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"; // in HKLM
constexpr const wchar_t* kRunValue = L"ktlk";

// A marker counts when a plain file of that name exists: not hidden, not a
// system file, not a folder.
bool MarkerPresent(const char* pszPath);
// Creates the marker empty (an existing file is cut to zero length).
void CreateMarker(const char* pszPath);
void DeleteMarker(const char* pszPath);

// folder + "\" + name + ".exe" with doubled backslashes made single (a drive
// root "C:\" already ends in one); a leading "\\" of a network path is kept.
// Paths are UTF-16, so that a folder may have any name.
std::wstring BuildExePath(const std::wstring& folder, const std::wstring& exeName);

// The autorun command: the path in double quotes, so that a path with spaces
// cannot start another program at logon.
std::wstring AutorunCommand(const std::wstring& exePath);
void WriteAutorun(const std::wstring& exePath);
void DeleteAutorun();
