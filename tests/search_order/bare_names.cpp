// The faults the planted files stand for, on purpose: winmm and wtsapi32
// imported by name and rundll32 started by a bare name. The tests run it first, to show that
// their set-up gives Windows' search order.
#include <windows.h>

#include <wtsapi32.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Referenced, so that the import stays; never called with a clip.
    volatile auto playSound = &PlaySoundA;
    (void)playSound;
    volatile auto registerSession = &WTSRegisterSessionNotification;
    (void)registerSession;
    WinExec("rundll32.exe", SW_HIDE);
    return 0;
}
