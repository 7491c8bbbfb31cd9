// Times the main window's paint under Wine: full WM_PAINTs of the real window
// (off-screen drawing plus the copy to the screen), and the drawing steps alone
// into a bitmap. Usage: zel_paint_benchmark [paints]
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

void Report(const char* what, int n, double seconds)
{
    std::printf("%-44s %6d x  %8.3f ms each\n", what, n, seconds * 1000.0 / n);
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 200;
    if (n <= 0)
        return 2;

    const CHolidaySchedule holidays; // the built-in one, as zel has it
    CBenchDlg dlg(&holidays);
    if (!dlg.Create(CZelDlg::IDD))
        return 1;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);

    // A month with every kind of cell: festivals, terms, grey days, Easter,
    // days off (4-6 April, 1-3 May).
    dlg.Select(2009, 4, 12);
    double start = Now();
    for (int i = 0; i < n; ++i)
        RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Report("full WM_PAINT of the window (April 2009)", n, Now() - start);

    HDC hdc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 680, 505);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(hdc, bitmap);
    {
        CDC dc(hdc);
        start = Now();
        for (int i = 0; i < n; ++i)
            dlg.DrawWindow(dc);
        Report("drawing steps only, into a bitmap", n, Now() - start);

        // Twelve different months, as paging through a year does.
        start = Now();
        for (int i = 0; i < n; ++i) {
            dlg.Select(2009, 1 + i % 12, 12);
            dlg.DrawWindow(dc);
        }
        Report("drawing steps, a different month each time", n, Now() - start);
    }
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
    return 0;
}
