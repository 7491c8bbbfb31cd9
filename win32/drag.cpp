/*
 * Moves a window by a press on its client area in one of two ways. MoveLikeCaption hands the drag
 * to the system's caption move loop. CCaptureDrag records the cursor's offset from the window
 * corner at Begin, then repositions the window on each mouse move while it holds the capture. Only
 * WM_CAPTURECHANGED clears the dragging flag, so any loss of capture ends the drag.
 */
#include "drag.h"

namespace win32 {

void MoveLikeCaption(HWND hwnd, POINT client)
{
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEALL)));
    POINT screen = client;
    ::ClientToScreen(hwnd, &screen);
    // WM_NCLBUTTONDOWN takes the point in screen coordinates.
    ::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CCaptureDrag::Begin(HWND hwnd)
{
    POINT cursor = {};
    RECT rc = {};
    if (!::GetCursorPos(&cursor) || !::GetWindowRect(hwnd, &rc))
        return;
    // Screen coordinates on both sides keep the pressed point under the cursor as the window
    // moves.
    m_offset = {cursor.x - rc.left, cursor.y - rc.top};
    ::SetCapture(hwnd);
    // When the capture did not take, the drag never starts and later moves pass through.
    m_bDragging = ::GetCapture() == hwnd;
}

bool CCaptureDrag::OnMessage(HWND hwnd, UINT msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            POINT cursor = {};
            ::GetCursorPos(&cursor);
            ::SetWindowPos(hwnd, nullptr, cursor.x - m_offset.x, cursor.y - m_offset.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        }
        return false;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (m_bDragging) {
            ::ReleaseCapture(); // WM_CAPTURECHANGED ends the drag
            return true;
        }
        return false;
    // Returned as unused, so the window's own handler also sees the capture change.
    case WM_CAPTURECHANGED: m_bDragging = false; return false;
    default: return false;
    }
}

} // namespace win32
