/*
 * Shows one day's almanac texts in a modeless window. Open makes the window only once, places it
 * right of its owner and shows it; ShowDate fills the row texts from BuildAlmanacView. m_date
 * outlives the window, so a day set before the window exists is shown by OnInitDialog. While the
 * window lives, a thread message-filter hook running FilterModelessKeys passes its Tab, Enter and
 * Escape to IsDialogMessage; OnDestroy removes the hook.
 */
#include "almanac_dlg.h"

#include "almanac_view.h"
#include "modeless_keys.h"
#include "msg_map.h"
#include "screen.h"
#include "text.h"

#include <utility>

// ShowDate finds each row's text as IDC_ALMANAC_DATE + row, so the ids must run without gaps, one
// per view row.
static_assert(IDC_ALMANAC_PENGZU - IDC_ALMANAC_DATE + 1 == kAlmanacViewRows,
              "a static text per row of the view, in its order");

IMPLEMENT_DYNAMIC(CAlmanacDlg, CScaledDialog)

namespace {

// 9 points: the size of the dialog font, in the face that holds every
// character on any system language.
const int kFontPoints = 90;
const char kFontFace[] = "宋体";

} // namespace

CAlmanacDlg::CAlmanacDlg() : CScaledDialog(IDD, nullptr, kClientWidth, kClientHeight) {}

CAlmanacDlg::~CAlmanacDlg()
{
    // A hook still set here means OnDestroy never ran; removing it stops the filter from reaching
    // a freed object.
    if (m_hFilter)
        ::UnhookWindowsHookEx(m_hFilter);
}

// clang-format off
BEGIN_MSG_MAP(CAlmanacDlg, CScaledDialog)
    ON_MESSAGE(WM_DESTROY, OnDestroy)                    // LRESULT (WPARAM, LPARAM)
END_MSG_MAP()
// clang-format on

BOOL CAlmanacDlg::Open(CWnd* pOwner, const DayDate& date)
{
    m_date = date;
    // Later calls reuse the window where the user left it, with no new placement.
    if (!m_hWnd) {
        if (!Create(IDD, pOwner))
            return FALSE;
        PlaceBesideOwner();
    }
    ShowDate(date);
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    // With lParam TRUE, wParam is the control's handle and the dialog manager moves the focus
    // there as a Tab would.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDCANCEL)), TRUE);
    return TRUE;
}

void CAlmanacDlg::ShowDate(const DayDate& date)
{
    m_date = date;
    // Before the window exists only m_date is kept; OnInitDialog shows it.
    if (!m_hWnd)
        return;
    const AlmanacView view = BuildAlmanacView(date.nYear, date.nMonth, date.nDay);
    for (int row = 0; row < kAlmanacViewRows; ++row)
        win32::SetText(GetDlgItem(IDC_ALMANAC_DATE + row), view[row]);
}

BOOL CAlmanacDlg::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    ApplyFont();
    // Each new window sets its own hook, because OnDestroy clears m_hFilter.
    if (!m_hFilter)
        m_hFilter = ::SetWindowsHookExW(WH_MSGFILTER, &FilterModelessKeys<CAlmanacDlg>, nullptr,
                                        ::GetCurrentThreadId());
    ShowDate(m_date);
    return TRUE;
}

// Modeless: the window goes, not a modal loop.
void CAlmanacDlg::OnOK()
{
    ::DestroyWindow(m_hWnd);
}

void CAlmanacDlg::OnCancel()
{
    ::DestroyWindow(m_hWnd);
}

LRESULT CAlmanacDlg::OnDestroy(WPARAM, LPARAM)
{
    if (m_hFilter) {
        ::UnhookWindowsHookEx(m_hFilter);
        m_hFilter = nullptr;
    }
    return Default();
}

void CAlmanacDlg::ApplyFont()
{
    CFont font;
    // The font is made at the dpi of m_scale, so it matches the layout's scale.
    font.CreatePointFont(kFontPoints, kFontFace, DEFAULT_CHARSET, FW_NORMAL, m_scale.Dpi());
    // If the font cannot be made, the controls keep the font they have.
    if (!static_cast<HFONT>(font))
        return;
    // The controls hold the new font before the old one goes.
    for (HWND hCtl = ::GetWindow(m_hWnd, GW_CHILD); hCtl; hCtl = ::GetWindow(hCtl, GW_HWNDNEXT))
        ::SendMessageW(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), TRUE);
    // m_font owns the font for as long as the controls use it.
    m_font = std::move(font);
}

void CAlmanacDlg::PlaceBesideOwner()
{
    RECT rcDlg = {};
    GetWindowRect(&rcDlg);
    const int width = rcDlg.right - rcDlg.left;
    const int height = rcDlg.bottom - rcDlg.top;
    RECT rcOwner = rcDlg;
    // Without an owner the rectangle stays the dialog's own, so the window moves to its own right.
    if (HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER))
        ::GetWindowRect(hOwner, &rcOwner);
    RECT rcPlace = {rcOwner.right, rcOwner.top, rcOwner.right + width, rcOwner.top + height};
    // Pulled back inside the work area around the owner.
    rcPlace = win32::KeepInside(rcPlace, win32::WorkAreaOf(rcOwner));
    ::SetWindowPos(m_hWnd, nullptr, rcPlace.left, rcPlace.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Laid out at a new dpi: the font follows.
void CAlmanacDlg::OnScaleChanged()
{
    ApplyFont();
}
