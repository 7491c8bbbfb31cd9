// The mouse button and modifier keys of a mouse message, as the forms report
// them: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
#pragma once

#include <windows.h>

namespace forms {

inline int MouseButton(WPARAM keys)
{
    if (keys & MK_LBUTTON)
        return 1;
    if (keys & MK_RBUTTON)
        return 2;
    if (keys & MK_MBUTTON)
        return 4;
    return 0;
}

inline int ShiftState(WPARAM keys)
{
    int shift = 0;
    if (keys & MK_SHIFT)
        shift |= 1;
    if (keys & MK_CONTROL)
        shift |= 2;
    if (GetKeyState(VK_MENU) < 0)
        shift |= 4;
    return shift;
}

} // namespace forms
