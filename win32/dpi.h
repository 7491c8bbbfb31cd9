#pragma once
// Every pixel measure of both programs is written for 96 dpi and scaled here.
// The per-monitor functions are looked up at run time, so that the programs
// still start on systems without them; the system dpi then holds.
#include <windows.h>

namespace win32 {

constexpr int kBaseDpi = 96;

// v (a 96-dpi measure) in pixels at dpi, rounded as MulDiv rounds.
inline int Scale(int v, UINT dpi)
{
    return MulDiv(v, static_cast<int>(dpi), kBaseDpi);
}

// Each edge scaled on its own, so that rectangles that share an edge at
// 96 dpi still share it.
inline RECT Scale(const RECT& rc, UINT dpi)
{
    return {Scale(rc.left, dpi), Scale(rc.top, dpi), Scale(rc.right, dpi), Scale(rc.bottom, dpi)};
}

// The dpi of the primary monitor as the system reports it to this process.
UINT GetSystemDpi();

// The window's dpi where the system can tell it per monitor, else the system dpi.
UINT GetWindowDpi(HWND hwnd);

// AdjustWindowRectEx for the frame sizes at dpi.
BOOL AdjustWindowRectExForDpi(RECT* rc, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);

// Sizes a window, without moving it, so that its client area is cx x cy:
// the frame at dpi as the system computes it, then corrected by the frame the
// window really has (a window that the system still draws at another dpi).
void SetClientSize(HWND hwnd, int cx, int cy, UINT dpi);

// GetSystemMetrics at dpi (icon sizes, frame widths).
int GetSystemMetricsForDpi(int index, UINT dpi);

// A dialog that lays itself out at every dpi: the system's own rescaling of
// its controls and fonts on a move to another monitor is switched off.
void DisableDialogDpiScaling(HWND hDlg);

// One window's 96-dpi measures in pixels: layout and paint read the same one.
class CScale {
public:
    constexpr CScale() = default;
    explicit constexpr CScale(UINT dpi) : m_dpi(dpi) {}

    UINT Dpi() const { return m_dpi; }
    int operator()(int v) const { return Scale(v, m_dpi); }
    RECT operator()(const RECT& rc) const { return Scale(rc, m_dpi); }
    // The largest v whose scaled value is not beyond px: the inverse that
    // keeps a point in the scaled rectangle it falls in.
    int Unscale(int px) const;

private:
    UINT m_dpi = kBaseDpi;
};

} // namespace win32
