// A Timedate.cpl that the tests put in zel's current folder: when rundll32
// looks for the control panel there, it writes the path of the program that
// loaded it, so that a test knows which rundll32 ran.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t exe[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH * 2);
    HANDLE h = CreateFileW(L"timedate-host.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(h, exe, n * sizeof(wchar_t), &written, nullptr);
        CloseHandle(h);
    }
    // Not loaded: the control panel shows nothing and rundll32 ends.
    return FALSE;
}
