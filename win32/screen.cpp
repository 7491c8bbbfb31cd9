/*
 * Finds a monitor's work area, falling back to the primary one, and shifts a rectangle so it lies
 * inside an area while keeping its size.
 */
#include "screen.h"

namespace win32 {

namespace {

RECT WorkAreaOfMonitor(HMONITOR hMonitor)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (hMonitor && GetMonitorInfoW(hMonitor, &info))
        return info.rcWork;
    // Used when the monitor is unknown. The whole primary screen stands in case SPI_GETWORKAREA
    // fails.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// v moved into first..last - size, the first edge winning when it does not fit.
LONG KeepBetween(LONG v, LONG size, LONG first, LONG last)
{
    // With first 0 and last 1000, v 900 and size 200 become 800. Size 1200 gives -200, which the
    // next line raises to 0.
    if (v + size > last)
        v = last - size;
    return v < first ? first : v;
}

} // namespace

RECT WorkAreaAt(POINT pt)
{
    return WorkAreaOfMonitor(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}

RECT WorkAreaOf(const RECT& rc)
{
    return WorkAreaOfMonitor(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST));
}

RECT KeepInside(const RECT& rc, const RECT& area)
{
    const LONG width = rc.right - rc.left;
    const LONG height = rc.bottom - rc.top;
    const LONG left = KeepBetween(rc.left, width, area.left, area.right);
    const LONG top = KeepBetween(rc.top, height, area.top, area.bottom);
    return {left, top, left + width, top + height};
}

} // namespace win32
