#include "zel_dlg.h"

#include "about_dlg.h"
#include "zel_colors.h"

namespace {

// Presses inside this rectangle are day clicks; elsewhere they drag the window.
constexpr RECT kClickArea = {5, 52, 493, 355};

const char kDateTimeCommand[] = "rundll32.exe shell32.dll, Control_RunDLL Timedate.cpl, 0";

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2049;

bool IsBitmapStatic(HWND hCtl)
{
    char cls[16] = {};
    ::GetClassNameA(hCtl, cls, sizeof cls);
    return lstrcmpiA(cls, "Static") == 0 &&
           (::GetWindowLongPtrA(hCtl, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

bool IsComboBox(HWND hCtl)
{
    char cls[16] = {};
    ::GetClassNameA(hCtl, cls, sizeof cls);
    return lstrcmpiA(cls, "ComboBox") == 0;
}

void FillNumbers(CComboBox& combo, int first, int last)
{
    for (int n = first; n <= last; ++n)
        combo.AddString(Format("%d", n));
}

} // namespace

CZelDlg::CZelDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_hIcon(::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME)))
{
}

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
    LayOutInPixels();

    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        char about[128] = {};
        ::LoadStringA(AfxGetInstanceHandle(), IDS_ABOUTBOX, about, sizeof about);
        if (about[0]) {
            ::AppendMenuA(hSysMenu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(hSysMenu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_fontSmall.CreateFont(12, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "宋体");
    m_fontPanel.CreateFont(13, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "宋体");
    m_fontPanelDay.CreateFont(72, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial");
    m_fontWatermark.CreateFont(150, 0, 0, 0, 0, TRUE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0,
                               "Arial Black");
    m_fontClock.CreateFont(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial");
    m_fontDay.CreateFont(35, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial Black");

    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);

    FillNumbers(m_cbYear, kFirstYear, kLastYear);
    m_cbYear.SetCurSel(year - kFirstYear);
    m_cbYear.MoveWindow(45, 7, 50, 17, TRUE);
    m_cbYear.SetFont(m_fontSmall);

    FillNumbers(m_cbMonth, 1, 12);
    m_cbMonth.MoveWindow(118, 7, 38, 17, TRUE);
    m_cbMonth.SetFont(m_fontSmall);
    m_cbMonth.SetCurSel(month - 1);

    // The day list starts with 31 items whatever the month; the query
    // handlers fit it to the chosen month.
    FillNumbers(m_cbQueryYear, kFirstYear, kLastYear);
    FillNumbers(m_cbQueryMonth, 1, 12);
    FillNumbers(m_cbQueryDay, 1, 31);
    m_cbQueryYear.SetCurSel(year - kFirstYear);
    m_cbQueryMonth.SetCurSel(month - 1);
    m_cbQueryDay.SetCurSel(day - 1);

    CheckRadioButton(IDC_SOLAR, IDC_LUNAR, IDC_SOLAR);

    m_tip.Create(this);

    // Not saved to the profile: it lasts for the logon session.
    ::SystemParametersInfoA(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);

    ::SendMessageA(GetDlgItem(IDC_CLOCK), WM_SETFONT,
                   reinterpret_cast<WPARAM>(static_cast<HFONT>(m_fontClock)), TRUE);

    return TRUE; // the system focuses the first tab stop, "退出"
}

// The picture and all drawing are pixels of a 680 x 505 client area, which is
// what the template gives at 96 dpi (1.75 pixels per dialog unit). Wine and
// other scalings convert dialog units differently, so the window recovers
// each control's template rectangle from the system's conversion and places
// it again at 7/4 pixels per unit.
void CZelDlg::LayOutInPixels()
{
    RECT base = {0, 0, 4, 8}; // -> pixels of 4 horizontal and 8 vertical units
    ::MapDialogRect(m_hWnd, &base);
    if (base.right <= 0 || base.bottom <= 0)
        return;
    auto unitsX = [&](int px) { return ::MulDiv(px, 4, base.right); };
    auto unitsY = [&](int px) { return ::MulDiv(px, 8, base.bottom); };
    auto pixels = [](int units) { return ::MulDiv(units, 7, 4); };

    for (HWND hCtl = ::GetWindow(m_hWnd, GW_CHILD); hCtl; hCtl = ::GetWindow(hCtl, GW_HWNDNEXT)) {
        // The hidden picture control sizes itself to the bitmap; it plays no part.
        if (IsBitmapStatic(hCtl))
            continue;
        RECT rc = {};
        ::GetWindowRect(hCtl, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        int height = rc.bottom - rc.top;
        if (IsComboBox(hCtl)) {
            // The template height of a drop-down list is that of the open list.
            RECT dropped = {};
            ::SendMessageA(hCtl, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            height = dropped.bottom - dropped.top;
        }
        ::MoveWindow(hCtl, pixels(unitsX(rc.left)), pixels(unitsY(rc.top)),
                     pixels(unitsX(rc.right - rc.left)), pixels(unitsY(height)), FALSE);
    }

    RECT frame = {0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZelDlg::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        Default();
    }
}

HCURSOR CZelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

// Enter while no push button has the focus: the window stays.
void CZelDlg::OnEnterKey() {}

void CZelDlg::OnLButtonDown(UINT, POINT point)
{
    if (!::PtInRect(&kClickArea, point)) {
        // Start the system's move loop as if the caption had been pressed.
        // WM_NCLBUTTONDOWN takes the point in screen coordinates.
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
        POINT screen = point;
        ClientToScreen(&screen);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    Default();
}

HBRUSH CZelDlg::OnCtlColor(HDC hdc, HWND hCtl, UINT nCtlColor)
{
    auto hbr = reinterpret_cast<HBRUSH>(Default());
    const int id = ::GetDlgCtrlID(hCtl);
    if (id == IDC_SOLAR || id == IDC_LUNAR || id == IDC_TIMEZONE || hCtl == GetDlgItem(IDC_SPAN)) {
        ::SetBkMode(hdc, TRANSPARENT);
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
    ::WinExec(kDateTimeCommand, SW_RESTORE);
}

void CZelDlg::ShowSelectedDate()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    m_cbYear.SetCurSel(year - kFirstYear);
    m_cbMonth.SetCurSel(month - 1);
    Invalidate(TRUE);
}
