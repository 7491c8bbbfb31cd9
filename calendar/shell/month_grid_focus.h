// CMonthGridFocus: a painted area's place in the dialog's tab order and its
// voice for screen readers: the main window's month grid, the year window's
// months and holiday lines. A child window over what the dialog paints that
// draws nothing itself: the dialog paints, and the focus rectangle while
// this window has the focus; every mouse message passes through it to the
// dialog. Its text is the selected item told in full (the grid's: the day),
// which the system's standard accessible object gives as the window's name.
#pragma once

#include "framework.h"
#include "grid_keys.h"

#include <optional>
#include <string>

// To the parent when a key goes down on the grid: wParam the virtual key,
// lParam nonzero while Ctrl is held. Answered nonzero when the key was taken.
const UINT WM_GRID_KEY = WM_APP + 1;
// To the parent when the grid gets (wParam TRUE) or loses (FALSE) the focus.
const UINT WM_GRID_FOCUS = WM_APP + 2;

// The grid's key of a virtual key (arrows, Page Up/Down, Home, End), if any.
std::optional<GridKey> GridKeyOf(WPARAM virtualKey);

class CMonthGridFocus : public CWnd {
public:
    // A visible tab stop with the id nID over rect (parent client pixels),
    // placed in the tab order right after hAfter.
    BOOL Create(CWnd* pParent, UINT nID, HWND hAfter, const RECT& rect);
    void Place(const RECT& rect);
    // The day told in full (GBK). A change is announced to screen readers.
    void SetDayName(const std::string& name);
    bool HasFocus() const;
    // The window's UI state hides focus cues (until the keyboard is used).
    bool HidesFocusCues() const;

protected:
    DECLARE_MSG_MAP()

    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusChange(bool gained);
    LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
    // The parent draws whether the focus rectangle shows: it repaints the grid.
    void RepaintUnder() const;

    std::string m_strName;
};
