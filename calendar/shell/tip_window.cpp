#include "tip_window.h"

#include "app.h"
#include "msg_map.h"

#include <utility>

namespace {

const char kTipClassName[] = "ZEL_TIP_CLASS";
const COLORREF clrTipBack = RGB(50, 50, 132);
const COLORREF clrNotesBack = RGB(204, 255, 204);
const COLORREF clrNotesText = RGB(0, 0, 51);
const COLORREF clrLineText[4] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 153, 255),
                                 RGB(255, 255, 51)};
const BYTE kTipAlpha = 229;
const int kMaxTipSize = 300;
const int kCursorGap = 20;

// Fixes the tip's width whatever the lines hold: the form of the stem-branch
// line with one leading blank.
const char kReferenceSample[] = " 甲子年 甲子月 甲子日";

// Line 1 of the last SetTexts that repainted, shared by the whole program.
std::string& LastRepaintedLine1()
{
    static std::string line1;
    return line1;
}

} // namespace

CTipWindow::CTipWindow()
{
    m_font.CreateFont(13, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

// clang-format off
BEGIN_MSG_MAP(CTipWindow, CWnd)
    ON_MESSAGE(WM_CREATE, OnCreate)     // LRESULT (WPARAM, LPARAM)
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
    // The brush belongs to the class, which lives as long as the process.
    HBRUSH hbrBack = ::CreateSolidBrush(clrTipBack);
    if (!RegisterWndClass(kTipClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_IME,
                          ::LoadCursor(nullptr, IDC_ARROW), hbrBack)) {
        ::DeleteObject(hbrBack);
        return FALSE;
    }
    CreateEx(WS_EX_LAYERED, kTipClassName, WS_POPUP, RECT{0, 0, 1, 1},
             pOwner ? pOwner->m_hWnd : nullptr);
    return TRUE;
}

void CTipWindow::SetTexts(std::string line1, std::string line2, std::string line3,
                          std::string line4, std::string details)
{
    m_strLine[0] = std::move(line1);
    m_strLine[1] = std::move(line2);
    m_strLine[2] = std::move(line3);
    m_strLine[3] = std::move(line4);
    m_strDetails = std::move(details);

    {
        CClientDC dc(m_hWnd);
        CSelection font(dc, m_font);
        const SIZE sample = dc.GetTextExtent(kReferenceSample);
        m_nLineWidth = sample.cx;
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
    }

    if (m_strLine[0] != LastRepaintedLine1()) {
        LastRepaintedLine1() = m_strLine[0];
        if (m_hWnd)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

void CTipWindow::ShowAt(int x, int y, int nCmdShow)
{
    ::ShowWindow(m_hWnd, nCmdShow);
    const int left = x - m_nLineWidth / 2;
    const int top = y + kCursorGap;
    const int width = m_nLineWidth + 4;
    const int height = m_nLinesHeight + m_nDetailsHeight + 8;
    if (width > kMaxTipSize || height > kMaxTipSize) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        return;
    }
    if (HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER)) {
        // Only the top-right corner must lie inside the owner window.
        RECT owner;
        ::GetWindowRect(hOwner, &owner);
        const POINT corner = {left + width, top};
        if (!::PtInRect(&owner, corner)) {
            ::ShowWindow(m_hWnd, SW_HIDE);
            return;
        }
    }
    ::MoveWindow(m_hWnd, left, top, width, height, TRUE);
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
    for (int k = 0; k < 4; ++k) {
        RECT band = {r.left + 2, r.top + 2 + k * h, r.right - 2, r.top + 2 + (k + 1) * h};
        dc.SetTextColor(clrLineText[k]);
        dc.DrawText(m_strLine[k], &band, DT_RIGHT);
    }

    if (m_nDetailsWidth != 0 && m_nDetailsHeight != 0) {
        dc.FillRect(RECT{r.left + 1, r.top + m_nLinesHeight + 5, r.right - 1, r.bottom - 1},
                    CBrush(clrNotesBack));
        dc.SetTextColor(clrNotesText);
        RECT text = {r.left + 3, r.top + m_nLinesHeight + 6, r.right - 1, r.bottom - 2};
        dc.DrawText(m_strDetails, &text, m_nDetailsHeight > h ? DT_WORDBREAK : DT_RIGHT);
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
    ::ClientToScreen(m_hWnd, &point);
    ::ScreenToClient(hOwner, &point);
    ::PostMessageW(hOwner, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}
