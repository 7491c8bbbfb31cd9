// The printed year and month on a real printer: the PDF printer of a private
// print service that print_tests.sh starts, reached by its name as the print
// dialog's choice would reach it. Each page goes through Wine's PostScript
// driver and the print service's PDF filters into a file, which the script
// renders back to a picture of the sheet; the test reads that picture and
// checks what the picture tests check on pages drawn into sheet-sized
// pictures (year_dlg_tests, zel_dlg_year_tests), now on what was printed.
#include "page_picture.h"
#include "year_dlg.h"
#include "year_print.h"
#include "zel_dlg_driver.h"

#include <winspool.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::wstring Env(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? value : L"";
}

// What a printer's device context says of its page, kept before the
// printing code deletes the context.
struct PrinterPage {
    SheetMetrics sheet;
    PageBox content; // the printable area's pixels, as the drawing code gets it
    int dpi = 0;
};

// A device context for the named printer on its default paper in the
// given orientation (DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE), as the print
// dialog makes one for the choices made there: the spooler's printer, its
// settings (DEVMODE) with the choice merged in by its driver, the context.
HDC PrinterDC(const std::wstring& printer, short orientation, PrinterPage& page)
{
    HANDLE hPrinter = nullptr;
    wchar_t* name = const_cast<wchar_t*>(printer.c_str());
    if (!OpenPrinterW(name, &hPrinter, nullptr))
        return nullptr;
    std::vector<char> settings;
    const LONG size = DocumentPropertiesW(nullptr, hPrinter, name, nullptr, nullptr, 0);
    if (size > 0) {
        settings.resize(size);
        auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
        if (DocumentPropertiesW(nullptr, hPrinter, name, mode, nullptr, DM_OUT_BUFFER) == IDOK) {
            mode->dmOrientation = orientation;
            mode->dmFields |= DM_ORIENTATION;
            if (DocumentPropertiesW(nullptr, hPrinter, name, mode, mode,
                                    DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
                settings.clear();
        } else {
            settings.clear();
        }
    }
    ClosePrinter(hPrinter);
    if (settings.empty())
        return nullptr;
    HDC hdc = CreateDCW(L"WINSPOOL", printer.c_str(), nullptr,
                        reinterpret_cast<DEVMODEW*>(settings.data()));
    if (!hdc)
        return nullptr;
    page.sheet = {GetDeviceCaps(hdc, PHYSICALWIDTH),   GetDeviceCaps(hdc, PHYSICALHEIGHT),
                  GetDeviceCaps(hdc, PHYSICALOFFSETX), GetDeviceCaps(hdc, PHYSICALOFFSETY),
                  GetDeviceCaps(hdc, HORZRES),         GetDeviceCaps(hdc, VERTRES)};
    page.content = year_print::PageContent(hdc);
    page.dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    return hdc;
}

// A job of the print service as the script rendered it: how many pages its
// PDF has, at which resolution they were rendered, and the first page.
struct RenderedJob {
    int pages = 0;
    int dpi = 0;
    std::unique_ptr<CPagePicture> first;
    // A landscape page lies on the sheet a quarter turn anticlockwise (the
    // printer's LandscapeOrientation Plus90): its top along the sheet's left.
    bool bTurned = false;
};

// The script's file for job number job: "job-N.txt" ("PAGES DPI", written
// last) or "job-N.failed" (what the print service said), "job-N-1.ppm".
std::wstring JobFile(int job, const wchar_t* suffix)
{
    return Env(L"ZEL_PRINTED_PAGES") + L"\\job-" + std::to_wstring(job) + suffix;
}

std::string ReadText(const std::wstring& path)
{
    std::string text;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// Waits for the script's rendering of the print service's job, within a
// bound that allows for emulated 32-bit code and a busy machine; the
// windows' messages flow meanwhile.
::testing::AssertionResult WaitForJob(int job, RenderedJob& out)
{
    const DWORD timeoutMs = 180000;
    // Nothing posts a message when a file appears: a timer's wakes the wait.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, nullptr);
    const bool rendered = PumpUntil(
        [&] {
            return GetFileAttributesW(JobFile(job, L".txt").c_str()) != INVALID_FILE_ATTRIBUTES ||
                   GetFileAttributesW(JobFile(job, L".failed").c_str()) != INVALID_FILE_ATTRIBUTES;
        },
        timeoutMs);
    KillTimer(nullptr, timer);
    if (!rendered)
        return ::testing::AssertionFailure()
               << "no rendering of print job " << job << " within " << timeoutMs / 1000 << " s";
    const std::string failed = ReadText(JobFile(job, L".failed"));
    if (!failed.empty())
        return ::testing::AssertionFailure() << "print job " << job << " failed:\n" << failed;
    if (sscanf(ReadText(JobFile(job, L".txt")).c_str(), "%d %d", &out.pages, &out.dpi) != 2 ||
        out.dpi <= 0)
        return ::testing::AssertionFailure() << "job " << job << ": unreadable page count";
    out.first = CPagePicture::ReadPpm(JobFile(job, L"-1.ppm"));
    if (out.pages > 0 && !out.first)
        return ::testing::AssertionFailure() << "job " << job << ": its first page is unreadable";
    return ::testing::AssertionSuccess();
}

// Where a box of the printable area (device pixels) lies on the rendered
// sheet, shrunk by a rendered pixel on each side so that rounding takes
// in nothing of its neighbours.
PageBox OnRendered(const PageBox& box, const PrinterPage& page, const RenderedJob& job)
{
    const int left = box.left + page.sheet.nOffsetX, right = box.right + page.sheet.nOffsetX;
    const int top = box.top + page.sheet.nOffsetY, bottom = box.bottom + page.sheet.nOffsetY;
    const int width = page.sheet.nSheetWidth;
    const PageBox onSheet = job.bTurned ? PageBox{top, width - right, bottom, width - left}
                                        : PageBox{left, top, right, bottom};
    auto scale = [&](int v, int by) { return MulDiv(v, job.dpi, page.dpi) + by; };
    return {scale(onSheet.left, 1), scale(onSheet.top, 1), scale(onSheet.right, -1),
            scale(onSheet.bottom, -1)};
}

// The sheet's edges as deep as the margins zel keeps (10 mm, less a pixel
// for rounding), in a picture of the whole sheet at dpi.
std::vector<PageBox> Margins(const CPagePicture& picture, int dpi)
{
    const int depth = MulDiv(dpi, year_print::kMarginTenthsMm, 254) - 1;
    const int w = picture.Width(), h = picture.Height();
    return {{0, 0, w, depth}, {0, h - depth, w, h}, {0, 0, depth, h}, {w - depth, 0, w, h}};
}

// Every job of the print service, counted as this program prints them: the
// script starts a new service for each run.
int g_nJobs = 0;

// The printer the script set up, as the tests reach it.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_printer = Env(L"ZEL_TEST_PRINTER");
        ASSERT_FALSE(m_printer.empty() || Env(L"ZEL_PRINTED_PAGES").empty())
            << "run through print_tests.sh, which starts the print service";
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(m_main.Create(CZelDlg::IDD));
        PumpPending();
    }

    // Prints through print, which asks choose for the printer, and waits
    // for the job's rendering.
    void PrintAndRender(const std::function<void()>& print, RenderedJob& job)
    {
        print();
        ASSERT_NE(m_page.dpi, 0) << "Wine knows no printer " << win32::Narrow(m_printer)
                                 << " (CUPS_SERVER=" << win32::Narrow(Env(L"CUPS_SERVER")) << ")";
        ASSERT_TRUE(WaitForJob(++g_nJobs, job));
        // One page, the whole sheet.
        EXPECT_EQ(job.pages, 1);
        ASSERT_NE(job.first, nullptr);
        const int width = m_page.sheet.nSheetWidth, height = m_page.sheet.nSheetHeight;
        job.bTurned = (width > height) != (job.first->Width() > job.first->Height());
        EXPECT_NEAR(job.first->Width(), MulDiv(job.bTurned ? height : width, job.dpi, m_page.dpi),
                    1);
        EXPECT_NEAR(job.first->Height(), MulDiv(job.bTurned ? width : height, job.dpi, m_page.dpi),
                    1);
    }

    HDC ChoosePrinter() { return PrinterDC(m_printer, m_orientation, m_page); }

    class CPrintingZelDlg : public CDrivenZelDlg {
    public:
        CPrintingZelDlg(PrintTest& test, const CHolidaySchedule* holidays, const COwnDays* own)
            : CDrivenZelDlg(nullptr, holidays, own), m_test(test)
        {}
        using CZelDlg::DrawBackgroundPart;
        using CZelDlg::PrintedGridPart;
        PrintTest& m_test;
        int m_nFailures = 0;
        HDC ChoosePrinter() override { return m_test.ChoosePrinter(); }
        void ReportPrintFailure() override { ++m_nFailures; }
    };

    class CPrintingYearDlg : public CYearDlg {
    public:
        explicit CPrintingYearDlg(PrintTest& test) : m_test(test) {}
        PrintTest& m_test;
        int m_nFailures = 0;
        HDC ChoosePrinter() override { return m_test.ChoosePrinter(); }
        void ReportPrintFailure() override { ++m_nFailures; }
    };

    std::wstring m_printer;
    short m_orientation = DMORIENT_PORTRAIT; // what the user chooses in the dialog
    PrinterPage m_page;
    const CHolidaySchedule m_schedule;
    const COwnDays m_own{{OwnDay{OwnCalendar::Gregorian, 10, 20, false, "结婚纪念日", 2000, 0}}};
    CPrintingZelDlg m_main{*this, &m_schedule, &m_own};
};

// Any text's colour on the white sheet: a channel below 200.
bool Ink(COLORREF c)
{
    return GetRValue(c) < 200 || GetGValue(c) < 200 || GetBValue(c) < 200;
}

// Red ink: red well above green and blue.
bool RedInk(COLORREF c)
{
    return GetRValue(c) > GetGValue(c) + 80 && GetRValue(c) > GetBValue(c) + 80;
}

} // namespace

// 打印… in the year window: one page with the title, every day's number
// with its note under it, the blank cells blank, 休 in red in a day off's
// corner, every holiday line, and nothing in the margins.
TEST_F(PrintTest, TheYearComesOutOfThePrinterOnOnePage)
{
    m_orientation = DMORIENT_LANDSCAPE; // a year for the wall
    CPrintingYearDlg year(*this);
    ASSERT_TRUE(year.Open(&m_main, {2026, 5, 20}, &m_schedule, &m_own, {}));
    RenderedJob job;
    PrintAndRender([&] { SendMessageW(GetDlgItem(year.m_hWnd, IDC_YEAR_PRINT), BM_CLICK, 0, 0); },
                   job);
    EXPECT_EQ(year.m_nFailures, 0);
    if (HasFatalFailure())
        return;
    EXPECT_GT(m_page.sheet.nSheetWidth, m_page.sheet.nSheetHeight); // landscape, as chosen
    const CPagePicture& printed = *job.first;
    auto on = [&](const PageBox& box) { return OnRendered(box, m_page, job); };

    const YearView view = BuildYearView(2026, {}, {}, &m_schedule, &m_own);
    const YearLayout layout =
        LayOutYearPage(m_page.content, view, MulDiv(CYearDlg::kMinPaperNotePoints, m_page.dpi, 72));
    ASSERT_GT(layout.nNoteEm, 0);
    EXPECT_GT(printed.CountIf(on(layout.title), Ink), 0);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        const YearMonth& month = view.months[i];
        EXPECT_GT(printed.CountIf(on(layout.months[i].title), Ink), 0);
        for (int cell = 0; cell < kGridCells; ++cell) {
            const PageBox& box = layout.months[i].cells[cell];
            const int index = cell - month.nFirstColumn;
            if (index < 0 || index >= static_cast<int>(month.days.size())) {
                EXPECT_EQ(printed.CountIf(on(box), Ink), 0) << "blank cell " << cell;
                continue;
            }
            const int noteTop = box.bottom - layout.nNoteEm;
            EXPECT_GT(printed.CountIf(on({box.left, box.top, box.right, noteTop}), Ink), 0)
                << "day " << index + 1;
            EXPECT_GT(printed.CountIf(on({box.left, noteTop, box.right, box.bottom}), Ink), 0)
                << "note of day " << index + 1;
            const PageBox corner = {box.right - layout.nMarkEm - 2, box.top, box.right,
                                    box.top + layout.nMarkEm + 2};
            if (month.days[index].holiday == HolidayKind::Off) {
                EXPECT_GT(printed.CountIf(on(corner), RedInk), 0) << "休 of day " << index + 1;
            }
        }
    }
    ASSERT_EQ(layout.lines.size(), 7u);
    for (const PageBox& line : layout.lines)
        EXPECT_GT(printed.CountIf(on(line), Ink), 0);
    for (const PageBox& margin : Margins(printed, job.dpi))
        EXPECT_EQ(printed.CountIf(margin, Ink), 0);
}

// 打印本月… in the system menu: one page with the header, every day of the
// month with its number and note over the grid's picture, 休 in red on the
// days off, the month's holiday and own day under the grid, and nothing in
// the margins.
TEST_F(PrintTest, TheMonthComesOutOfThePrinterOnOnePage)
{
    m_main.Select(2026, 10, 15);
    RenderedJob job;
    PrintAndRender([&] { SendMessageW(m_main.m_hWnd, WM_SYSCOMMAND, IDM_PRINT_MONTH, 0); }, job);
    EXPECT_EQ(m_main.m_nFailures, 0);
    if (HasFatalFailure())
        return;
    EXPECT_LT(m_page.sheet.nSheetWidth, m_page.sheet.nSheetHeight);
    EXPECT_FALSE(job.bTurned);
    const CPagePicture& printed = *job.first;
    auto on = [&](const PageBox& box) { return OnRendered(box, m_page, job); };

    const std::vector<PageLine> lines = BuildMonthPageLines(2026, 10, &m_schedule, &m_own);
    ASSERT_EQ(lines.size(), 2u); // 国庆节 and the own day
    const RECT part96 = CPrintingZelDlg::PrintedGridPart();
    const MonthPageLayout layout =
        LayOutMonthPage(m_page.content, part96.right - part96.left, part96.bottom - part96.top,
                        static_cast<int>(lines.size()));
    const UINT screenDpi = win32::GetWindowDpi(m_main.m_hWnd);
    const RECT part = win32::Scale(part96, screenDpi);
    // A window pixel of the grid on the printed page.
    auto onPage = [&](const RECT& r96) {
        const RECT r = win32::Scale(r96, screenDpi);
        auto x = [&](int v) {
            return layout.grid.left +
                   MulDiv(v - part.left, layout.grid.Width(), part.right - part.left);
        };
        auto y = [&](int v) {
            return layout.grid.top +
                   MulDiv(v - part.top, layout.grid.Height(), part.bottom - part.top);
        };
        return PageBox{x(r.left), y(r.top), x(r.right), y(r.bottom)};
    };
    // The grid's picture alone, at the rendering's size: the text's ink is
    // what it lacks (a channel below 110; its own colours are lighter).
    auto textInk = [](COLORREF c) {
        return GetRValue(c) < 110 || GetGValue(c) < 110 || GetBValue(c) < 110;
    };
    CPagePicture under(printed.Width(), printed.Height());
    {
        const PageBox grid = on(layout.grid);
        CDC dc(under.dc());
        m_main.DrawBackgroundPart(dc, part,
                                  {grid.left - 1, grid.top - 1, grid.right + 1, grid.bottom + 1});
    }
    EXPECT_GT(under.CountIf(on(layout.grid), Ink), 0);
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        const int cell = GetGridCellOf(2026, 10, day);
        const RECT cell96 = zel_layout::CellRect(cell / kGridColumns, cell % kGridColumns);
        // Short of the grid's right border, which lies on the last column's edge.
        const PageBox box = onPage({cell96.left + 3, cell96.top, cell96.right - 3, cell96.bottom});
        const int mid = (box.top + box.bottom) / 2;
        for (const PageBox& half : {PageBox{box.left, box.top, box.right, mid},
                                    PageBox{box.left, mid, box.right, box.bottom}}) {
            EXPECT_EQ(under.CountIf(on(half), textInk), 0);
            EXPECT_GT(printed.CountIf(on(half), textInk), 0);
        }
        // 10月1日 to 7日 are days off: 休 in red in the mark's corner.
        const RECT& in = zel_layout::kHolidayMarkInCell;
        const PageBox corner = onPage({cell96.left + in.left, cell96.top + in.top,
                                       cell96.left + in.right, cell96.top + in.bottom});
        if (day <= 7) {
            EXPECT_GT(printed.CountIf(on(corner), RedInk), 0);
        }
    }
    EXPECT_GT(printed.CountIf(on(layout.header), Ink), 0);
    ASSERT_EQ(layout.lines.size(), 2u);
    for (const PageBox& line : layout.lines)
        EXPECT_GT(printed.CountIf(on(line), Ink), 0);
    for (const PageBox& margin : Margins(printed, job.dpi))
        EXPECT_EQ(printed.CountIf(margin, Ink), 0);
}
