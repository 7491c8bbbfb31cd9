// Day details under the mouse: the tip window shows the date, weekday, lunar
// date, stem-branch names and notes of the day under the cursor, grey
// neighbour days included. Hovering changes no state of the window.
#include "zel_dlg.h"

#include <utility>

// Also gets the moves that the tip forwards while the cursor is over it.
void CZelDlg::OnMouseMove(UINT, POINT point)
{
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
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay);
    m_tip.SetTexts(std::move(tip.lines[0]), std::move(tip.lines[1]), std::move(tip.lines[2]),
                   std::move(tip.lines[3]), std::move(tip.details));
    POINT screen = point;
    ClientToScreen(&screen);
    m_tip.ShowAt(screen.x, screen.y, SW_SHOWNA);
}
