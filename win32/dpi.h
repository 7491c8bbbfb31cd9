#pragma once
// Every pixel measure of both programs is written for 96 dpi and scaled here.
#include <windows.h>

namespace win32 {

constexpr int kBaseDpi = 96;

// v (a 96-dpi measure) in pixels at dpi, rounded as MulDiv rounds.
inline int Scale(int v, UINT dpi)
{
    return MulDiv(v, static_cast<int>(dpi), kBaseDpi);
}

// The window's dpi where the system can tell it per monitor, else the system dpi.
UINT GetWindowDpi(HWND hwnd);

} // namespace win32
