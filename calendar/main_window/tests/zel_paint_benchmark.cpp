// Times the main window's paint under Wine: full WM_PAINTs of the real window
// (off-screen drawing plus the copy to the screen), and the drawing steps alone
// into a bitmap, without and with the holiday schedule's marks.
// Usage: zel_paint_benchmark [paints]
#include "zel_dlg.h"

#include <cstdio>
#include <cstdlib>

namespace {

class CBenchDlg : public CZelDlg {
public:
    explicit CBenchDlg(const CHolidaySchedule* holidays) : CZelDlg(nullptr, holidays) {}
    using CZelDlg::DrawWindow;
    void Select(int year, int month, int day)
    {
        m_date.SetDate(year, month, day);
        ShowSelectedDate();
    }
};

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// One window's three measures, n paints each, added to its totals.
struct Totals {
    double full = 0, drawing = 0, months = 0;
};

void Measure(CBenchDlg& dlg, CDC& dc, int n, Totals& totals)
{
    // A month with every kind of cell: festivals, terms, grey days, Easter,
    // and with the schedule days off (4-6 April, 1-3 May).
    dlg.Select(2009, 4, 12);
    double start = Now();
    for (int i = 0; i < n; ++i)
        RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    totals.full += Now() - start;

    start = Now();
    for (int i = 0; i < n; ++i)
        dlg.DrawWindow(dc);
    totals.drawing += Now() - start;

    // Twelve different months, as paging through a year does.
    start = Now();
    for (int i = 0; i < n; ++i) {
        dlg.Select(2009, 1 + i % 12, 12);
        dlg.DrawWindow(dc);
    }
    totals.months += Now() - start;
}

} // namespace

// The window without a holiday schedule paints as it did before the marks;
// the two windows take turns in rounds, so that both see the same machine.
int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 200;
    if (n <= 0)
        return 2;

    const CHolidaySchedule holidays; // the built-in one, as zel has it
    CBenchDlg plain(nullptr);
    CBenchDlg marked(&holidays);
    if (!plain.Create(CZelDlg::IDD) || !marked.Create(CZelDlg::IDD))
        return 1;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);

    HDC hdc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 680, 505);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(hdc, bitmap);
    Totals withoutMarks, withMarks;
    {
        CDC dc(hdc);
        constexpr int kRounds = 10;
        const int perRound = (n + kRounds - 1) / kRounds;
        // Only the window measured is shown, at the same place, so that
        // neither paints less for lying under the other.
        auto showOnly = [&](CBenchDlg& shown, CBenchDlg& hidden) {
            ShowWindow(hidden.m_hWnd, SW_HIDE);
            SetWindowPos(shown.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        };
        for (int round = 0; round < kRounds; ++round) {
            showOnly(plain, marked);
            Measure(plain, dc, perRound, withoutMarks);
            showOnly(marked, plain);
            Measure(marked, dc, perRound, withMarks);
        }
        const int total = perRound * kRounds;
        const struct {
            const char* what;
            double Totals::*field;
        } rows[] = {
            {"full WM_PAINT of the window (April 2009)", &Totals::full},
            {"drawing steps only, into a bitmap", &Totals::drawing},
            {"drawing steps, a different month each time", &Totals::months},
        };
        std::printf("%-44s %8s %12s %12s %7s\n", "", "paints", "no schedule", "schedule", "ratio");
        for (const auto& row : rows) {
            const double a = withoutMarks.*row.field * 1000.0 / total;
            const double b = withMarks.*row.field * 1000.0 / total;
            std::printf("%-44s %8d %9.3f ms %9.3f ms %6.3f\n", row.what, total, a, b, b / a);
        }
    }
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
    return 0;
}
