/*
 * Looks up the per-dpi user32 calls by name and keeps each pointer in a function-local static, so
 * each lookup happens once per process. When a call is absent or answers zero, the code falls back
 * step by step: window dpi to system dpi, system dpi to the screen's LOGPIXELSY, and that to 96.
 * The frame and metric helpers fall back to their system-dpi forms in the same way. SetClientSize
 * relies on AdjustWindowRectExForDpi, then measures the result and corrects it.
 */
#include "dpi.h"

namespace win32 {

namespace {

// Null when user32 has no export of that name; every caller tests the pointer before calling.
template <class Fn> Fn User32Function(const char* name)
{
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    // A screen DC that cannot be had, or a reading of zero or less, gives 96.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kBaseDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

} // namespace

UINT GetSystemDpi()
{
    // Windows 10 1607 and later.
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto getDpiForSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem) {
        // A zero answer counts as none and falls through to the screen DC.
        if (UINT dpi = getDpiForSystem())
            return dpi;
    }
    return ScreenDpi();
}

UINT GetWindowDpi(HWND hwnd)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    // A null window is never passed on; it takes the system dpi.
    if (getDpiForWindow && hwnd) {
        if (UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    }
    return GetSystemDpi();
}

BOOL AdjustWindowRectExForDpi(RECT* rc, DWORD style, BOOL menu, DWORD exStyle, UINT dpi)
{
    using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = User32Function<AdjustFn>("AdjustWindowRectExForDpi");
    if (adjust)
        return adjust(rc, style, menu, exStyle, dpi);
    // This fallback computes the frame at the system dpi, whatever dpi was asked for.
    return AdjustWindowRectEx(rc, style, menu, exStyle);
}

void SetClientSize(HWND hwnd, int cx, int cy, UINT dpi)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    RECT frame = {0, 0, cx, cy};
    win32::AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, flags);
    RECT client = {};
    RECT window = {};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    // The second move happens only when the real client area differs. For example, a frame
    // computed at 144 dpi on a window still drawn at 96 may leave a client 300 wide when 320 was
    // asked, so the window grows by 20.
    if (client.right == cx && client.bottom == cy)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + cx - client.right,
                 window.bottom - window.top + cy - client.bottom, flags);
}

int GetSystemMetricsForDpi(int index, UINT dpi)
{
    using MetricsFn = int(WINAPI*)(int, UINT);
    static const auto metrics = User32Function<MetricsFn>("GetSystemMetricsForDpi");
    if (metrics)
        return metrics(index, dpi);
    // Without it the system's measures are those of the system dpi.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(GetSystemDpi()));
}

void DisableDialogDpiScaling(HWND hDlg)
{
    using BehaviorFn =
        BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    static const auto setBehavior = User32Function<BehaviorFn>("SetDialogDpiChangeBehavior");
    if (setBehavior && hDlg)
        setBehavior(hDlg, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

int CScale::Unscale(int px) const
{
    // MulDiv rounds half away from zero; start from the floor and correct.
    int v = static_cast<int>((static_cast<long long>(px) * kBaseDpi) / static_cast<int>(m_dpi));
    // Example at 144 dpi with px 10: the floor is 10*96/144 = 6. Scaling 7 gives MulDiv 10.5,
    // which rounds to 11, beyond 10, so the first loop stops. Scaling 6 gives 9, so the result is
    // 6.
    while ((*this)(v + 1) <= px)
        ++v;
    while ((*this)(v) > px)
        --v;
    return v;
}

} // namespace win32
