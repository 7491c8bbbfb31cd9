#include "zel_dlg.h"

#include "about_dlg.h"
#include "text.h"
#include "zel_colors.h"

#include <cstring>
#include <vector>

namespace {

// Presses inside this rectangle are day clicks; elsewhere they drag the window.
constexpr RECT kClickArea = {5, 52, 493, 355};

const char kDateTimeCommand[] = "rundll32.exe shell32.dll, Control_RunDLL Timedate.cpl, 0";

// A control's rectangle in the dialog template, in dialog units.
struct TemplateItem {
    int id;
    RECT rect; // left, top, right, bottom
};

// Reads the controls of a dialog template resource (DLGTEMPLATEEX or the
// older DLGTEMPLATE) in template order, which is the order of the children.
std::vector<TemplateItem> ReadTemplateItems(UINT nIDTemplate)
{
    std::vector<TemplateItem> items;
    HINSTANCE hInst = AfxGetInstanceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDTemplate), RT_DIALOG);
    HGLOBAL hData = hRes ? ::LoadResource(hInst, hRes) : nullptr;
    const auto* base = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    if (!base)
        return items;
    const BYTE* const end = base + ::SizeofResource(hInst, hRes);
    const BYTE* p = base;
    auto word = [&]() -> WORD {
        WORD w = 0;
        if (p + 2 <= end)
            memcpy(&w, p, 2);
        p += 2;
        return w;
    };
    auto dword = [&]() -> DWORD {
        DWORD lo = word();
        return lo | (DWORD{word()} << 16);
    };
    auto skipSzOrOrd = [&]() {
        const WORD first = word();
        if (first == 0xFFFF)
            word();
        else if (first != 0)
            while (p < end && word() != 0) {}
    };
    auto alignDword = [&]() { p = base + ((p - base + 3) & ~3); };

    word();                                 // version, or the low word of the style
    const bool extended = word() == 0xFFFF; // the signature of DLGTEMPLATEEX
    DWORD style = 0;
    if (extended) {
        dword(); // help ID
        dword(); // extended style
        style = dword();
    } else {
        p = base;
        style = dword();
        dword(); // extended style
    }
    const int count = word();
    p += 8;        // x, y, cx, cy
    skipSzOrOrd(); // menu
    skipSzOrOrd(); // class
    skipSzOrOrd(); // caption
    if (style & DS_SETFONT) {
        word(); // point size
        if (extended) {
            word(); // weight
            p += 2; // italic, character set
        }
        skipSzOrOrd(); // face name
    }
    for (int i = 0; i < count && p < end; ++i) {
        alignDword();
        if (extended)
            p += 12; // help ID, extended style, style
        else
            p += 8; // style, extended style
        short xywh[4] = {};
        for (short& v : xywh)
            v = static_cast<short>(word());
        const int id = extended ? static_cast<int>(dword()) : static_cast<short>(word());
        skipSzOrOrd(); // class
        skipSzOrOrd(); // text
        p += word();   // creation data
        items.push_back({id, {xywh[0], xywh[1], xywh[0] + xywh[2], xywh[1] + xywh[3]}});
    }
    return items;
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
        const std::string about = win32::LoadText(AfxGetInstanceHandle(), IDS_ABOUTBOX);
        if (!about.empty()) {
            win32::AppendMenuItem(hSysMenu, MF_SEPARATOR, 0, nullptr);
            win32::AppendMenuItem(hSysMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_fontSmall.CreateFont(12, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "宋体");
    m_fontPanel.CreateFont(13, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "宋体");
    m_fontPanelDay.CreateFont(72, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial");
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

    // The day list has the length of the chosen month from the start, so
    // that a query can never give a day the month does not have.
    FillNumbers(m_cbQueryYear, kFirstYear, kLastYear);
    FillNumbers(m_cbQueryMonth, 1, 12);
    FillNumbers(m_cbQueryDay, 1, GetQueryDayCount(year, month, false, false));
    m_cbQueryYear.SetCurSel(year - kFirstYear);
    m_cbQueryMonth.SetCurSel(month - 1);
    m_cbQueryDay.SetCurSel(day - 1);

    CheckRadioButton(IDC_SOLAR, IDC_LUNAR, IDC_SOLAR);

    m_tip.Create(this);

    // Not saved to the profile: it lasts for the logon session.
    ::SystemParametersInfoA(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);

    ::SendMessageA(GetDlgItem(IDC_CLOCK), WM_SETFONT,
                   reinterpret_cast<WPARAM>(static_cast<HFONT>(m_fontClock)), TRUE);

    // The focus goes to the first tab stop, "退出", as the dialog manager
    // moves it: the button then also takes Enter (some systems do not make
    // a button focused at start the default one).
    SendMessage(WM_NEXTDLGCTL,
                reinterpret_cast<WPARAM>(::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)), TRUE);
    return FALSE;
}

// The picture and all drawing are pixels of a 680 x 505 client area, which is
// what the template gives at 96 dpi (1.75 pixels per dialog unit). Wine and
// other scalings convert dialog units differently, so the window places each
// control at its template rectangle times 7/4 and sizes its client area itself.
void CZelDlg::LayOutInPixels()
{
    auto pixels = [](LONG units) { return ::MulDiv(units, 7, 4); };
    const std::vector<TemplateItem> items = ReadTemplateItems(IDD);
    HWND hCtl = ::GetWindow(m_hWnd, GW_CHILD);
    for (const TemplateItem& item : items) {
        // Children are in template order; stop at anything unexpected.
        if (!hCtl || static_cast<short>(::GetDlgCtrlID(hCtl)) != static_cast<short>(item.id))
            break;
        const RECT& rc = item.rect;
        ::MoveWindow(hCtl, pixels(rc.left), pixels(rc.top), pixels(rc.right - rc.left),
                     pixels(rc.bottom - rc.top), FALSE);
        hCtl = ::GetWindow(hCtl, GW_HWNDNEXT);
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
    // Presses on the grid are day clicks and go no further.
    if (::PtInRect(&kClickArea, point)) {
        OnDayClick(point);
        return;
    }
    // Elsewhere the system's move loop starts as if the caption had been
    // pressed. WM_NCLBUTTONDOWN takes the point in screen coordinates.
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
    POINT screen = point;
    ClientToScreen(&screen);
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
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
    // A year outside the list leaves the combo without a selection; Wine keeps
    // the old one for an index past the end, so ask for none outright.
    const bool listed = year >= kFirstYear && year <= kLastYear;
    m_cbYear.SetCurSel(listed ? year - kFirstYear : -1);
    m_cbMonth.SetCurSel(month - 1);
    Invalidate(TRUE);
}
