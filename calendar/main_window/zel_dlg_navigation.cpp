// Navigation and the quick date query: every way the user changes m_date.
// The selected date is always a real date: whatever changes the year or the
// month limits the day to the new month's length.
#include "zel_dlg.h"

#include "grid_keys.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The number a combo's text starts with (atoi: "5(闰)" reads as 5, "" as 0).
int NumberOf(const CComboBox& combo)
{
    return std::atoi(combo.GetWindowText().c_str());
}

bool ListHolds(const CComboBox& combo, const std::vector<QueryMonthItem>& items)
{
    if (combo.GetCount() != static_cast<int>(items.size()))
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (combo.GetLBText(static_cast<int>(i)) != items[i].text)
            return false;
    }
    return true;
}

} // namespace

void CZelDlg::SelectDate(int year, int month, int day)
{
    m_date.SetDate(year, month, std::min(day, SolarMonthDays(year, month)));
    ShowSelectedDate();
}

// "↑" goes back in time, "↓" forward; neither leaves the listed years, but
// from outside them one step brings the year back.
void CZelDlg::OnPrevYear()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    if (year > kFirstYear)
        --year;
    SelectDate(year, month, day);
}

void CZelDlg::OnNextYear()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    if (year < kLastYear)
        ++year;
    SelectDate(year, month, day);
}

// The month buttons stay within the year: January and December are ends.
void CZelDlg::OnPrevMonth()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    SelectDate(year, std::max(month - 1, 1), day);
}

void CZelDlg::OnNextMonth()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    SelectDate(year, std::min(month + 1, 12), day);
}

void CZelDlg::OnSelChangeYear()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    SelectDate(NumberOf(m_cbYear), month, day);
}

// Only matters while m_date lies outside the listed years: the combo then has
// no selection, its empty text reads as 0 and the first year is shown. A drop-down
// list takes no text, so the item of that text is selected; a selection made
// by the program sends no CBN_SELCHANGE, and m_date stays.
void CZelDlg::OnKillFocusYear()
{
    const int year = NumberOf(m_cbYear);
    const int shown = year < kFirstYear ? kFirstYear : year > kLastYear ? kLastYear : 0;
    if (shown != 0)
        m_cbYear.SetCurSel(m_cbYear.FindStringExact(-1, Format("%4d", shown)));
}

void CZelDlg::OnSelChangeMonth()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    SelectDate(year, NumberOf(m_cbMonth), day);
}

// Today's local date, the day the clock beside the calendar shows. The query
// controls keep their selections.
void CZelDlg::OnToday()
{
    m_date = CSolarDate();
    ShowSelectedDate();
}

// A grey day of a neighbouring month moves the view to that month, also
// outside the listed years. The click also gives the grid the focus, after
// its new name is set: a screen reader then reads the day clicked.
void CZelDlg::OnDayClick(POINT point)
{
    const DayDate date = DayFromPoint(point.x, point.y);
    m_date.SetDate(date.nYear, date.nMonth, date.nDay);
    ShowSelectedDate();
    if (::GetFocus() != m_gridFocus.m_hWnd)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_gridFocus.m_hWnd), TRUE);
}

// A key that leaves the shown month shows the new one, as a click on a grey
// day does. Keys of the grid are taken even where they move nothing (at the
// range's edges); others go on to the grid window's default handling.
LRESULT CZelDlg::OnGridKey(WPARAM wParam, LPARAM lParam)
{
    const std::optional<GridKey> pressed = GridKeyOf(wParam);
    if (!pressed)
        return 0;
    const GridKey key = *pressed;
    DayDate selected;
    m_date.GetDate(selected.nYear, selected.nMonth, selected.nDay);
    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    if (const auto to = DateAfterGridKey(selected, key, lParam != 0, today)) {
        m_date.SetDate(to->nYear, to->nMonth, to->nDay);
        ShowSelectedDate();
    }
    return 1;
}

DayDate CZelDlg::DayFromPoint(int x, int y) const
{
    // Within the grid the divisions give rows 0..5 and columns 0..6; a point
    // in the pixel rows just under the grid falls to the last row. In layout
    // pixels, the point lies in the scaled cell that painting draws.
    using namespace zel_layout;
    const POINT at = ToLayout({x, y});
    const int row = std::clamp(static_cast<int>(at.y - kGridTop) / kRowPitch, 0, kGridRows - 1);
    const int column =
        std::clamp(static_cast<int>(at.x - kGridLeft) / kColumnPitch, 0, kGridColumns - 1);
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    return GetGridCellDate(year, month, row * kGridColumns + column);
}

bool CZelDlg::IsQueryLunar() const
{
    return IsDlgButtonChecked(IDC_SOLAR) != BST_CHECKED;
}

QueryMonthItem CZelDlg::GetSelectedQueryMonth(int year, bool lunar) const
{
    const std::string text = m_cbQueryMonth.GetWindowText();
    const std::vector<QueryMonthItem> items = GetQueryMonths(year, lunar);
    const int index = FindQueryMonth(items, text);
    if (index >= 0)
        return items[static_cast<size_t>(index)];
    return {text, std::atoi(text.c_str()), false};
}

QueryMonthItem CZelDlg::RefillQueryMonths(int year, bool lunar)
{
    const std::string oldText = m_cbQueryMonth.GetWindowText();
    const std::vector<QueryMonthItem> items = GetQueryMonths(year, lunar); // 12 or 13
    if (!ListHolds(m_cbQueryMonth, items)) {
        m_cbQueryMonth.ResetContent();
        for (const QueryMonthItem& item : items)
            m_cbQueryMonth.AddString(item.text);
    }
    // A leap month that the year or kind no longer has falls back to "1".
    const int index = std::max(FindQueryMonth(items, oldText), 0);
    m_cbQueryMonth.SetCurSel(index);
    return items[static_cast<size_t>(index)];
}

int CZelDlg::RefillQueryDays(int year, int month, bool lunar, bool leap)
{
    const std::string oldText = m_cbQueryDay.GetWindowText();
    const int days = GetQueryDayCount(year, month, lunar, leap); // 29..31 for listed months
    int count = m_cbQueryDay.GetCount();
    if (count == days)
        return std::atoi(oldText.c_str());
    for (; count < days; ++count)
        m_cbQueryDay.AddString(Format("%d", count + 1));
    for (; count > days; --count)
        m_cbQueryDay.DeleteString(static_cast<UINT>(count - 1));
    const int index = m_cbQueryDay.FindStringExact(-1, oldText);
    if (index < 0) {
        // The old day does not exist in this month.
        m_cbQueryDay.SetCurSel(0);
        return 1;
    }
    m_cbQueryDay.SetCurSel(index);
    return std::atoi(oldText.c_str());
}

// "公历", "农历" or a new query year: both lists follow.
void CZelDlg::OnQueryKindOrYear()
{
    const int year = NumberOf(m_cbQueryYear);
    const bool lunar = IsQueryLunar();
    const QueryMonthItem month = RefillQueryMonths(year, lunar);
    RefillQueryDays(year, month.nMonth, lunar, month.bLeap);
}

void CZelDlg::OnSelChangeQueryMonth()
{
    const int year = NumberOf(m_cbQueryYear);
    const bool lunar = IsQueryLunar();
    const QueryMonthItem month = GetSelectedQueryMonth(year, lunar);
    RefillQueryDays(year, month.nMonth, lunar, month.bLeap);
}

// A lunar date that no day has leaves the selection as it is, silently.
void CZelDlg::OnQuery()
{
    const int year = NumberOf(m_cbQueryYear);
    const bool lunar = IsQueryLunar();
    const QueryMonthItem month = GetSelectedQueryMonth(year, lunar);
    const int day = NumberOf(m_cbQueryDay);
    if (!lunar) {
        m_date.SetDate(year, month.nMonth, day);
        ShowSelectedDate();
        return;
    }
    DayDate found;
    if (FindSolarDate(year, month.nMonth, day, month.bLeap, found)) {
        m_date.SetDate(found.nYear, found.nMonth, found.nDay);
        ShowSelectedDate();
    }
}
