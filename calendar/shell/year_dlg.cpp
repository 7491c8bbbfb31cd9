#include "year_dlg.h"

#include "format.h"
#include "grid_keys.h"
#include "modeless_keys.h"
#include "msg_map.h"
#include "text.h"
#include "year_page.h"
#include "year_print.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CYearDlg, CScaledDialog)

namespace {

// 9 points: the size of the dialog font, in the face that holds every
// character on any system language.
const int kFontPoints = 90;
const char kFontFace[] = "宋体";
// From the cursor down to the tip of a line under it, as the main window's tip.
const int kCursorGap = 20;

// The union of boxes; an empty rectangle for none.
RECT Around(const std::vector<PageBox>& boxes)
{
    RECT rect = {0, 0, 0, 0};
    for (const PageBox& box : boxes) {
        const RECT r = {box.left, box.top, box.right, box.bottom};
        ::UnionRect(&rect, &rect, &r);
    }
    return rect;
}

void MoveTo(CMonthGridFocus& window, const RECT& rect)
{
    if (window.m_hWnd)
        window.Place(rect);
}

} // namespace

CYearDlg::CYearDlg() : CScaledDialog(IDD, nullptr, kClientWidth, kClientHeight) {}

CYearDlg::~CYearDlg()
{
    if (m_hFilter)
        ::UnhookWindowsHookEx(m_hFilter);
}

// clang-format off
BEGIN_MSG_MAP(CYearDlg, CScaledDialog)
    ON_WM_PAINT(OnPaint)                                 // void ()
    ON_WM_ERASEBKGND(OnEraseBkgnd)                       // BOOL (HDC)
    ON_WM_LBUTTONDOWN(OnLButtonDown)                     // void (UINT, POINT)
    ON_WM_LBUTTONDBLCLK(OnLButtonDblClk)                 // void (UINT, POINT)
    ON_WM_MOUSEMOVE(OnMouseMove)                         // void (UINT, POINT)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)              // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_ACTIVATE, OnActivate)                  // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_MOVE, OnMove)                          // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_CLOSE, OnClose)                        // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_GRID_FOCUS, OnGridFocus)               // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_GRID_KEY, OnGridKey)                   // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_DESTROY, OnDestroy)                    // LRESULT (WPARAM, LPARAM)
    ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)              // LRESULT (WPARAM, LPARAM)
    ON_BN_CLICKED(IDC_YEAR_PREV, OnPrevYear)             // void ()
    ON_BN_CLICKED(IDC_YEAR_NEXT, OnNextYear)             // void ()
    ON_BN_CLICKED(IDC_YEAR_PRINT, OnPrint)               // void ()
END_MSG_MAP()
// clang-format on

BOOL CYearDlg::Open(CWnd* pOwner, const DayDate& selected, const CHolidaySchedule* holidays,
                    const COwnDays* ownDays, ShowDay showDay)
{
    m_pHolidays = holidays;
    m_pOwnDays = ownDays;
    m_showDay = std::move(showDay);
    m_selected = selected;
    if (!m_hWnd) {
        if (!Create(IDD, pOwner))
            return FALSE;
    }
    Select(selected);
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_days.m_hWnd), TRUE);
    return TRUE;
}

void CYearDlg::Follow(const DayDate& selected, const CHolidaySchedule* holidays,
                      const COwnDays* ownDays)
{
    m_pHolidays = holidays;
    m_pOwnDays = ownDays;
    if (!m_hWnd) {
        m_selected = selected;
        return;
    }
    Select(selected);
}

BOOL CYearDlg::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    if (!m_hFilter)
        m_hFilter = ::SetWindowsHookExW(WH_MSGFILTER, &FilterModelessKeys<CYearDlg>, nullptr,
                                        ::GetCurrentThreadId());
    // First in the tab order: the months, then the holiday lines, then the buttons.
    m_days.Create(this, IDC_YEAR_DAYS, HWND_TOP, {0, 0, 0, 0});
    m_lines.Create(this, IDC_YEAR_LINES, m_days.m_hWnd, {0, 0, 0, 0});
    m_tip.SetDpi(m_scale.Dpi());
    m_tip.Create(this);
    ApplyFont();
    Rebuild();
    return TRUE;
}

void CYearDlg::OnOK()
{
    // Enter on a holiday line shows its first day; elsewhere the selected day.
    if (LinesHaveFocus() && m_nLine < static_cast<int>(m_view.holidays.size()) &&
        m_view.holidays[m_nLine].first.nYear != 0)
        Select(m_view.holidays[m_nLine].first);
    if (m_showDay)
        m_showDay(m_selected);
}

// Modeless: the window goes, not a modal loop. Escape on the list first
// takes away the tip its keys showed.
void CYearDlg::OnCancel()
{
    if (m_tipFor == TipFor::Keys && m_tip.IsShown()) {
        HideTip();
        return;
    }
    ::DestroyWindow(m_hWnd);
}

// The close box and Alt+F4 close the window whatever tip shows.
LRESULT CYearDlg::OnClose(WPARAM, LPARAM)
{
    ::DestroyWindow(m_hWnd);
    return 0;
}

LRESULT CYearDlg::OnDestroy(WPARAM, LPARAM)
{
    if (m_hFilter) {
        ::UnhookWindowsHookEx(m_hFilter);
        m_hFilter = nullptr;
    }
    return Default();
}

// Tab and the program move the focus this way: the status line tells what
// has it.
LRESULT CYearDlg::OnNextDlgCtl(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    const RECT status = m_scale(kStatusArea);
    ::InvalidateRect(m_hWnd, &status, FALSE);
    return result;
}

DayDate CYearDlg::Today() const
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

HDC CYearDlg::ChoosePrinter()
{
    return year_print::ChoosePrinter(m_hWnd);
}

void CYearDlg::ReportPrintFailure()
{
    const std::wstring text = win32::Widen("打印机没有接受这一页，全年日历没有打印出来。");
    const std::wstring caption = win32::Widen("全年日历");
    ::MessageBoxW(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

void CYearDlg::Select(const DayDate& date)
{
    m_selected = date;
    Rebuild();
}

void CYearDlg::Rebuild()
{
    m_view = BuildYearView(m_selected.nYear, m_selected, Today(), m_pHolidays, m_pOwnDays);
    m_layout = LayOutYearPage(PageInClient(), m_view, m_scale(kMinScreenNoteEm));
    m_nLine = std::clamp(m_nLine, 0, std::max(0, static_cast<int>(m_view.holidays.size()) - 1));
    if (!m_hWnd)
        return;
    // The lines it told may have gone or moved.
    HideTip();
    PlaceFocusWindows();
    NameFocusWindows();
    Invalidate(FALSE);
}

PageBox CYearDlg::PageInClient() const
{
    const RECT page = m_scale(kPageArea);
    return {page.left, page.top, page.right, page.bottom};
}

void CYearDlg::PlaceFocusWindows()
{
    std::vector<PageBox> months;
    for (const YearMonthLayout& month : m_layout.months)
        months.push_back(month.box);
    MoveTo(m_days, Around(months));
    MoveTo(m_lines, Around(m_layout.lines));
}

void CYearDlg::NameFocusWindows()
{
    m_days.SetDayName(BuildDayName(m_selected.nYear, m_selected.nMonth, m_selected.nDay,
                                   m_pHolidays, m_pOwnDays));
    if (m_nLine < static_cast<int>(m_view.holidays.size())) {
        const PageLine& line = m_view.holidays[m_nLine];
        std::string name = Format("%d年 ", m_view.nYear) + line.Text();
        for (const std::string& extra : line.extra)
            name += " " + extra;
        m_lines.SetDayName(name);
    }
}

bool CYearDlg::LinesHaveFocus() const
{
    return m_lines.HasFocus();
}

std::string CYearDlg::StatusText() const
{
    if (LinesHaveFocus() && m_nLine < static_cast<int>(m_view.holidays.size())) {
        const PageLine& line = m_view.holidays[m_nLine];
        std::string text;
        for (const std::string& extra : line.extra)
            text += (text.empty() ? "" : "  ") + extra;
        return text.empty() ? line.Text() : text;
    }
    return BuildDayName(m_selected.nYear, m_selected.nMonth, m_selected.nDay, m_pHolidays,
                        m_pOwnDays);
}

std::vector<std::string> CYearDlg::TipLines(int nLine) const
{
    std::vector<std::string> lines;
    if (nLine < 0 || nLine >= static_cast<int>(m_view.holidays.size()))
        return lines;
    const PageLine& line = m_view.holidays[nLine];
    if (line.extra.empty())
        return lines;
    lines.push_back(line.Text());
    lines.insert(lines.end(), line.extra.begin(), line.extra.end());
    return lines;
}

void CYearDlg::ShowLineTip(int nLine, TipFor tipFor, const RECT& anchor)
{
    std::vector<std::string> lines = TipLines(nLine);
    if (lines.empty()) {
        HideTip();
        return;
    }
    m_tip.ShowBeside(anchor, std::move(lines));
    m_tipFor = tipFor;
}

void CYearDlg::HideTip()
{
    m_tip.Hide();
    m_tipFor = TipFor::Nothing;
}

void CYearDlg::ApplyFont()
{
    CFont font;
    font.CreatePointFont(kFontPoints, kFontFace, DEFAULT_CHARSET, FW_NORMAL, m_scale.Dpi());
    if (!static_cast<HFONT>(font))
        return;
    // The controls hold the new font before the old one goes.
    for (HWND hCtl = ::GetWindow(m_hWnd, GW_CHILD); hCtl; hCtl = ::GetWindow(hCtl, GW_HWNDNEXT))
        ::SendMessageW(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), TRUE);
    m_font = std::move(font);
}

// Laid out at a new dpi: the font and the page follow.
void CYearDlg::OnScaleChanged()
{
    m_tip.SetDpi(m_scale.Dpi());
    ApplyFont();
    Rebuild();
}

void CYearDlg::OnPaint()
{
    CPaintDC paint(m_hWnd);
    RECT client = {};
    GetClientRect(&client);
    CMemDC memDC(paint);
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(paint, client.right, client.bottom))
        return;
    CSelection selBitmap(memDC, bitmap);
    memDC.FillRect(client, ::GetSysColorBrush(COLOR_BTNFACE));
    const RECT page = m_scale(kPageArea);
    memDC.FillRect(page, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const bool cues = !m_days.HidesFocusCues();
    YearPageMarks marks;
    marks.bDaysFocus = m_days.HasFocus() && cues;
    marks.nLine = m_nLine;
    marks.bLinesFocus = LinesHaveFocus() && cues;
    DrawYearPage(memDC, m_view, m_layout, marks);
    {
        CSelection selFont(memDC, m_font);
        const COLORREF oldColor = memDC.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        const int oldMode = memDC.SetBkMode(TRANSPARENT);
        RECT status = m_scale(kStatusArea);
        memDC.DrawText(StatusText(), &status,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        memDC.SetBkMode(oldMode);
        memDC.SetTextColor(oldColor);
    }
    paint.BitBlt(0, 0, client.right, client.bottom, memDC, 0, 0, SRCCOPY);
}

// Every paint covers the whole client area off-screen; erasing would flicker.
BOOL CYearDlg::OnEraseBkgnd(HDC)
{
    return TRUE;
}

void CYearDlg::OnLButtonDown(UINT, POINT point)
{
    DayDate date;
    if (YearDayAt(m_view, m_layout, point.x, point.y, date)) {
        Select(date);
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_days.m_hWnd), TRUE);
        return;
    }
    const int line = YearLineAt(m_layout, point.x, point.y);
    if (line >= 0) {
        m_nLine = line;
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_lines.m_hWnd), TRUE);
        NameFocusWindows();
        Invalidate(FALSE);
    }
}

// Over a holiday line its tip follows the cursor; elsewhere the mouse's tip goes.
void CYearDlg::OnMouseMove(UINT, POINT point)
{
    POINT cursor = {};
    if (!m_bTrackingLeave && ::GetCursorPos(&cursor) && ::WindowFromPoint(cursor) == m_hWnd) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    const int line = YearLineAt(m_layout, point.x, point.y);
    if (line >= 0) {
        POINT screen = point;
        ClientToScreen(&screen);
        ShowLineTip(line, TipFor::Mouse,
                    {screen.x, screen.y, screen.x + 1, screen.y + m_scale(kCursorGap)});
    } else if (m_tipFor == TipFor::Mouse) {
        HideTip();
    }
    Default();
}

// The tip lets the mouse through, so leaving the window is leaving the lines.
LRESULT CYearDlg::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTrackingLeave = false;
    if (m_tipFor == TipFor::Mouse)
        HideTip();
    return Default();
}

LRESULT CYearDlg::OnActivate(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        HideTip();
    return Default();
}

// The tip would stay where the line was.
LRESULT CYearDlg::OnMove(WPARAM, LPARAM)
{
    HideTip();
    return Default();
}

LRESULT CYearDlg::OnGridFocus(WPARAM wParam, LPARAM)
{
    if (!wParam && m_tipFor == TipFor::Keys)
        HideTip();
    return Default();
}

// A double click on a day or a line: as Enter.
void CYearDlg::OnLButtonDblClk(UINT nFlags, POINT point)
{
    OnLButtonDown(nFlags, point);
    DayDate date;
    if (YearDayAt(m_view, m_layout, point.x, point.y, date) ||
        YearLineAt(m_layout, point.x, point.y) >= 0)
        OnOK();
}

// Keys on the months move the day as on the month grid, but Page Up and
// Page Down move a year; on the lines the arrows move the line.
LRESULT CYearDlg::OnGridKey(WPARAM wParam, LPARAM lParam)
{
    const std::optional<GridKey> pressed = GridKeyOf(wParam);
    if (!pressed)
        return 0;
    const GridKey key = *pressed;
    const bool year = key == GridKey::PageUp || key == GridKey::PageDown;
    if (LinesHaveFocus() && !year) {
        const int last = std::max(0, static_cast<int>(m_view.holidays.size()) - 1);
        switch (key) {
        case GridKey::Left:
        case GridKey::Up: m_nLine = std::max(0, m_nLine - 1); break;
        case GridKey::Right:
        case GridKey::Down: m_nLine = std::min(last, m_nLine + 1); break;
        case GridKey::Home: m_nLine = 0; break;
        default: m_nLine = last; break;
        }
        NameFocusWindows();
        Invalidate(FALSE);
        if (m_nLine < static_cast<int>(m_layout.lines.size())) {
            const PageBox& box = m_layout.lines[m_nLine];
            POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
            ::MapWindowPoints(m_hWnd, nullptr, corners, 2);
            ShowLineTip(m_nLine, TipFor::Keys,
                        {corners[0].x, corners[0].y, corners[1].x, corners[1].y});
        }
        return 1;
    }
    if (const auto to = DateAfterGridKey(m_selected, key, year || lParam != 0, Today()))
        Select(*to);
    return 1;
}

void CYearDlg::OnPrevYear()
{
    if (const auto to = DateAfterGridKey(m_selected, GridKey::PageUp, true, Today()))
        Select(*to);
}

void CYearDlg::OnNextYear()
{
    if (const auto to = DateAfterGridKey(m_selected, GridKey::PageDown, true, Today()))
        Select(*to);
}

void CYearDlg::DrawPrintedPage(CDC& dc, const PageBox& content, int dpi) const
{
    // No selection and no today on paper.
    const YearView view = BuildYearView(m_view.nYear, {}, {}, m_pHolidays, m_pOwnDays);
    const YearLayout layout = LayOutYearPage(content, view, ::MulDiv(kMinPaperNotePoints, dpi, 72));
    DrawYearPage(dc, view, layout);
}

void CYearDlg::OnPrint()
{
    HDC hdc = ChoosePrinter();
    if (!hdc)
        return;
    const bool printed = year_print::PrintOnePage(
        hdc, Format("全年日历 %d", m_view.nYear),
        [this](CDC& dc, const PageBox& content, int dpi) { DrawPrintedPage(dc, content, dpi); });
    ::DeleteDC(hdc);
    if (!printed)
        ReportPrintFailure();
}
