#include "zel_dlg.h"

#include "about_dlg.h"
#include "drag.h"
#include "import_dlg.h"
#include "own_days_dlg.h"
#include "system.h"
#include "text.h"
#include "user_holidays.h"
#include "user_own_days.h"
#include "zel_colors.h"

#include "zel_layout.h"

#include <algorithm>
#include <utility>

namespace {

// The system's own rundll32 by its full path: a bare name would be looked for
// in zel's folder first, where anything may lie.
const wchar_t kDateTimeProgram[] = L"rundll32.exe";
const wchar_t kDateTimeArguments[] = L"shell32.dll, Control_RunDLL Timedate.cpl, 0";

void FillNumbers(CComboBox& combo, int first, int last)
{
    for (int n = first; n <= last; ++n)
        combo.AddString(Format("%d", n));
}

// The query's years name the reign years of the Qing ("1908 光绪三十四年"),
// wider than the box: the list drops as wide as its widest item.
void FitDroppedWidth(CComboBox& combo, const win32::CScale& scale)
{
    CClientDC dc(combo.m_hWnd);
    CSelection font(dc, reinterpret_cast<HGDIOBJ>(combo.SendMessage(WM_GETFONT)));
    int widest = 0;
    for (int i = 0; i < combo.GetCount(); ++i)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(combo.GetLBText(i)).cx));
    // The list's scroll bar and its items' margins.
    widest += win32::GetSystemMetricsForDpi(SM_CXVSCROLL, scale.Dpi()) + scale(8);
    combo.SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest));
}

} // namespace

CZelDlg::CZelDlg(CWnd* pParent, const CHolidaySchedule* holidays, const COwnDays* ownDays)
    : CDialog(IDD, pParent),
      m_hIcon(::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_pHolidays(holidays), m_pOwnDays(ownDays)
{}

CZelDlg::~CZelDlg() = default;

// clang-format off
BEGIN_MSG_MAP(CZelDlg, CDialog)
    ON_WM_SYSCOMMAND(OnSysCommand)                        // void (UINT, LPARAM)
    ON_WM_PAINT(OnPaint)                                  // void ()
    ON_WM_QUERYDRAGICON(OnQueryDragIcon)                  // HCURSOR ()
    ON_COMMAND(IDOK, OnEnterKey)                          // void ()
    ON_COMMAND(IDCANCEL, OnCancel)                        // void ()
    ON_BN_CLICKED(IDC_EXIT, OnCancel)                     // void ()
    ON_BN_CLICKED(IDC_CLOSE, OnOK)                        // void ()
    ON_WM_LBUTTONDOWN(OnLButtonDown)                      // void (UINT, POINT)
    ON_WM_CTLCOLOR(OnCtlColor)                            // HBRUSH (HDC, HWND, UINT)
    ON_WM_ERASEBKGND(OnEraseBkgnd)                        // BOOL (HDC)
    ON_BN_CLICKED(IDC_DATETIME, OnDateTimeSettings)       // void ()
    ON_BN_CLICKED(IDC_PREV_YEAR, OnPrevYear)              // void ()
    ON_BN_CLICKED(IDC_NEXT_YEAR, OnNextYear)              // void ()
    ON_BN_CLICKED(IDC_PREV_MONTH, OnPrevMonth)            // void ()
    ON_BN_CLICKED(IDC_NEXT_MONTH, OnNextMonth)            // void ()
    ON_CBN_SELCHANGE(IDC_YEAR, OnSelChangeYear)           // void ()
    ON_CBN_KILLFOCUS(IDC_YEAR, OnKillFocusYear)           // void ()
    ON_CBN_SELCHANGE(IDC_MONTH, OnSelChangeMonth)         // void ()
    ON_BN_CLICKED(IDC_TODAY, OnToday)                     // void ()
    ON_BN_CLICKED(IDC_SOLAR, OnQueryKindOrYear)           // void ()
    ON_BN_CLICKED(IDC_LUNAR, OnQueryKindOrYear)           // void ()
    ON_CBN_SELCHANGE(IDC_QUERY_YEAR, OnQueryKindOrYear)   // void ()
    ON_CBN_SELCHANGE(IDC_QUERY_MONTH, OnSelChangeQueryMonth) // void ()
    ON_BN_CLICKED(IDC_QUERY, OnQuery)                     // void ()
    ON_BN_CLICKED(IDC_CALCULATE, OnCalculate)             // void ()
    ON_MESSAGE(WM_DATEEDIT_DONE, OnDateEditDone)          // LRESULT (WPARAM, LPARAM)
    ON_WM_MOUSEMOVE(OnMouseMove)                          // void (UINT, POINT)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)               // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_ACTIVATE, OnActivate)                   // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)               // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_SIZE, OnSize)                           // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)               // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_GRID_KEY, OnGridKey)                    // LRESULT (WPARAM, LPARAM)
END_MSG_MAP()
// clang-format on

void CZelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_YEAR, m_cbYear);
    DDX_Control(pDX, IDC_MONTH, m_cbMonth);
    DDX_Control(pDX, IDC_QUERY_YEAR, m_cbQueryYear);
    DDX_Control(pDX, IDC_QUERY_MONTH, m_cbQueryMonth);
    DDX_Control(pDX, IDC_QUERY_DAY, m_cbQueryDay);
    DDX_Control(pDX, IDC_EDIT_START, m_editStart);
    DDX_Control(pDX, IDC_EDIT_END, m_editEnd);
    DDX_Control(pDX, IDC_TIMEZONE, m_zone);
    DDX_Control(pDX, IDC_CLOCK, m_clock);
}

BOOL CZelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_scale = win32::CScale(win32::GetWindowDpi(m_hWnd));
    LayOutInPixels();

    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        const std::string about = win32::LoadText(AfxGetInstanceHandle(), IDS_ABOUTBOX);
        const std::string importItem = win32::LoadText(AfxGetInstanceHandle(), IDS_IMPORT_HOLIDAYS);
        const std::string ownDaysItem = win32::LoadText(AfxGetInstanceHandle(), IDS_OWN_DAYS);
        const std::string almanacItem = win32::LoadText(AfxGetInstanceHandle(), IDS_ALMANAC);
        const std::string yearItem = win32::LoadText(AfxGetInstanceHandle(), IDS_YEAR_CALENDAR);
        const std::string printItem = win32::LoadText(AfxGetInstanceHandle(), IDS_PRINT_MONTH);
        if (!about.empty()) {
            win32::AppendMenuItem(hSysMenu, MF_SEPARATOR, 0, nullptr);
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
        if (!importItem.empty())
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_IMPORT_HOLIDAYS, importItem.c_str());
        if (!ownDaysItem.empty())
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_OWN_DAYS, ownDaysItem.c_str());
        if (!almanacItem.empty())
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_ALMANAC, almanacItem.c_str());
        if (!yearItem.empty())
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_YEAR_CALENDAR, yearItem.c_str());
        if (!printItem.empty())
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_PRINT_MONTH, printItem.c_str());
    }

    LoadIcons();

    CreateFonts();
    LoadBackground();

    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);

    FillNumbers(m_cbYear, kFirstYear, kLastYear);
    m_cbYear.SetCurSel(year - kFirstYear);
    FillNumbers(m_cbMonth, 1, 12);
    PlaceHeaderCombos();
    m_cbMonth.SetCurSel(month - 1);

    // The day list has the length of the chosen month from the start, so
    // that a query can never give a day the month does not have.
    for (int n = kFirstYear; n <= kLastYear; ++n)
        m_cbQueryYear.AddString(GetQueryYearText(n));
    FitDroppedWidth(m_cbQueryYear, m_scale);
    FillNumbers(m_cbQueryMonth, 1, 12);
    FillNumbers(m_cbQueryDay, 1, GetQueryDayCount(year, month, false, false));
    m_cbQueryYear.SetCurSel(year - kFirstYear);
    m_cbQueryMonth.SetCurSel(month - 1);
    m_cbQueryDay.SetCurSel(day - 1);

    CheckRadioButton(IDC_SOLAR, IDC_LUNAR, IDC_SOLAR);

    // In the tab order after the header's combos, before the query.
    m_gridFocus.Create(this, IDC_MONTH_GRID, m_cbMonth.m_hWnd, m_scale(zel_layout::kGridArea));
    m_gridFocus.SetDayName(BuildDayName(year, month, day, m_pHolidays, m_pOwnDays));

    m_tip.Create(this);
    m_tip.SetDpi(m_scale.Dpi());

    // Not saved to the profile: it lasts for the logon session.
    ::SystemParametersInfoW(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);

    m_clock.SetFont(m_fontClock);

    // The focus goes to the first tab stop, "退出", as the dialog manager
    // moves it: the button then also takes Enter (some systems do not make
    // a button focused at start the default one).
    SendMessage(WM_NEXTDLGCTL,
                reinterpret_cast<WPARAM>(::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)), TRUE);
    return FALSE;
}

// The picture and all drawing are pixels of a 680 x 505 client area at
// 96 dpi, scaled with the window's dpi like the controls.
void CZelDlg::LayOutInPixels()
{
    LayOutScaled(kClientWidth, kClientHeight, m_scale.Dpi());
}

void CZelDlg::CreateFonts()
{
    using namespace zel_layout;
    const win32::CScale& px = m_scale;
    m_fontSmall.CreateFont(px(kFontSmallHeight), 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "宋体");
    m_fontPanel.CreateFont(px(kFontPanelHeight), 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "宋体");
    m_fontPanelDay.CreateFont(px(kFontPanelDayHeight), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                              ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                              0, "Arial");
    m_fontWatermark.CreateFont(px(kFontWatermarkHeight), 0, 0, 0, 0, TRUE, FALSE, FALSE,
                               ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                               0, "Arial Black");
    m_fontClock.CreateFont(px(kFontClockHeight), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                           ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                           "Arial");
    m_fontDay.CreateFont(px(kFontDayHeight), 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial Black");
}

void CZelDlg::PlaceHeaderCombos()
{
    const RECT year = m_scale(zel_layout::kYearCombo);
    const RECT month = m_scale(zel_layout::kMonthCombo);
    m_cbYear.MoveWindow(year.left, year.top, year.right - year.left, year.bottom - year.top, TRUE);
    m_cbYear.SetFont(m_fontSmall);
    m_cbMonth.MoveWindow(month.left, month.top, month.right - month.left, month.bottom - month.top,
                         TRUE);
    m_cbMonth.SetFont(m_fontSmall);
}

// A move to a monitor of another dpi: fonts, layout and picture follow it.
LRESULT CZelDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    if (!TakeDpiChange(wParam, lParam, m_scale))
        return 0;
    const UINT newDpi = m_scale.Dpi();
    LayOutInPixels();
    // The combos and the clock hold the old fonts until they have the new ones.
    const CFont oldSmall = std::move(m_fontSmall);
    const CFont oldClock = std::move(m_fontClock);
    CreateFonts();
    LoadBackground();
    PlaceHeaderCombos();
    FitDroppedWidth(m_cbQueryYear, m_scale);
    m_gridFocus.Place(m_scale(zel_layout::kGridArea));
    m_clock.SetFont(m_fontClock);
    LoadIcons();
    m_tip.SetDpi(newDpi);
    m_editStart.SetDpi(newDpi);
    m_editEnd.SetDpi(newDpi);
    Invalidate(TRUE);
    return 0;
}

void CZelDlg::LoadIcons()
{
    const UINT dpi = m_scale.Dpi();
    HINSTANCE hInst = AfxGetInstanceHandle();
    CIcon iconBig(hInst, IDR_MAINFRAME, win32::GetSystemMetricsForDpi(SM_CXICON, dpi),
                  win32::GetSystemMetricsForDpi(SM_CYICON, dpi));
    CIcon iconSmall(hInst, IDR_MAINFRAME, win32::GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                    win32::GetSystemMetricsForDpi(SM_CYSMICON, dpi));
    SetIcon(iconBig.Handle() ? iconBig.Handle() : m_hIcon, TRUE);
    SetIcon(iconSmall.Handle() ? iconSmall.Handle() : m_hIcon, FALSE);
    m_iconBig = std::move(iconBig);
    m_iconSmall = std::move(iconSmall);
}

POINT CZelDlg::ToLayout(POINT client) const
{
    return {m_scale.Unscale(client.x), m_scale.Unscale(client.y)};
}

void CZelDlg::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((nID & 0xFFF0) == IDM_ALMANAC) {
        OnAlmanac();
    } else if ((nID & 0xFFF0) == IDM_YEAR_CALENDAR) {
        OnYearCalendar();
    } else if ((nID & 0xFFF0) == IDM_PRINT_MONTH) {
        OnPrintMonth();
    } else if ((nID & 0xFFF0) == IDM_IMPORT_HOLIDAYS) {
        OnImportHolidays();
    } else if ((nID & 0xFFF0) == IDM_OWN_DAYS) {
        OnOwnDays();
    } else {
        Default();
    }
}

void CZelDlg::OnAlmanac()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    m_almanac.Open(this, {year, month, day});
}

void CZelDlg::OnImportHolidays()
{
    CImportHolidaysDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // What the files hold now, not what was pasted: the window shows what was stored.
    m_pReloaded = std::make_unique<CHolidaySchedule>(ReloadHolidaySchedule());
    m_pHolidays = m_pReloaded.get();
    ShowSelectedDate();
}

void CZelDlg::OnOwnDays()
{
    COwnDaysDlg dlg(this, Today());
    if (dlg.DoModal() != IDOK)
        return;
    // What the files hold now: the window shows what was stored.
    m_pReloadedOwnDays = std::make_unique<COwnDays>(ReloadOwnDays());
    m_pOwnDays = m_pReloadedOwnDays.get();
    ShowSelectedDate();
}

DayDate CZelDlg::Today() const
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

HCURSOR CZelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

// Enter while no push button has the focus: the window stays.
void CZelDlg::OnEnterKey() {}

void CZelDlg::OnLButtonDown(UINT, POINT point)
{
    // Presses on the grid are day clicks and go no further.
    if (::PtInRect(&zel_layout::kClickArea, ToLayout(point))) {
        OnDayClick(point);
        return;
    }
    // Elsewhere the window moves as if its caption had been pressed.
    win32::MoveLikeCaption(m_hWnd, point);
    Default();
}

bool CZelDlg::IsHighContrast() const
{
    HIGHCONTRASTW hc = {};
    hc.cbSize = sizeof hc;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
           (hc.dwFlags & HCF_HIGHCONTRASTON);
}

bool CZelDlg::AreFocusCuesHidden() const
{
    return m_gridFocus.HidesFocusCues();
}

HBRUSH CZelDlg::OnCtlColor(HDC hdc, HWND hCtl, UINT nCtlColor)
{
    auto hbr = reinterpret_cast<HBRUSH>(Default());
    // The user's high-contrast colours win over ours; the month grid keeps its picture.
    if (IsHighContrast())
        return hbr;
    const int id = ::GetDlgCtrlID(hCtl);
    if (id == IDC_SOLAR || id == IDC_LUNAR || id == IDC_TIMEZONE || hCtl == GetDlgItem(IDC_SPAN)) {
        // The text colour goes with the brush: the theme's may be white.
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, clrBlack);
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    if (id == IDC_CLOCK) {
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, clrBlue);
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    if (nCtlColor == CTLCOLOR_STATIC) {
        // Plain labels let the background picture show through.
        ::SetBkMode(hdc, TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return hbr;
}

// Every paint covers the whole client area off-screen; erasing would flicker.
BOOL CZelDlg::OnEraseBkgnd(HDC)
{
    return TRUE;
}

void CZelDlg::OnDateTimeSettings()
{
    // Nothing is reported when it does not start; the calendar goes on.
    win32::StartProgram(win32::SystemFilePath(kDateTimeProgram), kDateTimeArguments, SW_RESTORE);
}

void CZelDlg::ShowSelectedDate()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    // A year outside the list leaves the combo without a selection; Wine keeps
    // the old one for an index past the end, so ask for none outright.
    const bool listed = year >= kFirstYear && year <= kLastYear;
    m_cbYear.SetCurSel(listed ? year - kFirstYear : -1);
    m_cbMonth.SetCurSel(month - 1);
    m_gridFocus.SetDayName(BuildDayName(year, month, day, m_pHolidays, m_pOwnDays));
    m_almanac.ShowDate({year, month, day});
    m_year.Follow({year, month, day}, m_pHolidays, m_pOwnDays);
    Invalidate(TRUE);
}
