// The date-span calculator: days from the start date to the end date. The
// date edits pass the focus on as each date is typed, so that both dates can
// be typed and Enter pressed without the mouse.
#include "zel_dlg.h"

// The edits normalise their dates when they lose the focus, which the button
// takes before its click arrives, so both dates are real ones here.
void CZelDlg::OnCalculate()
{
    int startYear = 0, startMonth = 0, startDay = 0;
    int endYear = 0, endMonth = 0, endDay = 0;
    m_editStart.GetDate(startYear, startMonth, startDay);
    m_editEnd.GetDate(endYear, endMonth, endDay);
    const int days = DaysBetween(endYear, endMonth, endDay, startYear, startMonth, startDay);
    SetDlgItemInt(IDC_SPAN, static_cast<UINT>(days), TRUE);
}

// wParam: the edit whose day has just been typed.
LRESULT CZelDlg::OnDateEditDone(WPARAM wParam, LPARAM)
{
    const int id = static_cast<int>(wParam);
    if (id == IDC_EDIT_START) {
        m_editEnd.SelectPart(1);
    } else if (id == IDC_EDIT_END) {
        // Through the dialog manager, so that "计算" also becomes the default
        // button and Enter presses it.
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDC_CALCULATE)), TRUE);
    }
    return 1;
}
