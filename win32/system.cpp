#include "system.h"

namespace win32 {

std::wstring ModuleFileName(HMODULE hModule)
{
    // The buffer grows until the whole path fits (paths may pass MAX_PATH).
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(hModule, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool WriteRegString(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName,
                    std::wstring_view value)
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExW(hRoot, pszSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data(value);
    const LONG rc =
        ::RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

bool DeleteRegValue(HKEY hRoot, const wchar_t* pszSubKey, const wchar_t* pszName)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(hRoot, pszSubKey, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
        return false;
    const LONG rc = ::RegDeleteValueW(hKey, pszName);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

} // namespace win32
