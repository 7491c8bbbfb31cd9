// CYearDlg: the modeless year window (全年日历), template IDD_YEAR_CALENDAR.
// It paints the year's page (year_page.h) above its buttons, as the printer
// gets it: twelve small months and the year's holiday lines. Over the
// months and over the lines lies a focus window each (CMonthGridFocus), so
// that the keyboard and screen readers reach them as the month grid: arrows
// move a day (or a holiday line), Page Up and Page Down a year, Enter shows
// the day in the main window; each focus window is named by its selection.
// A holiday line's leave plans show in full in a tip while the mouse rests
// on the line, or beside the line the list's cursor moved to by a key, until
// the focus leaves the list, Escape, or the window moves or goes inactive.
// 打印… prints the year on one page. 关闭, Escape and the close box destroy
// the window; the object stays and can make it again.
#pragma once

#include "holidays.h"
#include "month_grid_focus.h"
#include "own_days.h"
#include "resource.h"
#include "scaled_dlg.h"
#include "tip_window.h"
#include "year_view.h"

#include <functional>
#include <string>
#include <vector>

class CYearDlg : public CScaledDialog {
    DECLARE_DYNAMIC(CYearDlg)

public:
    CYearDlg();
    ~CYearDlg() override;

    enum { IDD = IDD_YEAR_CALENDAR };

    // The template's client area, 537 x 377 dialog units, in 96-dpi pixels
    // at 7/4 each; the page takes the part above the buttons.
    static constexpr int kClientWidth = 940;
    static constexpr int kClientHeight = 660;
    static constexpr RECT kPageArea = {0, 0, 940, 620};
    static constexpr RECT kStatusArea = {8, 626, 610, 654};
    // The notes under the days appear where they are as high as the month
    // grid's (zel_layout::kFontSmallHeight) and, on paper, 7 points.
    static constexpr int kMinScreenNoteEm = 12;
    static constexpr int kMinPaperNotePoints = 7;

    // What Enter asks of the main window: show this day.
    using ShowDay = std::function<void(const DayDate&)>;

    // Makes the window (once) owned by pOwner, showing the year of selected
    // with that day selected, and activates it with the focus on the
    // months. The schedule and own days are borrowed until the next call
    // or Follow. FALSE if it could not be made.
    BOOL Open(CWnd* pOwner, const DayDate& selected, const CHolidaySchedule* holidays,
              const COwnDays* ownDays, ShowDay showDay);
    // The main window's selection changed: the window shows its year and
    // day. Does nothing without a window.
    void Follow(const DayDate& selected, const CHolidaySchedule* holidays, const COwnDays* ownDays);

    int GetYear() const { return m_view.nYear; }
    const DayDate& GetSelected() const { return m_selected; }
    const YearView& GetView() const { return m_view; }

    // The printed year: the page drawn for a device of dpi into content, by
    // the same code that paints the window.
    void DrawPrintedPage(CDC& dc, const PageBox& content, int dpi) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    // Today's date by the user's clock; a test stands in for it.
    virtual DayDate Today() const;
    // The printer the user chooses (the system's print dialog); a test
    // stands in for it. nullptr: nothing to print.
    virtual HDC ChoosePrinter();
    // Tells the user the printer refused the page; a test stands in for it.
    virtual void ReportPrintFailure();

    void OnScaleChanged() override;
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hdc);
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonDblClk(UINT nFlags, POINT point);
    void OnMouseMove(UINT nFlags, POINT point);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnGridFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnGridKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    void OnPrevYear();
    void OnNextYear();
    void OnPrint();

    // Selects date (another year's view when it leaves this one), names and repaints.
    void Select(const DayDate& date);
    // The view of m_selected's year and its layout on the window's page.
    void Rebuild();
    // The focus windows over the months and the lines, and their names.
    void PlaceFocusWindows();
    void NameFocusWindows();
    // The page's area in client pixels at the window's dpi.
    PageBox PageInClient() const;
    bool LinesHaveFocus() const;
    // What the status line under the page says: the selected day, or the
    // lines told with the selected holiday.
    std::string StatusText() const;
    // What the tip shows for the holiday line nLine: the line, then its
    // plans; nothing for a line without plans (the grey one too).
    std::vector<std::string> TipLines(int nLine) const;
    // Where the tip is for: the mouse over a line, or the list's cursor.
    enum class TipFor { Nothing, Mouse, Keys };
    // The tip of line nLine beside anchor (screen pixels), or none.
    void ShowLineTip(int nLine, TipFor tipFor, const RECT& anchor);
    void HideTip();
    void ApplyFont();

    // Its keys through every dialog loop (modeless_keys.h).
    template <class Dlg> friend LRESULT CALLBACK FilterModelessKeys(int, WPARAM, LPARAM);

    DECLARE_MSG_MAP()

    DayDate m_selected;
    int m_nLine = 0; // the holiday line the list's cursor is on
    const CHolidaySchedule* m_pHolidays = nullptr;
    const COwnDays* m_pOwnDays = nullptr;
    ShowDay m_showDay;
    YearView m_view;
    YearLayout m_layout;
    CMonthGridFocus m_days;
    CMonthGridFocus m_lines;
    CFont m_font;
    CLinesTip m_tip;
    TipFor m_tipFor = TipFor::Nothing;
    bool m_bTrackingLeave = false; // a WM_MOUSELEAVE is asked for
    HHOOK m_hFilter = nullptr;
    bool m_bFiltering = false;
};
