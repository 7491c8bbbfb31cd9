#include "tip_window.h"

#include "app.h"
#include "msg_map.h"
#include "screen.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

const char kTipClassName[] = "ZEL_TIP_CLASS";
const COLORREF clrTipBack = RGB(50, 50, 132);
const COLORREF clrNotesBack = RGB(204, 255, 204);
const COLORREF clrNotesText = RGB(0, 0, 51);
const COLORREF clrAlmanacText = RGB(153, 255, 255);
const COLORREF clrLineText[4] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 153, 255),
                                 RGB(255, 255, 51)};
const BYTE kTipAlpha = 229;

// Measures at 96 dpi, scaled by the owner's dpi.
const int kFontHeight = 13;
const int kMaxTipSize = 300; // wider or higher: not shown
const int kCursorGap = 20;   // from the cursor down to the tip's top
const int kLineMargin = 2;   // around the four lines
const int kExtraWidth = 4;   // the line width plus both margins
const int kExtraHeight = 8;  // the lines and notes plus margins and the gap between
const int kBandInset = 1;    // the notes band inside the left, right and bottom edges
const int kBandTop = 5;      // the band's top below the lines
const int kBandTextLeft = 3; // the notes text inside the band
const int kBandTextTop = 6;
const int kBandTextBottom = 2;
const int kAlmanacGap = 2; // above and below the almanac's lines

// Fixes the tip's width whatever the lines hold: the form of the stem-branch
// line with one leading blank.
const char kReferenceSample[] = " 甲子年 甲子月 甲子日";

// Line 1 of the last SetTexts that repainted, shared by the whole program.
std::string& LastRepaintedLine1()
{
    static std::string line1;
    return line1;
}

// Both tips' text: 宋体 at the tip's height, at the window's dpi.
void CreateTipFont(CFont& font, const win32::CScale& scale)
{
    font.CreateFont(scale(kFontHeight), 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

} // namespace

CTipWindow::CTipWindow()
{
    SetDpi(win32::kBaseDpi);
}

void CTipWindow::SetDpi(UINT dpi)
{
    if (m_font.GetSafeHandle() && dpi == m_scale.Dpi())
        return;
    m_scale = win32::CScale(dpi);
    CreateTipFont(m_font, m_scale);
}

// clang-format off
BEGIN_MSG_MAP(CTipWindow, CWnd)
    ON_MESSAGE(WM_CREATE, OnCreate)     // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
    // A press on the tip leaves the user's window active.
    ZEL_MAP_ENTRY(uMsg == WM_MOUSEACTIVATE, lResult = MA_NOACTIVATE)
    // The tip answers 1 to its paints and mouse moves.
    ZEL_MAP_ENTRY(uMsg == WM_PAINT, (OnPaint(), lResult = 1))
    ZEL_MAP_ENTRY(uMsg == WM_MOUSEMOVE,
                  (OnMouseMove(static_cast<UINT>(wParam), ZEL_POINT_OF(lParam)), lResult = 1))
END_MSG_MAP()
// clang-format on

BOOL CTipWindow::Create(CWnd* pOwner)
{
    if (m_hWnd)
        return TRUE;
    // The brush belongs to the class, which lives as long as the process; a
    // later tip (a second main window) finds the class and keeps its brush.
    HBRUSH hbrBack = ::CreateSolidBrush(clrTipBack);
    bool bRegistered = false;
    const BOOL bClass = RegisterWndClass(
        kTipClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_IME,
        ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), hbrBack, &bRegistered);
    if (!bRegistered)
        ::DeleteObject(hbrBack);
    if (!bClass)
        return FALSE;
    // WS_EX_NOACTIVATE: neither a click nor a show makes it the active window.
    CreateEx(WS_EX_LAYERED | WS_EX_NOACTIVATE, kTipClassName, WS_POPUP, RECT{0, 0, 1, 1},
             pOwner ? pOwner->m_hWnd : nullptr);
    return TRUE;
}

int CTipWindow::GetLineWidth() const
{
    return GetTextWidth(kReferenceSample);
}

int CTipWindow::GetTextWidth(const std::string& text) const
{
    CClientDC dc(m_hWnd);
    CSelection font(dc, m_font);
    return dc.GetTextExtent(text).cx;
}

void CTipWindow::SetTexts(std::string line1, std::string line2, std::string line3,
                          std::string line4, std::string details, std::vector<std::string> almanac)
{
    m_strLine[0] = std::move(line1);
    m_strLine[1] = std::move(line2);
    m_strLine[2] = std::move(line3);
    m_strLine[3] = std::move(line4);
    m_strDetails = std::move(details);
    m_almanacLines = std::move(almanac);

    {
        CClientDC dc(m_hWnd);
        CSelection font(dc, m_font);
        const SIZE sample = dc.GetTextExtent(kReferenceSample);
        m_nLineWidth = sample.cx;
        // A longer line widens the tip: a reign year of the Qing is as wide as
        // the sample in SimSun, but wider where blanks are narrower than digits.
        for (const std::string& line : m_strLine)
            m_nLineWidth = std::max(m_nLineWidth, static_cast<int>(dc.GetTextExtent(line).cx));
        m_nLinesHeight = 4 * sample.cy;
        const int detailsWidth = dc.GetTextExtent(m_strDetails).cx; // one unwrapped line
        if (detailsWidth == 0 || m_nLineWidth <= 0) {
            m_nDetailsWidth = 0;
            m_nDetailsHeight = 0;
        } else {
            // Always one line more than whole widths: an exact multiple gets a spare line.
            m_nDetailsWidth = m_nLineWidth;
            m_nDetailsHeight = (detailsWidth / m_nLineWidth + 1) * (m_nLinesHeight / 4);
        }
        m_nAlmanacHeight = static_cast<int>(m_almanacLines.size()) * (m_nLinesHeight / 4);
    }

    if (m_strLine[0] != LastRepaintedLine1()) {
        LastRepaintedLine1() = m_strLine[0];
        if (m_hWnd)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

int CTipWindow::UpperHeight() const
{
    return m_nLinesHeight + m_nDetailsHeight + m_scale(kExtraHeight);
}

int CTipWindow::AlmanacBlockHeight() const
{
    return m_nAlmanacHeight == 0 ? 0 : m_nAlmanacHeight + 2 * m_scale(kAlmanacGap);
}

void CTipWindow::ShowAt(int x, int y, int nCmdShow)
{
    const int left = x - m_nLineWidth / 2;
    const int top = y + m_scale(kCursorGap);
    const int width = m_nLineWidth + m_scale(kExtraWidth);
    const int height = UpperHeight() + AlmanacBlockHeight();
    if (nCmdShow == SW_HIDE) {
        // Hidden first; moved all the same, invisibly.
        Hide();
        ::MoveWindow(m_hWnd, left, top, width, height, TRUE);
        return;
    }
    const int maxSize = m_scale(kMaxTipSize);
    if (width > maxSize || height > maxSize) {
        Hide();
        return;
    }
    if (HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER)) {
        // Only the top-right corner must lie inside the owner window.
        RECT owner;
        ::GetWindowRect(hOwner, &owner);
        const POINT corner = {left + width, top};
        if (!::PtInRect(&owner, corner)) {
            Hide();
            return;
        }
    }
    // Near a screen edge or the taskbar the tip moves back into the work area.
    const RECT place = win32::KeepInside(RECT{left, top, left + width, top + height},
                                         win32::WorkAreaAt(POINT{x, y}));
    // Shown and moved in one step, so it never flashes at its old place.
    ::SetWindowPos(m_hWnd, HWND_TOP, place.left, place.top, width, height,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CTipWindow::Hide()
{
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CTipWindow::OnCreate(WPARAM, LPARAM)
{
    ::SetLayeredWindowAttributes(m_hWnd, 0, kTipAlpha, LWA_ALPHA);
    return Default();
}

void CTipWindow::OnPaint()
{
    CPaintDC dc(m_hWnd);
    CSelection font(dc, m_font);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF previousColor = dc.GetTextColor();

    RECT r;
    ::GetClientRect(m_hWnd, &r);
    dc.FillRect(r, CBrush(clrTipBack));

    const int h = m_nLinesHeight / 4; // one line
    const int margin = m_scale(kLineMargin);
    for (int k = 0; k < 4; ++k) {
        RECT band = {r.left + margin, r.top + margin + k * h, r.right - margin,
                     r.top + margin + (k + 1) * h};
        dc.SetTextColor(clrLineText[k]);
        dc.DrawText(m_strLine[k], &band, DT_RIGHT);
    }

    const int upperBottom = r.top + UpperHeight();
    if (m_nDetailsWidth != 0 && m_nDetailsHeight != 0) {
        const int inset = m_scale(kBandInset);
        dc.FillRect(RECT{r.left + inset, r.top + m_nLinesHeight + m_scale(kBandTop),
                         r.right - inset, upperBottom - inset},
                    CBrush(clrNotesBack));
        dc.SetTextColor(clrNotesText);
        RECT text = {r.left + m_scale(kBandTextLeft),
                     r.top + m_nLinesHeight + m_scale(kBandTextTop), r.right - inset,
                     upperBottom - m_scale(kBandTextBottom)};
        dc.DrawText(m_strDetails, &text, m_nDetailsHeight > h ? DT_WORDBREAK : DT_RIGHT);
    }

    // Each almanac line was made to fit the line width, left-aligned.
    dc.SetTextColor(clrAlmanacText);
    const int almanacTop = upperBottom + m_scale(kAlmanacGap);
    for (std::size_t k = 0; k < m_almanacLines.size(); ++k) {
        const int top = almanacTop + static_cast<int>(k) * h;
        RECT line = {r.left + margin, top, r.right - margin, top + h};
        dc.DrawText(m_almanacLines[k], &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }

    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
}

// Keeps the owner's hover logic running while the cursor is over the tip.
void CTipWindow::OnMouseMove(UINT, POINT point)
{
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (!hOwner)
        return;
    POINT cursor = {};
    if (!m_bTrackingLeave && ::GetCursorPos(&cursor) && ::WindowFromPoint(cursor) == m_hWnd) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    ::ClientToScreen(m_hWnd, &point);
    ::ScreenToClient(hOwner, &point);
    ::PostMessageW(hOwner, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

// Off the tip and not back onto its owner (which decides there itself): gone.
LRESULT CTipWindow::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTrackingLeave = false;
    POINT cursor = {};
    const HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (!::GetCursorPos(&cursor) || !hOwner || ::WindowFromPoint(cursor) != hOwner)
        Hide();
    return 0;
}

// The system shows an owner's popups again when the owner is restored; the
// tip only shows for a hover.
LRESULT CTipWindow::OnShowWindow(WPARAM wParam, LPARAM lParam)
{
    if (wParam && lParam == SW_PARENTOPENING)
        return 0;
    return Default();
}

namespace {

const char kLinesTipClassName[] = "ZEL_LINES_TIP_CLASS";
const int kLinesTipPadding = 4; // around the lines, 96-dpi pixels

} // namespace

CLinesTip::CLinesTip()
{
    SetDpi(win32::kBaseDpi);
}

void CLinesTip::SetDpi(UINT dpi)
{
    if (m_font.GetSafeHandle() && dpi == m_scale.Dpi())
        return;
    m_scale = win32::CScale(dpi);
    CreateTipFont(m_font, m_scale);
}

// clang-format off
BEGIN_MSG_MAP(CLinesTip, CWnd)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)             // LRESULT (WPARAM, LPARAM)
    ZEL_MAP_ENTRY(uMsg == WM_MOUSEACTIVATE, lResult = MA_NOACTIVATE)
    // The mouse belongs to the owner beneath: a tip under the cursor never
    // makes it leave the line it tells.
    ZEL_MAP_ENTRY(uMsg == WM_NCHITTEST, lResult = HTTRANSPARENT)
    ZEL_MAP_ENTRY(uMsg == WM_ERASEBKGND, lResult = 1)
    ON_WM_PAINT(OnPaint)                                // void ()
END_MSG_MAP()
// clang-format on

BOOL CLinesTip::Create(CWnd* pOwner)
{
    if (m_hWnd)
        return TRUE;
    // No class brush: the paint covers the whole window.
    if (!RegisterWndClass(kLinesTipClassName, CS_IME,
                          ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)), nullptr))
        return FALSE;
    return CreateEx(WS_EX_NOACTIVATE, kLinesTipClassName, WS_POPUP, RECT{0, 0, 1, 1},
                    pOwner ? pOwner->m_hWnd : nullptr);
}

void CLinesTip::ShowBeside(const RECT& anchor, std::vector<std::string> lines)
{
    if (!m_hWnd || lines.empty()) {
        Hide();
        return;
    }
    const bool changed = lines != m_lines;
    m_lines = std::move(lines);
    int width = 0;
    {
        CClientDC dc(m_hWnd);
        CSelection font(dc, m_font);
        m_nLineHeight = dc.GetTextExtent("甲").cy;
        for (const std::string& line : m_lines)
            width = std::max(width, static_cast<int>(dc.GetTextExtent(line).cx));
    }
    const int padding = m_scale(kLinesTipPadding);
    width += 2 * padding;
    const int height = static_cast<int>(m_lines.size()) * m_nLineHeight + 2 * padding;
    const RECT area = win32::WorkAreaOf(anchor);
    int top = anchor.bottom;
    if (top + height > area.bottom && anchor.top - height >= area.top)
        top = anchor.top - height;
    const RECT place =
        win32::KeepInside(RECT{anchor.left, top, anchor.left + width, top + height}, area);
    if (changed)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::SetWindowPos(m_hWnd, HWND_TOP, place.left, place.top, width, height,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CLinesTip::Hide()
{
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

bool CLinesTip::IsShown() const
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

void CLinesTip::OnPaint()
{
    CPaintDC dc(m_hWnd);
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    dc.FillRect(r, CBrush(clrTipBack));
    CSelection font(dc, m_font);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF previousColor = dc.GetTextColor();
    const int padding = m_scale(kLinesTipPadding);
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        const int top = padding + static_cast<int>(k) * m_nLineHeight;
        RECT line = {padding, top, r.right - padding, top + m_nLineHeight};
        dc.SetTextColor(k == 0 ? clrLineText[0] : clrAlmanacText);
        dc.DrawText(m_lines[k], &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
}

// Shown only for what the owner asks, not again when the owner is restored.
LRESULT CLinesTip::OnShowWindow(WPARAM wParam, LPARAM lParam)
{
    if (wParam && lParam == SW_PARENTOPENING)
        return 0;
    return Default();
}
