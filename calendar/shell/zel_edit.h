// CZelEdit: a masked date-entry edit. It always shows "yyyy-mm-dd"; the user
// arms a part (year, month or day) by a click or by SelectPart and types its
// digits, which the control checks and places itself. A completed day part
// tells the parent with WM_DATEEDIT_DONE.
#pragma once

#include "controls.h"

// Sent (not posted) to the parent: wParam = the control's ID, lParam = 0.
const UINT WM_DATEEDIT_DONE = WM_USER + 11;

class CZelEdit : public CEdit {
    DECLARE_DYNAMIC(CZelEdit)

public:
    // The one place where the text is written. While digits of a part are
    // pending nothing is corrected, so a half-typed date shows as typed;
    // otherwise year 0 or less becomes 1 and the day is kept within the month.
    // The month is never corrected here.
    void SetDate(int year, int month, int day);
    // The stored fields as they are.
    void GetDate(int& year, int& month, int& day) const;
    // Focuses the control, then arms part 1 = year, 2 = month or 3 = day;
    // any other number only focuses.
    void SelectPart(int part);
    // The window's dpi, which the click zones follow; the owner tells it
    // when the window moves to another scale.
    void SetDpi(UINT dpi) { m_nDpi = dpi; }

protected:
    // Shows today's local date.
    void PreSubclassWindow() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonDblClk(UINT, POINT) {}
    void OnMouseMove(UINT, POINT) {}
    void OnRButtonDown(UINT, POINT) {}
    void OnKillfocus();
    DECLARE_MSG_MAP()

private:
    // Selects part 0..2 in the text and expects its whole number of digits.
    void ArmPart(int part);
    void TypeYearDigit(int digit);
    void TypeMonthDigit(char ch, int digit);
    void TypeDayDigit(char ch, int digit);

    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    // Digits still expected in the active part; may fall below 0. A fresh
    // control has the year armed for a whole entry, so that tabbing in and
    // typing eight digits gives that date.
    int m_nPending = 4;
    int m_nPart = 0; // 0 year, 1 month, 2 day
    UINT m_nDpi = 96;
};
