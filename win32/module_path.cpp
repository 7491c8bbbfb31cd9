// The module paths of system.h, apart from its registry and process
// functions: they need only kernel32, so zelcal.exe takes them alone.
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

std::wstring ProgramFolder()
{
    const std::wstring path = ModuleFileName();
    const std::wstring::size_type slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return {};
    std::wstring folder = path.substr(0, slash);
    if (folder.size() == 2 && folder[1] == L':')
        folder += L'\\';
    return folder;
}

std::wstring ProgramBaseName()
{
    const std::wstring path = ModuleFileName();
    const std::wstring::size_type slash = path.find_last_of(L'\\');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring::size_type dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace win32
