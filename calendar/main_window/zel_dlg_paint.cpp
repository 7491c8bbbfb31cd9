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
    {"公元", {11, 11, 44, 30}},
    {"年", {96, 11, 117, 30}},
    {"月", {157, 11, 179, 30}},
    {nullptr, {179, 11, 350, 30}},
};

constexpr RECT kWatermarkYear = {5, 52, 493, 203};
constexpr RECT kWatermarkMonth = {5, 203, 493, 355};

constexpr int kGridLeft = 5;
constexpr int kGridTop = 52;
constexpr int kColumnPitch = 70;
constexpr int kRowPitch = 50;
constexpr int kCellWidth = 69;
constexpr int kCellHeight = 50;

constexpr RECT kPanelRects[kPanelLines] = {
    {503, 41, 674, 60},   {503, 63, 674, 82},   {503, 84, 674, 160},  {503, 160, 674, 179},
    {503, 185, 674, 204}, {503, 209, 674, 228}, {503, 235, 674, 254}, {503, 260, 674, 279},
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
    DrawDayPanel(dc);
}

void CZelDlg::DrawBackground(CDC& dc)
{
    CBitmap picture;
    BITMAP info = {};
    if (!picture.LoadBitmap(IDB_BACKGROUND) || !picture.GetBitmap(&info))
        return;
    CMemDC pictureDC(dc);
    CSelection selPicture(pictureDC, picture);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, pictureDC, 0, 0, SRCCOPY);
}

void CZelDlg::DrawHeader(CDC& dc)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);

    CSelection selFont(dc, m_fontSmall);
    const COLORREF oldColor = dc.SetTextColor(clrWhite);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (const HeaderText& item : kHeaderTexts)
        DrawCentred(dc, item.text ? std::string(item.text) : GetHeaderText(year), item.rect);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

void CZelDlg::DrawMonthGrid(CDC& dc)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const MonthView view = BuildMonthView(year, month, day);

    const int oldMode = dc.SetBkMode(TRANSPARENT);
    {
        // The cells are drawn over the watermark with transparent text.
        CSelection selFont(dc, m_fontWatermark);
        const COLORREF oldColor = dc.SetTextColor(clrWatermark);
        DrawCentred(dc, view.watermarkYear, kWatermarkYear);
        DrawCentred(dc, view.watermarkMonth, kWatermarkMonth);
        dc.SetTextColor(oldColor);
    }

    for (int cell = 0; cell < kGridCells; ++cell) {
        const int left = kGridLeft + kColumnPitch * (cell % kGridColumns);
        const int top = kGridTop + kRowPitch * (cell / kGridColumns);
        const RECT rcCell = {left, top, left + kCellWidth, top + kCellHeight};
        if (view.cells[cell].bInMonth)
            DrawMonthCell(dc, rcCell, view.cells[cell]);
        else
            DrawOtherMonthCell(dc, rcCell, view.cells[cell]);
    }
    dc.SetBkMode(oldMode);
}

void CZelDlg::DrawMonthCell(CDC& dc, const RECT& rcCell, const MonthCell& cell)
{
    if (cell.bSelected) {
        CRgn mark;
        CBrush brush(clrSelection);
        if (mark.CreateRoundRectRgn(rcCell.left, rcCell.top, rcCell.right, rcCell.bottom, 10, 10))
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
    // mid = top + 25; the number and note rectangles overlap by 4 pixels.
    const int mid = rcCell.top + (rcCell.bottom - rcCell.top) / 2;
    const COLORREF oldColor = dc.SetTextColor(ColorOf(cell.numberColor));
    {
        CSelection selFont(dc, m_fontDay);
        DrawCentred(dc, cell.number, {rcCell.left, rcCell.top, rcCell.right, mid + 10});
    }
    {
        CSelection selFont(dc, m_fontSmall);
        dc.SetTextColor(ColorOf(cell.noteColor));
        DrawCentred(dc, cell.note, {rcCell.left, mid + 6, rcCell.right, rcCell.bottom});
    }
    dc.SetTextColor(oldColor);
}

void CZelDlg::DrawDayPanel(CDC& dc)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const DayPanel panel = BuildDayPanel(year, month, day);

    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.GetTextColor();
    for (int i = 0; i < kPanelLines; ++i) {
        const PanelLine& line = panel.lines[i];
        CSelection selFont(dc, i == kPanelDayLine ? m_fontPanelDay : m_fontPanel);
        dc.SetTextColor(ColorOf(line.color));
        DrawCentred(dc, line.text, kPanelRects[i]);
        // The term line: a grey middle part drawn centred over the red text,
        // so that only the two term names stay red.
        if (!line.overlay.empty()) {
            dc.SetTextColor(ColorOf(line.overlayColor));
            DrawCentred(dc, line.overlay, kPanelRects[i]);
        }
    }
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}
