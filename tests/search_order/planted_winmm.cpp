// A winmm.dll as it might lie in a downloads folder beside keytalk.exe: it
// leaves a mark when it is loaded and plays nothing.
// Without mmsystem.h, whose declaration would import the function.
#define WIN32_LEAN_AND_MEAN
#include "planted_mark.h"

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeavePlantedMark(hInstance, L"planted-winmm.mark");
    return TRUE;
}

// What a program that imports winmm for its clips asks of it.
extern "C" __declspec(dllexport) BOOL WINAPI PlaySoundA(LPCSTR, HMODULE, DWORD)
{
    return FALSE;
}
