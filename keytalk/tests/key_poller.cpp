// A second program that watches the keypad the way many programs do: it asks
// GetAsyncKeyState for the sixteen keypad keys every few milliseconds, and so
// takes each key's "pressed since the last query" bit, which is one bit per
// key for the whole session.
//   key_poller READY_EVENT STOP_EVENT
// Sets READY_EVENT after its first round, polls until STOP_EVENT is set, and
// exits with the number of presses whose bit it took.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return -1;
    HANDLE hReady = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    HANDLE hStop = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (!hReady || !hStop)
        return -1;
    int nTaken = 0;
    bool bFirst = true;
    do {
        for (int vk = VK_NUMPAD0; vk <= VK_DIVIDE; ++vk)
            if (GetAsyncKeyState(vk) & 1)
                ++nTaken;
        if (bFirst) {
            SetEvent(hReady);
            bFirst = false;
        }
    } while (WaitForSingleObject(hStop, 3) == WAIT_TIMEOUT);
    CloseHandle(hReady);
    CloseHandle(hStop);
    return nTaken;
}
