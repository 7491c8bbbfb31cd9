#include "zel_edit.h"

#include "calendar_engine.h"
#include "dpi.h"
#include "format.h"
#include "gdi.h"
#include "msg_map.h"

IMPLEMENT_DYNAMIC(CZelEdit, CEdit)

// None of these passes the message on: the standard edit never sees a
// character, a left click, a double click, a mouse move or a right press.
BEGIN_MSG_MAP(CZelEdit, CEdit)
ON_WM_CHAR(OnChar)
ON_WM_LBUTTONDOWN(OnLButtonDown)
ON_WM_LBUTTONDBLCLK(OnLButtonDblClk)
ON_WM_MOUSEMOVE(OnMouseMove)
ON_WM_RBUTTONDOWN(OnRButtonDown)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillfocus)
END_MSG_MAP()

namespace {

// Character ranges of the parts in "yyyy-mm-dd" and their digits per entry.
struct Part {
    int start, end, digits;
};
const Part kParts[3] = {{0, 4, 4}, {5, 7, 2}, {8, 10, 2}};

const int kMaxYear = 9999;

} // namespace

void CZelEdit::PreSubclassWindow()
{
    SYSTEMTIME today = {};
    ::GetLocalTime(&today);
    SetDate(today.wYear, today.wMonth, today.wDay);
    m_nDpi = win32::GetWindowDpi(m_hWnd);
    CEdit::PreSubclassWindow();
}

void CZelEdit::SetDate(int year, int month, int day)
{
    m_nYear = year;
    m_nMonth = month;
    m_nDay = day;
    if (m_nPending < 1 && m_nYear <= 0)
        m_nYear = 1;
    const int n = SolarMonthDays(m_nYear, m_nMonth); // 0 for a month outside 1..12
    if (m_nDay < 1 && m_nPending < 1)
        m_nDay = 1;
    if (m_nDay > n && m_nPending < 1)
        m_nDay = n;
    SetWindowText(Format("%.4d-%.2d-%.2d", m_nYear, m_nMonth, m_nDay));
}

void CZelEdit::GetDate(int& year, int& month, int& day) const
{
    year = m_nYear;
    month = m_nMonth;
    day = m_nDay;
}

void CZelEdit::SelectPart(int part)
{
    SetFocus();
    if (part >= 1 && part <= 3)
        ArmPart(part - 1);
}

void CZelEdit::ArmPart(int part)
{
    SetSel(kParts[part].start, kParts[part].end);
    ScrollCaret();
    m_nPart = part;
    m_nPending = kParts[part].digits;
}

void CZelEdit::OnChar(UINT nChar, UINT, UINT)
{
    // Also swallows Backspace, the editing shortcuts and double-byte characters.
    if (nChar < '0' || nChar > '9')
        return;
    const char ch = static_cast<char>(nChar);
    const int digit = ch - '0';
    switch (m_nPart) {
    case 0: TypeYearDigit(digit); break;
    case 1: TypeMonthDigit(ch, digit); break;
    case 2: TypeDayDigit(ch, digit); break;
    default: break;
    }
}

// The year fills from the left: 1, 9, 8, 4 shows 1000, 1900, 1980, 1984.
void CZelEdit::TypeYearDigit(int digit)
{
    const int r = m_nPending; // 4..1 while an entry runs, else 0 or less
    m_nPending = r - 1;
    if (r == 4)
        m_nYear = 0;
    int weight = 0; // 10^(r-1); a digit beyond the fourth weighs nothing
    if (r >= 1) {
        weight = 1;
        for (int i = 1; i < r; ++i)
            weight *= 10;
    }
    m_nYear += digit * weight;
    SetDate(m_nYear, m_nMonth, m_nDay);
    if (m_nPending < 1) {
        ArmPart(1);
    } else {
        SetSel(kParts[0].start, kParts[0].end);
        ScrollCaret();
    }
}

// A first '1' may go on to 10..12, so it waits; any other first digit is the month.
void CZelEdit::TypeMonthDigit(char ch, int digit)
{
    const int r = m_nPending;
    m_nPending = r - 1;
    if (r == 2) {
        m_nMonth = ch == '1' ? 10 : digit;
    } else {
        m_nMonth += digit;
        if (m_nMonth > 12)
            m_nMonth = 12;
        if (m_nMonth < 1)
            m_nMonth = 1;
    }
    SetDate(m_nYear, m_nMonth, m_nDay);
    if (m_nPending < 1 || (m_nMonth >= 2 && m_nMonth <= 9)) {
        ArmPart(2);
    } else {
        SetSel(kParts[1].start, kParts[1].end);
        ScrollCaret();
    }
}

// A first digit 0..3 is a tens digit and waits; 4..9 is the whole day.
void CZelEdit::TypeDayDigit(char ch, int digit)
{
    const int n = SolarMonthDays(m_nYear, m_nMonth);
    const int r = m_nPending;
    m_nPending = r - 1;
    if (r == 2) {
        m_nDay = (ch >= '0' && ch <= '3') ? digit * 10 : digit;
    } else {
        m_nDay += digit;
        if (m_nDay > n)
            m_nDay = n;
        if (m_nDay < 1)
            m_nDay = 1;
    }
    SetDate(m_nYear, m_nMonth, m_nDay);
    if (m_nPending < 1 || (m_nDay >= 4 && m_nDay <= 9)) {
        m_nPending = 0;
        // The parent may move the focus right here, which normalises this
        // control (OnKillfocus) before the send returns.
        ::SendMessageA(GetParent(), WM_DATEEDIT_DONE, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    } else {
        SetSel(kParts[2].start, kParts[2].end);
        ScrollCaret();
    }
}

// Chooses a part by the horizontal position alone, with widths measured in
// the device context's default font, not the control's. That font does not
// follow the window's dpi while the control's text does: the widths are
// scaled by the window's dpi over 96, which leaves them as measured at 96 dpi.
void CZelEdit::OnLButtonDown(UINT, POINT point)
{
    {
        CClientDC dc(m_hWnd);
        auto width = [&](const char* blanks) {
            return ::MulDiv(dc.GetTextExtent(blanks).cx, static_cast<int>(m_nDpi),
                            static_cast<int>(win32::kBaseDpi));
        };
        const int w4 = width("    ");
        const int w2 = width("  ");
        const int x0 = PosFromChar(0).x;
        const int x5 = PosFromChar(5).x;
        const int x8 = PosFromChar(8).x;
        if (x0 <= point.x && point.x <= x0 + w4)
            ArmPart(0);
        else if (x5 <= point.x && point.x <= x5 + w2)
            ArmPart(1);
        else if (x8 <= point.x && point.x <= x8 + w2)
            ArmPart(2);
    }
    SetFocus();
}

// Normalises on leaving; an interrupted entry stays armed and goes on when
// the control gets the focus back without a click.
void CZelEdit::OnKillfocus()
{
    int year = m_nYear;
    int month = m_nMonth;
    int day = m_nDay;
    if (year > kMaxYear)
        year = kMaxYear;
    if (year < 1)
        year = 1;
    if (month < 1)
        month = 1;
    if (month > 12)
        month = 12;
    const int n = SolarMonthDays(year, month);
    if (day < 1)
        day = 1;
    if (day > n)
        day = n;
    SetDate(year, month, day);
}
