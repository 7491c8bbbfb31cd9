#pragma once
// Paths and registry values in UTF-16, so that any folder name works
// whatever the system's code page.
#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// The full path of hModule's file (the executable by default); empty on failure.
std::wstring ModuleFileName(HMODULE hModule = nullptr);

// Writes a REG_SZ value, creating the key; false on failure.
bool WriteRegString(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName,
                    std::wstring_view value);
// Deletes a value; false when there was none or the key cannot be opened.
bool DeleteRegValue(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName);

} // namespace win32
