// A wtsapi32.dll as it might lie in a downloads folder beside keytalk.exe: it
// leaves a mark when it is loaded and registers nothing.
// Without wtsapi32.h, whose declarations would import the functions.
#define WIN32_LEAN_AND_MEAN
#include "planted_mark.h"

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeavePlantedMark(hInstance, L"planted-wtsapi32.mark");
    return TRUE;
}

// What a program that follows session changes asks of it.
extern "C" __declspec(dllexport) BOOL WINAPI WTSRegisterSessionNotification(HWND, DWORD)
{
    return FALSE;
}

extern "C" __declspec(dllexport) BOOL WINAPI WTSUnRegisterSessionNotification(HWND)
{
    return FALSE;
}
