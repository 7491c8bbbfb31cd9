// Entries of a message map (between BEGIN_MSG_MAP and END_MSG_MAP, wnd.h).
// Each one takes the message when it matches, calls the handler whose
// signature is noted above it, and ends the map's search.
#pragma once

#include "wnd.h"

// The macros are laid out as a table.
// clang-format off

#define ZEL_MAP_ENTRY(cond, call)                                                              \
    if (cond) {                                                                                \
        call;                                                                                  \
        return true;                                                                           \
    }

// Both coordinates are signed 16-bit (negative left of or above the client area).
#define ZEL_POINT_OF(lp)                                                                       \
    POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}

// void fn()
#define ON_WM_PAINT(fn) ZEL_MAP_ENTRY(uMsg == WM_PAINT, (fn(), lResult = 0))

// BOOL fn(HDC hdc)
#define ON_WM_ERASEBKGND(fn)                                                                   \
    ZEL_MAP_ENTRY(uMsg == WM_ERASEBKGND, lResult = fn(reinterpret_cast<HDC>(wParam)))

// HBRUSH fn(HDC hdc, HWND hCtl, UINT nCtlColor), nCtlColor CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC;
// the handler gets the default brush with Default().
#define ON_WM_CTLCOLOR(fn)                                                                     \
    ZEL_MAP_ENTRY(uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC,                      \
                  lResult = reinterpret_cast<LRESULT>(fn(reinterpret_cast<HDC>(wParam),        \
                                                         reinterpret_cast<HWND>(lParam),       \
                                                         uMsg - WM_CTLCOLORMSGBOX)))

// void fn(UINT nFlags, POINT point), point in client coordinates
#define ON_WM_LBUTTONDOWN(fn)                                                                  \
    ZEL_MAP_ENTRY(uMsg == WM_LBUTTONDOWN,                                                      \
                  (fn(static_cast<UINT>(wParam), ZEL_POINT_OF(lParam)), lResult = 0))
#define ON_WM_LBUTTONDBLCLK(fn)                                                                \
    ZEL_MAP_ENTRY(uMsg == WM_LBUTTONDBLCLK,                                                    \
                  (fn(static_cast<UINT>(wParam), ZEL_POINT_OF(lParam)), lResult = 0))
#define ON_WM_RBUTTONDOWN(fn)                                                                  \
    ZEL_MAP_ENTRY(uMsg == WM_RBUTTONDOWN,                                                      \
                  (fn(static_cast<UINT>(wParam), ZEL_POINT_OF(lParam)), lResult = 0))
#define ON_WM_MOUSEMOVE(fn)                                                                    \
    ZEL_MAP_ENTRY(uMsg == WM_MOUSEMOVE,                                                        \
                  (fn(static_cast<UINT>(wParam), ZEL_POINT_OF(lParam)), lResult = 0))

// void fn(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND(fn)                                                                   \
    ZEL_MAP_ENTRY(uMsg == WM_SYSCOMMAND, (fn(static_cast<UINT>(wParam), lParam), lResult = 0))

// void fn(UINT_PTR nIDEvent)
#define ON_WM_TIMER(fn) ZEL_MAP_ENTRY(uMsg == WM_TIMER, (fn(wParam), lResult = 0))

// void fn(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_CHAR(fn)                                                                         \
    ZEL_MAP_ENTRY(uMsg == WM_CHAR, (fn(static_cast<UINT>(wParam), LOWORD(lParam),              \
                                       HIWORD(lParam)),                                        \
                                    lResult = 0))

// HCURSOR fn()
#define ON_WM_QUERYDRAGICON(fn)                                                                \
    ZEL_MAP_ENTRY(uMsg == WM_QUERYDRAGICON, lResult = reinterpret_cast<LRESULT>(fn()))

// LRESULT fn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(msg, fn) ZEL_MAP_ENTRY(uMsg == (msg), lResult = fn(wParam, lParam))

// void fn(): a menu or accelerator command, or a button's BN_CLICKED
#define ON_COMMAND(id, fn)                                                                     \
    ZEL_MAP_ENTRY(uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id) &&             \
                      (lParam == 0 || HIWORD(wParam) == 0),                                    \
                  (fn(), lResult = 0))

// void fn(): notification `code` from the child control `id`
#define ON_CONTROL(code, id, fn)                                                               \
    ZEL_MAP_ENTRY(uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id) &&             \
                      HIWORD(wParam) == (code),                                                \
                  (fn(), lResult = 0))
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)

// void fn(): the control's own notification `code`, reflected back to it by
// its parent; the parent's map then does not see the notification.
#define ON_CONTROL_REFLECT(code, fn)                                                           \
    ZEL_MAP_ENTRY(uMsg == WM_REFLECT_COMMAND && HIWORD(wParam) == (code), (fn(), lResult = 0))
// clang-format on
