#pragma once
// Moving a window by a press anywhere on its client area.
#include <windows.h>

namespace win32 {

// Starts the system's move loop as if the caption had been pressed at the
// client point; returns when the move ends. The window becomes the active one.
void MoveLikeCaption(HWND hwnd, POINT client);

// A move that never activates the window (an overlay that must leave the
// focus where it is): the window follows the mouse while it holds the capture.
class CCaptureDrag {
public:
    // At a button press: the window follows the mouse from here on.
    void Begin(HWND hwnd);
    // Called with each message first; true when the drag used it up.
    bool OnMessage(HWND hwnd, UINT msg);

private:
    POINT m_offset = {};
    bool m_bDragging = false;
};

} // namespace win32
