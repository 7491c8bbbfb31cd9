#pragma once
// Where on the screen a window may go: the work area of a monitor (the
// screen without the taskbar and docked bars).
#include <windows.h>

namespace win32 {

// The work area of the monitor under pt, or the nearest one.
RECT WorkAreaAt(POINT pt);
// The work area of the monitor that holds most of rc, or the nearest one.
RECT WorkAreaOf(const RECT& rc);

// rc moved, not resized, so that it lies inside area; a rectangle larger
// than the area keeps its left or top edge on the area's.
RECT KeepInside(const RECT& rc, const RECT& area);

} // namespace win32
