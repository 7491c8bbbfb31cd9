#include "month_grid_focus.h"

#include "msg_map.h"

namespace {

const char kGridClassName[] = "ZelMonthGrid";

} // namespace

// clang-format off
BEGIN_MSG_MAP(CMonthGridFocus, CWnd)
    // Clicks, moves and the cursor belong to the dialog, whose grid code stays as it was.
    ZEL_MAP_ENTRY(uMsg == WM_NCHITTEST, lResult = HTTRANSPARENT)
    // Tab, Enter and Escape keep their meaning in the dialog.
    ZEL_MAP_ENTRY(uMsg == WM_GETDLGCODE, lResult = DLGC_WANTARROWS)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)                    // LRESULT (WPARAM, LPARAM)
    // LRESULT (bool gained)
    ZEL_MAP_ENTRY(uMsg == WM_SETFOCUS || uMsg == WM_KILLFOCUS,
                  lResult = OnFocusChange(uMsg == WM_SETFOCUS))
    ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)        // LRESULT (WPARAM, LPARAM)
END_MSG_MAP()
// clang-format on

BOOL CMonthGridFocus::Create(CWnd* pParent, UINT nID, HWND hAfter, const RECT& rect)
{
    if (m_hWnd || !pParent)
        return FALSE;
    // No brush and no paint of its own: what lies under it is the dialog's picture.
    if (!RegisterWndClass(kGridClassName, 0, nullptr, nullptr))
        return FALSE;
    if (!CreateEx(0, kGridClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent->m_hWnd,
                  nID))
        return FALSE;
    ::SetWindowPos(m_hWnd, hAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void CMonthGridFocus::Place(const RECT& rect)
{
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

void CMonthGridFocus::SetDayName(const std::string& name)
{
    if (!m_hWnd || name == m_strName)
        return;
    m_strName = name;
    SetWindowText(name);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

bool CMonthGridFocus::HasFocus() const
{
    return m_hWnd && ::GetFocus() == m_hWnd;
}

bool CMonthGridFocus::HidesFocusCues() const
{
    return (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) != 0;
}

LRESULT CMonthGridFocus::OnKeyDown(WPARAM wParam, LPARAM)
{
    // The keyboard is in use: focus cues show from now on, as after a Tab.
    SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    if (::SendMessageW(GetParent(), WM_GRID_KEY, wParam, ctrl))
        return 0;
    return Default();
}

// The system itself tells screen readers of the focus (EVENT_OBJECT_FOCUS for
// the client object), which then read the name: the selected day.
LRESULT CMonthGridFocus::OnFocusChange(bool gained)
{
    const LRESULT result = Default();
    RepaintUnder();
    ::SendMessageW(GetParent(), WM_GRID_FOCUS, gained, 0);
    return result;
}

LRESULT CMonthGridFocus::OnUpdateUIState(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    RepaintUnder();
    return result;
}

void CMonthGridFocus::RepaintUnder() const
{
    RECT rc = {};
    GetWindowRect(&rc);
    HWND hParent = GetParent();
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    ::InvalidateRect(hParent, &rc, FALSE);
}

std::optional<GridKey> GridKeyOf(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_LEFT: return GridKey::Left;
    case VK_RIGHT: return GridKey::Right;
    case VK_UP: return GridKey::Up;
    case VK_DOWN: return GridKey::Down;
    case VK_PRIOR: return GridKey::PageUp;
    case VK_NEXT: return GridKey::PageDown;
    case VK_HOME: return GridKey::Home;
    case VK_END: return GridKey::End;
    default: return std::nullopt;
    }
}
