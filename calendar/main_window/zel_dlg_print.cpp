// The year window and the printed month. The month goes to paper as the
// window draws its grid: the same paint steps, in the window's pixels mapped
// onto the page, under a header and above the month's holidays and own days.
#include "zel_dlg.h"

#include "text.h"
#include "year_page.h"
#include "year_print.h"

#include <vector>

RECT CZelDlg::PrintedGridPart()
{
    using namespace zel_layout;
    return {kGridArea.left, kWeekdayBandTop, kGridArea.right, kGridArea.bottom};
}

void CZelDlg::OnYearCalendar()
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    m_year.Open(this, {year, month, day}, m_pHolidays, m_pOwnDays,
                [this](const DayDate& date) { SelectDate(date.nYear, date.nMonth, date.nDay); });
}

HDC CZelDlg::ChoosePrinter()
{
    return year_print::ChoosePrinter(m_hWnd);
}

void CZelDlg::ReportPrintFailure()
{
    const std::wstring text = win32::Widen("打印机没有接受这一页，本月没有打印出来。");
    const std::wstring caption = win32::Widen("打印本月");
    ::MessageBoxW(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

void CZelDlg::OnPrintMonth()
{
    HDC hdc = ChoosePrinter();
    if (!hdc)
        return;
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const bool printed = year_print::PrintOnePage(
        hdc, Format("%d年%d月", year, month),
        [this](CDC& dc, const PageBox& content, int dpi) { DrawMonthPage(dc, content, dpi); });
    ::DeleteDC(hdc);
    if (!printed)
        ReportPrintFailure();
}

void CZelDlg::DrawMonthPage(CDC& dc, const PageBox& content, int)
{
    int year = 0, month = 0, day = 0;
    m_date.GetDate(year, month, day);
    const std::vector<PageLine> lines = BuildMonthPageLines(year, month, m_pHolidays, m_pOwnDays);
    const RECT part96 = PrintedGridPart();
    const MonthPageLayout layout =
        LayOutMonthPage(content, part96.right - part96.left, part96.bottom - part96.top,
                        static_cast<int>(lines.size()));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    DrawCentredText(dc, Format("%d年%d月  ", year, month) + GetHeaderText(year), layout.header,
                    layout.nHeaderEm, "宋体", clrBlue, true);

    const RECT grid = m_scale(part96);
    DrawBackgroundPart(dc, grid, layout.grid);
    if (layout.grid.Width() > 0 && layout.grid.Height() > 0) {
        // The window's pixels of the grid onto the page's box: fonts, cells
        // and marks scale with the mapping.
        const int saved = ::SaveDC(dc);
        ::SetMapMode(dc, MM_ANISOTROPIC);
        ::SetWindowOrgEx(dc, grid.left, grid.top, nullptr);
        ::SetWindowExtEx(dc, grid.right - grid.left, grid.bottom - grid.top, nullptr);
        ::SetViewportOrgEx(dc, layout.grid.left, layout.grid.top, nullptr);
        ::SetViewportExtEx(dc, layout.grid.Width(), layout.grid.Height(), nullptr);
        const RECT cells = m_scale(zel_layout::kGridArea);
        ::IntersectClipRect(dc, cells.left, cells.top, cells.right, cells.bottom);
        DrawMonthGrid(dc);
        ::RestoreDC(dc, saved);
    }
    DrawPageLines(dc, lines, layout.lines, layout.nLineEm);
    dc.SetBkMode(oldMode);
}

// Through device-independent bits, which every printer takes; the picture
// itself is the screen's.
void CZelDlg::DrawBackgroundPart(CDC& dc, const RECT& part, const PageBox& onto)
{
    BITMAP info = {};
    if (!m_bmpBackground.GetBitmap(&info) || onto.Width() <= 0 || onto.Height() <= 0)
        return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = info.bmWidth;
    bmi.bmiHeader.biHeight = info.bmHeight; // bottom-up: rows count from the bottom
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bits(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    {
        CClientDC screen(nullptr);
        if (!::GetDIBits(screen, m_bmpBackground, 0, info.bmHeight, bits.data(), &bmi,
                         DIB_RGB_COLORS))
            return;
    }
    // Made larger, pixels are repeated whatever the mode; HALFTONE would only
    // cost time (seconds for a sheet under Wine).
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, onto.left, onto.top, onto.Width(), onto.Height(), part.left,
                    info.bmHeight - part.bottom, part.right - part.left, part.bottom - part.top,
                    bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}
