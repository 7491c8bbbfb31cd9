// Day details under the mouse: the tip window shows the date, weekday, lunar
// date, stem-branch names, notes and almanac of the day under the cursor,
// grey neighbour days included. Hovering changes no state of the window.
#include "zel_dlg.h"

#include "almanac.h"

#include <string>
#include <utility>
#include <vector>

// Also gets the moves that the tip forwards while the cursor is over it.
void CZelDlg::OnMouseMove(UINT, POINT point)
{
    // Asked only while the cursor is really here: moves that the tip
    // forwards come while it is over the tip, which watches its own leave.
    POINT cursor = {};
    if (!m_bTrackingLeave && ::GetCursorPos(&cursor) && ::WindowFromPoint(cursor) == m_hWnd) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    if (::PtInRect(&zel_layout::kHoverArea, ToLayout(point)))
        ShowDayTip(point);
    else
        m_tip.ShowAt(point.x, point.y, SW_HIDE); // hidden at once: the point does not matter
    Default();
}

// The tip repaints only when the day changes, but follows the cursor on every move.
void CZelDlg::ShowDayTip(POINT point)
{
    const DayDate date = DayFromPoint(point.x, point.y);
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay, m_pHolidays, m_pOwnDays);
    // Wrapped to the tip's own line width in its font: the almanac never widens it.
    const TextMeasure measure = [this](const std::string& text) {
        return m_tip.GetTextWidth(text);
    };
    std::vector<std::string> almanac = BuildAlmanacTipLines(
        GetDayAlmanac(date.nYear, date.nMonth, date.nDay), measure, m_tip.GetLineWidth());
    m_tip.SetTexts(std::move(tip.lines[0]), std::move(tip.lines[1]), std::move(tip.lines[2]),
                   std::move(tip.lines[3]), std::move(tip.details), std::move(almanac));
    POINT screen = point;
    ClientToScreen(&screen);
    m_tip.ShowAt(screen.x, screen.y, SW_SHOWNA);
}

// The cursor may have gone onto the tip itself, which then forwards its moves.
LRESULT CZelDlg::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTrackingLeave = false;
    POINT cursor = {};
    if (!::GetCursorPos(&cursor) || ::WindowFromPoint(cursor) != m_tip.GetSafeHwnd())
        m_tip.Hide();
    return Default();
}

LRESULT CZelDlg::OnActivate(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        m_tip.Hide();
    return Default();
}

LRESULT CZelDlg::OnShowWindow(WPARAM wParam, LPARAM)
{
    if (!wParam)
        m_tip.Hide();
    return Default();
}

LRESULT CZelDlg::OnSize(WPARAM wParam, LPARAM)
{
    if (wParam == SIZE_MINIMIZED)
        m_tip.Hide();
    return Default();
}
