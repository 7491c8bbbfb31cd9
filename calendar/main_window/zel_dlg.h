// CZelDlg: the calendar's main window. One selected date, m_date; every paint
// derives the month grid and the day panel from it.
//   zel_dlg.cpp        layout, initialisation, control colours, system menu,
//                      closing, dragging, the date and time settings button
//   zel_dlg_paint.cpp  the off-screen paint: background, header, grid, panel
//   zel_dlg_navigation.cpp  year and month buttons and combos, today, day
//                      clicks, the quick date query
//   zel_dlg_span.cpp   the date-span calculator
//   zel_dlg_hover.cpp  the day details under the mouse
//   zel_dlg_print.cpp  the year window and the printed month
// The grid's keyboard focus and accessible name: month_grid_focus.h.
#pragma once

#include "almanac_dlg.h"
#include "calendar_engine.h"
#include "date_query.h"
#include "day_texts.h"
#include "dpi.h"
#include "framework.h"
#include "holidays.h"
#include "month_grid_focus.h"
#include "own_days.h"
#include "resource.h"
#include "tip_window.h"
#include "year_dlg.h"
#include "zel_date.h"
#include "zel_edit.h"
#include "zel_layout.h"

#include <memory>

class CZelDlg : public CDialog {
public:
    // holidays: the schedule whose days the grid marks and the texts name,
    // kept by the caller for the window's life; nullptr shows none. After an
    // import the window shows the schedule it read back from the files.
    // ownDays: the user's own days, likewise.
    explicit CZelDlg(CWnd* pParent = nullptr, const CHolidaySchedule* holidays = nullptr,
                     const COwnDays* ownDays = nullptr);
    ~CZelDlg() override;

    enum { IDD = IDD_ZEL_DIALOG };

    // Pixels of the client area at 96 dpi; the background picture has this size.
    static constexpr int kClientWidth = zel_layout::kClientWidth;
    static constexpr int kClientHeight = zel_layout::kClientHeight;
    // The years that the year combos list and the year buttons reach: those
    // of the lunar table, so that every listed year has its lunar dates.
    static constexpr int kFirstYear = kFirstLunarYear;
    static constexpr int kLastYear = kLastLunarYear;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MSG_MAP()

    void OnSysCommand(UINT nID, LPARAM lParam);
    // The almanac window of the selected day, made once and activated; it
    // follows the selection while it is open.
    void OnAlmanac();
    // The import dialog; once it has saved, the schedule is read again from
    // the files and the grid, tip and panel show it.
    void OnImportHolidays();
    // The own days' dialog; once it has saved, the own days are read again
    // from the files and the grid, tip and panel show them.
    void OnOwnDays();
    // The year window of the selected day's year, made once and activated;
    // it follows the selection, and Enter in it selects its day here.
    void OnYearCalendar();
    // The shown month on one page of the printer the user chooses.
    void OnPrintMonth();
    // The printed month drawn for a device of dpi into content: the header,
    // the grid as the window draws it, and the month's holidays and own days.
    void DrawMonthPage(CDC& dc, const PageBox& content, int dpi);
    // What of the window the printed month takes: the grid and the
    // picture's weekday names above it (96-dpi client pixels).
    static RECT PrintedGridPart();
    // The grid's part of the background picture, stretched onto a page.
    void DrawBackgroundPart(CDC& dc, const RECT& part, const PageBox& onto);
    // The printer the user chooses (the system's print dialog), and telling
    // the user the printer refused the page; tests stand in for both.
    virtual HDC ChoosePrinter();
    virtual void ReportPrintFailure();
    // Today's date by the user's clock; a test stands in for it.
    virtual DayDate Today() const;
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnEnterKey();
    void OnLButtonDown(UINT nFlags, POINT point);
    HBRUSH OnCtlColor(HDC hdc, HWND hCtl, UINT nCtlColor);
    // The user's high-contrast setting (SPI_GETHIGHCONTRAST); a test stands
    // in for it where the system cannot switch it.
    virtual bool IsHighContrast() const;
    // The user's setting hides focus cues until the keyboard is used, as the
    // grid's UI state says; a test stands in for it where the system keeps
    // no UI state (Wine 8 answers "shown" always).
    virtual bool AreFocusCuesHidden() const;
    BOOL OnEraseBkgnd(HDC hdc);
    void OnDateTimeSettings();

    // Navigation: each handler that changes m_date ends with ShowSelectedDate.
    void OnPrevYear();
    void OnNextYear();
    void OnPrevMonth();
    void OnNextMonth();
    void OnSelChangeYear();
    void OnKillFocusYear();
    void OnSelChangeMonth();
    void OnToday();
    void OnDayClick(POINT point);
    // A key on the grid (WM_GRID_KEY): moves the selection as a click would.
    LRESULT OnGridKey(WPARAM wParam, LPARAM lParam);
    // Selects the date with its day limited to the month's length.
    void SelectDate(int year, int month, int day);
    // The date drawn in the grid cell under a client point of the grid; the
    // three pixel rows under the last row belong to it.
    DayDate DayFromPoint(int x, int y) const;

    // The quick query. The month list always matches the query year and
    // calendar kind and the day list the chosen month.
    void OnQueryKindOrYear();
    void OnSelChangeQueryMonth();
    void OnQuery();
    bool IsQueryLunar() const;
    // Fits the month list to year and kind, keeping the selected month where
    // it still exists (else the first); returns the selected month.
    QueryMonthItem RefillQueryMonths(int year, bool lunar);
    // Fits the day list to the month, keeping the selected day where it
    // still exists (else the first); returns the selected day.
    int RefillQueryDays(int year, int month, bool lunar, bool leap);
    // The month item selected in the query month list for year and kind.
    QueryMonthItem GetSelectedQueryMonth(int year, bool lunar) const;

    // The date-span calculator.
    void OnCalculate();
    LRESULT OnDateEditDone(WPARAM wParam, LPARAM lParam);

    // Hover details.
    void OnMouseMove(UINT nFlags, POINT point);
    void ShowDayTip(POINT point);
    // The tip goes when the mouse leaves, the window is deactivated, hidden
    // or minimised: Windows merges fast moves, so no move off the grid may come.
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);

    // Puts m_date's year and month into the combos and repaints everything;
    // the grid's name follows.
    void ShowSelectedDate();

    // Client area 680 x 505 and every control at its template rectangle
    // scaled by 7/4, both times dpi / 96.
    void LayOutInPixels();
    // The six fonts at the window's dpi.
    void CreateFonts();
    // The year and month combos on the header band, in m_fontSmall.
    void PlaceHeaderCombos();
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // A client point in the 96-dpi pixels of the layout.
    POINT ToLayout(POINT client) const;
    // The background picture at the window's dpi, made once per dpi.
    void LoadBackground();
    // The caption and taskbar icons at the window's dpi; the old ones go
    // once the window has the new ones.
    void LoadIcons();

    // The paint steps, each drawing into the off-screen context.
    void DrawWindow(CDC& dc);
    void DrawBackground(CDC& dc);
    void DrawHeader(CDC& dc);
    void DrawMonthGrid(CDC& dc);
    void DrawMonthCell(CDC& dc, const RECT& rcCell, const MonthCell& cell);
    void DrawOtherMonthCell(CDC& dc, const RECT& rcCell, const MonthCell& cell);
    void DrawCellTexts(CDC& dc, const RECT& rcCell, const MonthCell& cell);
    // Under high contrast in the system's colours, on a box of their own.
    void DrawHolidayMark(CDC& dc, const RECT& rcCell, const HolidayMark& mark, bool highContrast);
    void DrawDayPanel(CDC& dc);
    // The focus rectangle on the selected day while the grid shows the focus.
    void DrawGridFocus(CDC& dc);

    HICON m_hIcon;
    const CHolidaySchedule* m_pHolidays; // borrowed or m_pReloaded, may be nullptr
    // The schedule read back after an import; the caller's is then no longer read.
    std::unique_ptr<CHolidaySchedule> m_pReloaded;
    const COwnDays* m_pOwnDays; // borrowed or m_pReloadedOwnDays, may be nullptr
    // The own days read back after the user's dialog saved them.
    std::unique_ptr<COwnDays> m_pReloadedOwnDays;
    // The window's icons at the sizes its dpi asks for.
    CIcon m_iconBig;
    CIcon m_iconSmall;
    CSolarDate m_date;
    CComboBox m_cbYear;
    CComboBox m_cbMonth;
    CFont m_fontSmall;
    CFont m_fontPanel;
    CFont m_fontPanelDay;
    CFont m_fontWatermark;
    CFont m_fontClock;
    CFont m_fontDay;
    CTimeZone m_zone;
    CZelDate m_clock;
    CTipWindow m_tip;
    CAlmanacDlg m_almanac;
    CYearDlg m_year;
    CMonthGridFocus m_gridFocus;
    CComboBox m_cbQueryYear;
    CComboBox m_cbQueryMonth;
    CComboBox m_cbQueryDay;
    CZelEdit m_editStart;
    CZelEdit m_editEnd;
    bool m_bTrackingLeave = false; // a WM_MOUSELEAVE is asked for

    win32::CScale m_scale;
    CBitmap m_bmpBackground; // the picture at m_scale's dpi, made when the dpi is set
};
