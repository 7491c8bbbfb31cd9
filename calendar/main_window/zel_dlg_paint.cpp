// Painting: everything is drawn off-screen from m_date and copied to the
// screen in one piece. What a cell or a panel line says, and in which colour,
// comes from the day texts; these functions only draw.
#include "zel_dlg.h"

#include "zel_colors.h"

namespace {

struct HeaderText {
    const char* text; // nullptr: the era / stem-branch / animal text
    RECT rect;
};

const HeaderText kHeaderTexts[] = {
    {"公元", zel_layout::kHeaderEra},
    {"年", zel_layout::kHeaderYear},
    {"月", zel_layout::kHeaderMonth},
    {nullptr, zel_layout::kHeaderText},
};

void DrawCentred(CDC& dc, const std::string& text, RECT rect)
{
    dc.DrawText(text, &rect, DT_CENTER);
}

} // namespace

void CZelDlg::OnPaint()
{
    CPaintDC dc(m_hWnd);
    // The bitmap takes the size of the whole window; the part beyond the
    // client area is never seen.
    RECT rcWindow = {};
    GetWindowRect(&rcWindow);
    const int width = rcWindow.right - rcWindow.left;
    const int height = rcWindow.bottom - rcWindow.top;

    CMemDC memDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, width, height);
    {
        CSelection selBitmap(memDC, bitmap);
        DrawWindow(memDC);
        dc.BitBlt(0, 0, width, height, memDC, 0, 0, SRCCOPY);
    }
}

void CZelDlg::DrawWindow(CDC& dc)
{
    DrawBackground(dc);
    DrawHeader(dc);
    DrawMonthGrid(dc);
    DrawGridFocus(dc);
    DrawDayPanel(dc);
}

void CZelDlg::DrawBackground(CDC& dc)
{
    BITMAP info = {};
    if (!m_bmpBackground.GetBitmap(&info))
        return;
    CMemDC pictureDC(dc);
    CSelection selPicture(pictureDC, m_bmpBackground);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, pictureDC, 0, 0, SRCCOPY);
}

// At 96 dpi the picture as it is. Above it, the twice-as-large picture scaled
// down (or at 192 dpi copied) with HALFTONE, so that its lines and captions
// stay sharp; below it, the 96-dpi one scaled down.
void CZelDlg::LoadBackground()
{
    m_bmpBackground.DeleteObject();
    CBitmap picture;
    BITMAP info = {};
    const bool large = m_scale.Dpi() > static_cast<UINT>(win32::kBaseDpi);
    if (!(large && picture.LoadBitmap(IDB_BACKGROUND_2X) && picture.GetBitmap(&info)) &&
        !(picture.LoadBitmap(IDB_BACKGROUND) && picture.GetBitmap(&info)))
        return;
    const int width = m_scale(kClientWidth);
    const int height = m_scale(kClientHeight);
    if (info.bmWidth == width && info.bmHeight == height) {
        m_bmpBackground = std::move(picture);
        return;
    }
    CClientDC screen(nullptr);
    CMemDC sourceDC(screen);
    CMemDC targetDC(screen);
    CBitmap scaled;
    if (!scaled.CreateCompatibleBitmap(screen, width, height))
        return;
    {
        CSelection selSource(sourceDC, picture);
        CSelection selTarget(targetDC, scaled);
        const int oldMode = ::SetStretchBltMode(targetDC, HALFTONE);
        ::SetBrushOrgEx(targetDC, 0, 0, nullptr); // as HALFTONE asks
        ::StretchBlt(targetDC, 0, 0, width, height, sourceDC, 0, 0, info.bmWidth, info.bmHeight,
                     SRCCOPY);
        ::SetStretchBltMode(targetDC, oldMode);
    }
    m_bmpBackground = std::move(scaled);
}

void CZelDlg::DrawHeader(CDC& dc)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);

    CSelection selFont(dc, m_fontSmall);
    const COLORREF oldColor = dc.SetTextColor(clrWhite);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (const HeaderText& item : kHeaderTexts)
        DrawCentred(dc, item.text ? std::string(item.text) : GetHeaderText(year),
                    m_scale(item.rect));
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

void CZelDlg::DrawMonthGrid(CDC& dc)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const MonthView view = BuildMonthView(year, month, day, m_pHolidays, m_pOwnDays);

    const int oldMode = dc.SetBkMode(TRANSPARENT);
    {
        // The cells are drawn over the watermark with transparent text.
        CSelection selFont(dc, m_fontWatermark);
        const COLORREF oldColor = dc.SetTextColor(clrWatermark);
        DrawCentred(dc, view.watermarkYear, m_scale(zel_layout::kWatermarkYear));
        DrawCentred(dc, view.watermarkMonth, m_scale(zel_layout::kWatermarkMonth));
        dc.SetTextColor(oldColor);
    }

    const bool highContrast = IsHighContrast();
    for (int cell = 0; cell < kGridCells; ++cell) {
        const RECT rcCell = m_scale(zel_layout::CellRect(cell / kGridColumns, cell % kGridColumns));
        if (view.cells[cell].bInMonth)
            DrawMonthCell(dc, rcCell, view.cells[cell]);
        else
            DrawOtherMonthCell(dc, rcCell, view.cells[cell]);
        const HolidayMark mark = GetHolidayMark(view.cells[cell].holiday);
        if (!mark.text.empty())
            DrawHolidayMark(dc, rcCell, mark, highContrast);
    }
    dc.SetBkMode(oldMode);
}

void CZelDlg::DrawMonthCell(CDC& dc, const RECT& rcCell, const MonthCell& cell)
{
    if (cell.bSelected) {
        CRgn mark;
        CBrush brush(clrSelection);
        const int corner = m_scale(zel_layout::kMarkCorner);
        if (mark.CreateRoundRectRgn(rcCell.left, rcCell.top, rcCell.right, rcCell.bottom, corner,
                                    corner))
            dc.FillRgn(mark, brush);
    }
    DrawCellTexts(dc, rcCell, cell);
}

// A day of a neighbouring month: grey, never marked.
void CZelDlg::DrawOtherMonthCell(CDC& dc, const RECT& rcCell, const MonthCell& cell)
{
    DrawCellTexts(dc, rcCell, cell);
}

void CZelDlg::DrawCellTexts(CDC& dc, const RECT& rcCell, const MonthCell& cell)
{
    // mid = top + 25 at 96 dpi; the number and note rectangles overlap by 4 pixels.
    const int mid = rcCell.top + (rcCell.bottom - rcCell.top) / 2;
    const int numberBottom = mid + m_scale(zel_layout::kNumberBelowMiddle);
    const int noteTop = mid + m_scale(zel_layout::kNoteBelowMiddle);
    const COLORREF oldColor = dc.SetTextColor(ColorOf(cell.numberColor));
    {
        CSelection selFont(dc, m_fontDay);
        DrawCentred(dc, cell.number, {rcCell.left, rcCell.top, rcCell.right, numberBottom});
    }
    {
        CSelection selFont(dc, m_fontSmall);
        dc.SetTextColor(ColorOf(cell.noteColor));
        DrawCentred(dc, cell.note, {rcCell.left, noteTop, rcCell.right, rcCell.bottom});
    }
    dc.SetTextColor(oldColor);
}

void CZelDlg::DrawHolidayMark(CDC& dc, const RECT& rcCell, const HolidayMark& mark,
                              bool highContrast)
{
    const RECT inCell = m_scale(zel_layout::kHolidayMarkInCell);
    RECT rect = {rcCell.left + inCell.left, rcCell.top + inCell.top, rcCell.left + inCell.right,
                 rcCell.top + inCell.bottom};
    COLORREF color = ColorOf(mark.color);
    if (highContrast) {
        // The grid keeps its picture; the box keeps the system's pair legible on it.
        const bool dayOff = mark.color == ColorRole::Red;
        CBrush box(::GetSysColor(dayOff ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        dc.FillRect(rect, box);
        color = ::GetSysColor(dayOff ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    CSelection selFont(dc, m_fontSmall);
    const COLORREF oldColor = dc.SetTextColor(color);
    dc.DrawText(mark.text, &rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    dc.SetTextColor(oldColor);
}

void CZelDlg::DrawGridFocus(CDC& dc)
{
    if (!m_gridFocus.HasFocus() || AreFocusCuesHidden())
        return;
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const int cell = GetGridCellOf(year, month, day);
    RECT rect = m_scale(zel_layout::CellRect(cell / kGridColumns, cell % kGridColumns));
    const int inset = m_scale(zel_layout::kFocusInset);
    ::InflateRect(&rect, -inset, -inset);
    dc.DrawFocusRect(rect);
}

void CZelDlg::DrawDayPanel(CDC& dc)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const DayPanel panel = BuildDayPanel(year, month, day, m_pHolidays, m_pOwnDays, Today());

    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.GetTextColor();
    for (int i = 0; i < kPanelLines; ++i) {
        const PanelLine& line = panel.lines[i];
        CSelection selFont(dc, i == kPanelDayLine ? m_fontPanelDay : m_fontPanel);
        dc.SetTextColor(ColorOf(line.color));
        const RECT rect = m_scale(zel_layout::kPanelRects[i]);
        DrawCentred(dc, line.text, rect);
        // The term line: a grey middle part drawn centred over the red text,
        // so that only the two term names stay red.
        if (!line.overlay.empty()) {
            dc.SetTextColor(ColorOf(line.overlayColor));
            DrawCentred(dc, line.overlay, rect);
        }
    }
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}
