// For test programs only (not part of zel): pump this thread's messages
// until a condition holds, waiting for new messages in between, within a bound.
#pragma once

#include <windows.h>

// With hDialog, messages go through that modeless dialog's keyboard handling
// (Tab, arrows, Enter, Escape) first, as its program's loop would send them.
template <class Condition>
bool PumpUntil(Condition condition, DWORD timeoutMs = 5000, HWND hDialog = nullptr)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (hDialog && IsDialogMessageW(hDialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (condition())
            return true;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

// Handles whatever is queued now (posted messages, paints), without waiting.
inline void PumpPending()
{
    PumpUntil([] { return true; }, 0);
}
