// The holiday import from the main window's system menu: once the dialog has
// saved, the grid, the panel and the grid's name show the new year at once,
// read back from the file it wrote.
#include "zel_dlg.h"

#include "dpi.h"
#include "import_test_support.h"
#include "test_picture.h"
#include "test_support.h"
#include "text.h"
#include "zel_colors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Opens the protected parts that the test looks at.
class CTestZelDlg : public CZelDlg {
public:
    using CZelDlg::CZelDlg;
    using CZelDlg::DrawWindow;

    void Select(int year, int month, int day)
    {
        m_date.SetDate(year, month, day);
        ShowSelectedDate();
    }

    // The year before the fixture's: its schedule is still to be imported.
    DayDate Today() const override { return {2026, 12, 14}; }
};

struct ImportProbe {
    bool saved = false;
    int ticks = 0;
};
ImportProbe g_probe;

// Runs inside the import dialog's modal loop: pastes the notice, saves.
void CALLBACK PasteAndSave(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hDlg = FindWindowW(L"#32770", L"导入节假日安排");
    if (!hDlg || !IsWindowVisible(hDlg)) {
        if (++g_probe.ticks > 400) // about 20 s: stop waiting
            KillTimer(nullptr, id);
        return;
    }
    KillTimer(nullptr, id);
    PasteInto(GetDlgItem(hDlg, IDC_IMPORT_TEXT), kNotice2027);
    const HWND hSave = GetDlgItem(hDlg, IDOK);
    if (PumpUntil([&] { return IsWindowEnabled(hSave) != FALSE; })) {
        SendMessageW(hSave, BM_CLICK, 0, 0);
        g_probe.saved = !IsWindow(hDlg) || !IsWindowVisible(hDlg);
    }
    // A dialog that could not save ends here, so that the test goes on.
    if (IsWindow(hDlg))
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

TEST(ZelDlgImport, AnImportShowsInTheWindowAtOnce)
{
    CTestAppData appData;
    const CHolidaySchedule builtIn;
    ASSERT_FALSE(builtIn.HasYear(2027));
    CWinApp app;
    CTestZelDlg dlg(nullptr, &builtIn);
    ASSERT_TRUE(dlg.Create(CZelDlg::IDD));
    app.m_pMainWnd = &dlg;
    dlg.Select(2027, 1, 2); // a Saturday, the grid's cell 6; 1 January is cell 5
    const HWND hGrid = GetDlgItem(dlg.m_hWnd, IDC_MONTH_GRID);

    // The window's pixels at its dpi.
    const UINT dpi = win32::GetWindowDpi(dlg.m_hWnd);
    const RECT line = win32::Scale(zel_layout::kPanelRects[kPanelLines - 1], dpi);
    const COLORREF body = RGB(222, 232, 242);
    const RECT cell = zel_layout::CellRect(0, 5);
    const RECT mark = win32::Scale({cell.left + zel_layout::kHolidayMarkInCell.left,
                                    cell.top + zel_layout::kHolidayMarkInCell.top,
                                    cell.left + zel_layout::kHolidayMarkInCell.right,
                                    cell.top + zel_layout::kHolidayMarkInCell.bottom},
                                   dpi);
    struct Seen {
        int notLoaded;  // dark grey ink of the holiday line
        int dayOffMark; // red of the 休 in the cell's corner
        std::string name;
    };
    auto look = [&] {
        CPicture picture(win32::Scale(680, dpi), win32::Scale(505, dpi));
        CDC dc(picture.dc());
        dlg.DrawWindow(dc);
        return Seen{
            picture.CountInk(clrDarkGrey, body, line.left, line.top, line.right, line.bottom),
            picture.CountInk(clrRed, clrWhite, mark.left, mark.top, mark.right, mark.bottom),
            win32::GetText(hGrid)};
    };

    const Seen before = look();
    EXPECT_GT(before.notLoaded, 20);
    EXPECT_EQ(before.dayOffMark, 0);
    EXPECT_EQ(before.name.find("元旦假期"), std::string::npos);

    g_probe = {};
    SetTimer(nullptr, 0, 50, PasteAndSave);
    SendMessageW(dlg.m_hWnd, WM_SYSCOMMAND, IDM_IMPORT_HOLIDAYS, 0);
    ASSERT_TRUE(g_probe.saved);
    std::string bytes;
    EXPECT_TRUE(appData.Read(bytes));

    const Seen after = look();
    EXPECT_EQ(after.notLoaded, 0);
    EXPECT_GT(after.dayOffMark, 5);
    EXPECT_NE(after.name.find("元旦假期"), std::string::npos) << after.name;
    // The window asks again on each paint: a later day of the year too.
    dlg.Select(2027, 5, 8);
    EXPECT_NE(win32::GetText(hGrid).find("劳动节调休上班"), std::string::npos);
    app.m_pMainWnd = nullptr;
    ::DestroyWindow(dlg.m_hWnd);
}
