// The main window at the display's dpi: layout, hit-testing, the tip and the
// picture all follow the scale, and a move to a monitor of another dpi
// (WM_DPICHANGED) lays the window out as if it had been made there. These
// tests hold at any dpi; scripts/test runs them at 96 and at 144 dpi, and
// ZEL_EXPECTED_DPI tells them which dpi the display must report.
#include "zel_dlg_driver.h"

#include "dpi.h"
#include "test_picture.h"
#include "test_support.h"
#include "zel_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using win32::Scale;

std::string RectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

POINT Centre(const RECT& rc)
{
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Each control's font, as the control answers WM_GETFONT.
std::vector<HFONT> ControlFonts(HWND hDlg)
{
    std::vector<HFONT> fonts;
    for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
        fonts.push_back(reinterpret_cast<HFONT>(SendMessageA(hCtl, WM_GETFONT, 0, 0)));
    return fonts;
}

LONG HeightOf(HFONT hFont)
{
    LOGFONTW lf = {};
    return GetObjectW(hFont, sizeof lf, &lf) ? lf.lfHeight : 0;
}

// The window's client area as it is on the screen, controls included.
void CaptureClient(HWND hDlg, CPicture& picture)
{
    RedrawWindow(hDlg, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC hdc = GetDC(hDlg);
    BitBlt(picture.dc(), 0, 0, Scale(680, win32::GetWindowDpi(hDlg)),
           Scale(505, win32::GetWindowDpi(hDlg)), hdc, 0, 0, SRCCOPY);
    ReleaseDC(hDlg, hdc);
}

// The client area as the window last painted it, once no paint is pending.
void CaptureAsShown(HWND hDlg, CPicture& picture)
{
    ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(hDlg, nullptr, FALSE); }));
    HDC hdc = GetDC(hDlg);
    BitBlt(picture.dc(), 0, 0, Scale(680, win32::GetWindowDpi(hDlg)),
           Scale(505, win32::GetWindowDpi(hDlg)), hdc, 0, 0, SRCCOPY);
    ReleaseDC(hDlg, hdc);
}

// The other dpi of the pair 96 / 144 that these tests move between.
UINT OtherDpi(UINT dpi)
{
    return dpi == 96 ? 144 : 96;
}

class ZelDlgDpiTest : public ZelDlgDriven {
protected:
    void SetUp() override
    {
        ZelDlgDriven::SetUp();
        m_dpi = win32::GetWindowDpi(Dlg());
    }

    int Px(int v) const { return Scale(v, m_dpi); }

    // A move to a monitor of dpi: the system suggests a rectangle of the
    // window's new size, here 10 pixels right of and below the current one.
    RECT MoveToDpi(UINT dpi)
    {
        RECT frame = {0, 0, Scale(CZelDlg::kClientWidth, dpi), Scale(CZelDlg::kClientHeight, dpi)};
        win32::AdjustWindowRectExForDpi(&frame, GetWindowLongA(Dlg(), GWL_STYLE), FALSE,
                                        GetWindowLongA(Dlg(), GWL_EXSTYLE), dpi);
        RECT now = {};
        GetWindowRect(Dlg(), &now);
        const RECT suggested = {now.left + 10, now.top + 10,
                                now.left + 10 + frame.right - frame.left,
                                now.top + 10 + frame.bottom - frame.top};
        SendMessageA(Dlg(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        PumpPending();
        m_dpi = dpi;
        return suggested;
    }

    // The client area, the controls and the fonts as the layout gives them at m_dpi.
    void ExpectLayout()
    {
        RECT client = {};
        GetClientRect(Dlg(), &client);
        EXPECT_EQ(client.right, Px(680));
        EXPECT_EQ(client.bottom, Px(505));

        struct Case {
            int id;
            int x, y, cx, cy; // dialog units of the template, or pixels when inPixels
            bool inPixels;
        };
        const Case cases[] = {
            {IDC_EXIT, 325, 270, 35, 13, false},
            {IDC_EDIT_START, 33, 241, 44, 12, false},
            {IDC_CLOCK, 293, 195, 88, 23, false},
            {IDC_QUERY_DAY_LABEL, 343, 247, 9, 12, false},
            {IDC_QUERY, 359, 247, 22, 12, false},
            {IDC_TIMEZONE, 291, 177, 80, 15, false},
            {IDC_QUERY_YEAR, 250, 246, 32, 75, false},
            {IDC_LUNAR, 331, 228, 30, 12, false},
            {IDC_NEXT_MONTH, 134, 207, 24, 12, false},
            {IDC_DATETIME, 214, 207, 53, 12, false},
            {IDC_SPAN, 197, 241, 22, 12, false},
            {IDC_CALCULATE, 147, 241, 24, 13, false},
            {IDC_YEAR, 45, 7, 50, 17, true},
            {IDC_MONTH, 118, 7, 38, 17, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("control " + std::to_string(c.id));
            auto px = [&](int v) { return Px(c.inPixels ? v : MulDiv(v, 7, 4)); };
            const RECT rc = ClientRectOf(Dlg(), Item(c.id));
            EXPECT_EQ(rc.left, px(c.x));
            EXPECT_EQ(rc.top, px(c.y));
            EXPECT_EQ(rc.right - rc.left, px(c.cx));
            char cls[16] = {};
            GetClassNameA(Item(c.id), cls, sizeof cls);
            if (lstrcmpiA(cls, "ComboBox") != 0) {
                EXPECT_EQ(rc.bottom - rc.top, px(c.cy));
            }
        }
        // The grid's keyboard place covers the 42 cells as painting scales them.
        EXPECT_EQ(RectText(ClientRectOf(Dlg(), Item(IDC_MONTH_GRID))),
                  RectText(win32::Scale(zel_layout::kGridArea, m_dpi)));

        LOGFONTA lf = {};
        ASSERT_TRUE(GetObjectA(m_dlg.m_fontSmall, sizeof lf, &lf));
        EXPECT_EQ(lf.lfHeight, Px(12));
        const auto clockFont =
            reinterpret_cast<HFONT>(SendMessageA(Item(IDC_CLOCK), WM_GETFONT, 0, 0));
        ASSERT_TRUE(GetObjectA(clockFont, sizeof lf, &lf));
        EXPECT_EQ(lf.lfHeight, Px(24));
    }

    // Every text of a button or label fits its control in the control's font.
    void ExpectTextsFit()
    {
        for (HWND hCtl = GetWindow(Dlg(), GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT)) {
            char cls[16] = {};
            GetClassNameA(hCtl, cls, sizeof cls);
            wchar_t text[64] = {};
            const int length = GetWindowTextW(hCtl, text, 64);
            const LONG style = GetWindowLongA(hCtl, GWL_STYLE);
            // The grid's text is its spoken name, never drawn.
            if (!text[0] || !(style & WS_VISIBLE) || lstrcmpiA(cls, "ComboBox") == 0 ||
                lstrcmpiA(cls, "Edit") == 0 || GetDlgCtrlID(hCtl) == IDC_MONTH_GRID)
                continue;
            SCOPED_TRACE("control " + std::to_string(GetDlgCtrlID(hCtl)));
            HDC hdc = GetDC(hCtl);
            const auto hFont = reinterpret_cast<HFONT>(SendMessageA(hCtl, WM_GETFONT, 0, 0));
            HGDIOBJ old = SelectObject(hdc, hFont);
            SIZE extent = {};
            GetTextExtentPoint32W(hdc, text, length, &extent);
            SelectObject(hdc, old);
            ReleaseDC(hCtl, hdc);
            RECT rc = {};
            GetClientRect(hCtl, &rc);
            // A radio button's circle takes a square of the text's height beside it.
            const bool radio =
                (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && lstrcmpiA(cls, "Button") == 0;
            EXPECT_LE(extent.cx + (radio ? extent.cy : 0), rc.right);
            EXPECT_LE(extent.cy, rc.bottom);
        }
    }

    // The picture of the whole window as its paint steps draw it at m_dpi.
    void PaintInto(CPicture& picture)
    {
        CDC dc(picture.dc());
        m_dlg.DrawWindow(dc);
    }

    UINT m_dpi = 96;
};

TEST_F(ZelDlgDpiTest, TheDisplayReportsTheExpectedDpi)
{
    const char* expected = std::getenv("ZEL_EXPECTED_DPI");
    if (!expected)
        GTEST_SKIP() << "ZEL_EXPECTED_DPI not set";
    EXPECT_EQ(m_dpi, static_cast<UINT>(std::atoi(expected)));
    EXPECT_EQ(win32::GetSystemDpi(), static_cast<UINT>(std::atoi(expected)));
}

TEST_F(ZelDlgDpiTest, ClientAreaControlsAndFontsAreScaled)
{
    SCOPED_TRACE("dpi " + std::to_string(m_dpi));
    ExpectLayout();
    ExpectTextsFit();
}

TEST_F(ZelDlgDpiTest, AMoveToAnotherDpiLaysOutAsIfMadeThere)
{
    const UINT other = OtherDpi(m_dpi);
    const RECT suggested = MoveToDpi(other);
    SCOPED_TRACE("moved to dpi " + std::to_string(other));
    RECT now = {};
    GetWindowRect(Dlg(), &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    ExpectLayout();
    ExpectTextsFit();
    // The tip follows: its height holds four lines of the scaled font.
    m_dlg.Select(2009, 4, 1);
    const POINT at = Centre(win32::Scale(zel_layout::CellRect(2, 3), m_dpi));
    SendMessageA(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_dlg.m_tip.GetSafeHwnd()) != FALSE; }));
    RECT tip = {};
    GetWindowRect(m_dlg.m_tip.GetSafeHwnd(), &tip);
    EXPECT_GE(tip.bottom - tip.top, 4 * Px(13));
}

TEST_F(ZelDlgDpiTest, APressAtACellsScaledCentreOrEdgeSelectsThatDay)
{
    // August 2009: 26 July in row 0, column 0; 1 August in column 6.
    struct Case {
        int row, column;
        DayDate date;
    };
    const Case cases[] = {
        {0, 0, {2009, 7, 26}}, {0, 6, {2009, 8, 1}}, {2, 3, {2009, 8, 12}},
        {4, 4, {2009, 8, 27}}, {5, 6, {2009, 9, 5}}, {5, 0, {2009, 8, 30}},
    };
    for (const Case& c : cases) {
        const RECT cell = win32::Scale(zel_layout::CellRect(c.row, c.column), m_dpi);
        // The centre, and the cell's first and last pixels as painting draws
        // it; right of the last column the window is dragged instead.
        const int right = std::min<int>(cell.right, Px(zel_layout::kClickArea.right));
        const POINT points[] = {Centre(cell), {cell.left, cell.top}, {right - 1, cell.bottom - 1}};
        for (const POINT& p : points) {
            SCOPED_TRACE("cell " + std::to_string(c.row) + "," + std::to_string(c.column) + " at " +
                         std::to_string(p.x) + "," + std::to_string(p.y));
            m_dlg.Select(2009, 8, 15);
            PostMessageA(Dlg(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
            SendMessageA(Dlg(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            PumpPending();
            EXPECT_EQ(m_dlg.Selected(), c.date);
        }
    }
}

TEST_F(ZelDlgDpiTest, TheTipAppearsAtItsScaledPlace)
{
    m_dlg.Select(2009, 4, 1);
    const POINT at = Centre(win32::Scale(zel_layout::CellRect(2, 3), m_dpi));
    SendMessageA(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    HWND hTip = m_dlg.m_tip.GetSafeHwnd();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hTip) != FALSE; }));
    POINT screen = at;
    ClientToScreen(Dlg(), &screen);
    RECT tip = {};
    GetWindowRect(hTip, &tip);
    SCOPED_TRACE("tip " + RectText(tip));
    // Centred under the cursor, the scaled gap below it; four lines of the
    // scaled font plus the scaled margins.
    EXPECT_EQ(tip.top, screen.y + Px(20));
    const int lineWidth = tip.right - tip.left - Px(4);
    EXPECT_EQ(tip.left, screen.x - lineWidth / 2);
    EXPECT_GE(tip.bottom - tip.top, 4 * Px(13) + Px(8));
    // The grid's edge: the hover area ends 3 scaled pixels before the grid.
    const RECT last = win32::Scale(zel_layout::CellRect(2, 6), m_dpi);
    const int edge = Px(491);
    SendMessageA(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(edge, Centre(last).y));
    PumpPending();
    EXPECT_FALSE(IsWindowVisible(hTip));
    SendMessageA(Dlg(), WM_MOUSEMOVE, 0, MAKELPARAM(edge - 1, Centre(last).y));
    PumpPending();
    EXPECT_EQ(m_dlg.m_tip.GetLine(0), "2009 年 4 月 18 日");
}

// Windows may change the scale again and again (a second monitor, a new
// setting). After each change every control holds a live font of the size
// for the new dpi, and back at the first dpi the window looks as it did.
TEST_F(ZelDlgDpiTest, EveryFontFollowsThreeScaleChangesInARow)
{
    const UINT start = m_dpi;
    m_dlg.Select(2009, 4, 12);
    PumpPending();
    // Made at the start dpi: what each control's font is at 96 dpi.
    // 0 for a control in the system's font.
    std::vector<LONG> heights96;
    for (HFONT hFont : ControlFonts(Dlg())) {
        ASSERT_TRUE(!hFont || GetObjectType(hFont) == OBJ_FONT);
        heights96.push_back(hFont ? MulDiv(HeightOf(hFont), 96, static_cast<int>(start)) : 0);
    }
    CPicture before(Px(680), Px(505));
    CaptureClient(Dlg(), before);

    for (const UINT dpi : {OtherDpi(start), 120u, start}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        MoveToDpi(dpi);
        const std::vector<HFONT> fonts = ControlFonts(Dlg());
        ASSERT_EQ(fonts.size(), heights96.size());
        for (size_t i = 0; i < fonts.size(); ++i) {
            SCOPED_TRACE("control " + std::to_string(i));
            if (heights96[i] == 0) {
                EXPECT_EQ(fonts[i], nullptr);
                continue;
            }
            ASSERT_EQ(GetObjectType(fonts[i]), static_cast<DWORD>(OBJ_FONT));
            EXPECT_EQ(HeightOf(fonts[i]), Px(heights96[i]));
        }
        ExpectTextsFit();
    }
    ExpectLayout();

    // The clock ticks on and is left out; everything else is as at the start.
    CPicture after(Px(680), Px(505));
    CaptureClient(Dlg(), after);
    const RECT clock = ClientRectOf(Dlg(), Item(IDC_CLOCK));
    int differing = 0;
    for (int y = 0; y < Px(505); ++y)
        for (int x = 0; x < Px(680); ++x)
            if (!PtInRect(&clock, POINT{x, y}) && before.At(x, y) != after.At(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// The date entry measures its click zones in the device context's default
// font, made for the system's dpi; on a monitor of another scale the zones
// follow the text. A click on each digit arms its part at 100 % and 150 %,
// whichever of the two the system's dpi is.
TEST_F(ZelDlgDpiTest, ADateEntryClickOnEachDigitArmsItsPartAt96And144Dpi)
{
    const int digits[] = {0, 1, 2, 3, 5, 6, 8, 9}; // indexes in "yyyy-mm-dd"
    // The part a click on the digit's first column arms (-1: none), told by the
    // text a '5' makes after it, with the year's entry begun before.
    auto armedBy = [&](CZelEdit& edit, int ch) {
        const HWND hEdit = edit.m_hWnd;
        auto xOf = [&](int i) {
            return static_cast<short>(LOWORD(SendMessageA(hEdit, EM_POSFROMCHAR, i, 0)));
        };
        edit.SetDate(2009, 4, 12);
        edit.SelectPart(1);
        SendMessageA(hEdit, WM_CHAR, '1', 1); // 1000, three year digits pending
        RECT client = {};
        GetClientRect(hEdit, &client);
        const LPARAM where = MAKELPARAM(xOf(ch) + 1, client.bottom / 2);
        SendMessageA(hEdit, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageA(hEdit, WM_LBUTTONUP, 0, where);
        SendMessageA(hEdit, WM_CHAR, '5', 1);
        const std::string text = win32::GetText(hEdit);
        PumpPending();
        const char* texts[] = {"1500-04-12", "5000-04-12", "1000-05-12", "1000-04-05"};
        for (int armed = -1; armed < 3; ++armed)
            if (text == texts[armed + 1])
                return armed;
        ADD_FAILURE() << "unexpected text " << text;
        return -2;
    };

    for (const UINT dpi : {m_dpi, OtherDpi(m_dpi)}) {
        if (dpi != m_dpi)
            MoveToDpi(dpi);
        for (CZelEdit* edit : {&m_dlg.m_editStart, &m_dlg.m_editEnd}) {
            for (int ch : digits) {
                SCOPED_TRACE("edit " + std::to_string(GetDlgCtrlID(edit->m_hWnd)) + ", character " +
                             std::to_string(ch) + ", dpi " + std::to_string(dpi));
                EXPECT_EQ(armedBy(*edit, ch), ch / 4);
            }
        }
    }
}

// The picture at this dpi, scaled to 96 dpi, has the colours of the 96-dpi
// picture in every cell, panel line and header text: nothing drawn is
// missing, moved or of another colour, whatever the size of the strokes.
TEST_F(ZelDlgDpiTest, ThePictureMatchesThe96DpiPictureRegionByRegion)
{
    const UINT dpi = m_dpi == 96 ? 144 : m_dpi;
    if (m_dpi != dpi)
        MoveToDpi(dpi);
    m_dlg.Select(2009, 4, 12);
    CPicture large(Scale(680, dpi), Scale(505, dpi));
    PaintInto(large);
    MoveToDpi(96);
    m_dlg.Select(2009, 4, 12);
    CPicture small(680, 505);
    PaintInto(small);

    constexpr int kBand = 5;
    constexpr int kTolerance = 20;
    std::vector<std::pair<std::string, RECT>> regions;
    // Each cell in bands of 5 pixels: a text drawn a few pixels off its place
    // changes the colour of the bands at its top and bottom.
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const RECT rc = zel_layout::CellRect(row, column);
            for (int top = rc.top; top < rc.bottom; top += kBand)
                regions.push_back({"cell " + std::to_string(row) + "," + std::to_string(column) +
                                       " band " + std::to_string((top - rc.top) / kBand),
                                   {rc.left, top, rc.right, top + kBand}});
        }
    }
    for (int i = 0; i < kPanelLines; ++i)
        regions.push_back({"panel line " + std::to_string(i + 1), zel_layout::kPanelRects[i]});
    regions.push_back({"header", zel_layout::kHeaderText});
    regions.push_back({"calculator box", {4, 395, 415, 459}});
    regions.push_back({"panel binding", {502, 0, 676, 32}});

    for (const auto& [name, rc] : regions) {
        SCOPED_TRACE(name + " " + RectText(rc));
        const COLORREF a = small.Mean(rc);
        const COLORREF b = large.Mean(win32::Scale(rc, dpi));
        // Strokes of other widths leave up to 15 here; a note 3 pixels off
        // its place at 144 dpi makes 30.
        EXPECT_NEAR(GetRValue(a), GetRValue(b), kTolerance);
        EXPECT_NEAR(GetGValue(a), GetGValue(b), kTolerance);
        EXPECT_NEAR(GetBValue(a), GetBValue(b), kTolerance);
    }

    // The selection mark of Sunday 12 April covers its cell in both.
    const RECT selected = zel_layout::CellRect(2, 0);
    const RECT selectedLarge = win32::Scale(selected, dpi);
    const int area =
        (selectedLarge.right - selectedLarge.left) * (selectedLarge.bottom - selectedLarge.top);
    EXPECT_GT(
        small.Count(clrSelection, selected.left, selected.top, selected.right, selected.bottom),
        69 * 50 / 2);
    EXPECT_GT(large.Count(clrSelection, selectedLarge.left, selectedLarge.top, selectedLarge.right,
                          selectedLarge.bottom),
              area / 2);
}

// While the grid has the focus and focus cues show, the system's focus
// rectangle lies just inside the selected day's cell, on the screen too;
// without the focus, or while the cues are hidden until the keyboard is
// used, the picture is the one without.
TEST_F(ZelDlgDpiTest, TheFocusRectangleMarksTheSelectedCellWhileTheGridHasTheFocus)
{
    SCOPED_TRACE("dpi " + std::to_string(m_dpi));
    HWND hGrid = Item(IDC_MONTH_GRID);
    ASSERT_NE(hGrid, nullptr);
    const int border = std::max(1, GetSystemMetrics(SM_CXFOCUSBORDER));
    auto focus = [&](HWND hWnd) {
        SendMessageA(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWnd), TRUE);
        ASSERT_EQ(GetFocus(), hWnd);
    };
    // Wine keeps no UI state: the dialog's stand-in for it is set.
    auto cues = [&](bool shown) { m_dlg.m_focusCuesHidden = !shown; };
    // The changed pixels outside the rectangle's line, and those on it.
    auto compare = [&](const CPicture& a, const CPicture& b, const RECT& line, int& off, int& on) {
        RECT inner = line;
        InflateRect(&inner, -border, -border);
        off = on = 0;
        for (int y = 0; y < Px(505); ++y) {
            for (int x = 0; x < Px(680); ++x) {
                const POINT p = {x, y};
                const bool onLine = PtInRect(&line, p) && !PtInRect(&inner, p);
                if (a.At(x, y) != b.At(x, y))
                    ++(onLine ? on : off);
            }
        }
    };

    struct Case {
        DayDate date;
        int cell; // where the grid shows it
    } const cases[] = {
        {{2009, 4, 12}, 14},  // a Sunday, under the selection mark's colour
        {{2026, 2, 28}, 27},  // the last column
        {{2025, 11, 30}, 35}, // the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.date));
        RECT line =
            win32::Scale(zel_layout::CellRect(c.cell / kGridColumns, c.cell % kGridColumns), m_dpi);
        InflateRect(&line, -Px(zel_layout::kFocusInset), -Px(zel_layout::kFocusInset));
        const int perimeter = 2 * (line.right - line.left + line.bottom - line.top);

        m_dlg.Select(c.date.nYear, c.date.nMonth, c.date.nDay);
        focus(Item(IDC_EXIT));
        cues(true);
        CPicture without(Px(680), Px(505));
        PaintInto(without);
        CPicture screen(Px(680), Px(505));
        CaptureAsShown(Dlg(), screen); // nothing left to paint before the focus comes

        focus(hGrid);
        CPicture focused(Px(680), Px(505));
        PaintInto(focused);
        int off = 0, on = 0;
        compare(without, focused, line, off, on);
        EXPECT_EQ(off, 0);
        // A dotted line: every other pixel inverted.
        EXPECT_GE(on, perimeter * 2 / 5);
        CaptureAsShown(Dlg(), screen);
        compare(screen, focused, line, off, on);
        EXPECT_EQ(on, 0) << "the screen lacks the focus rectangle";

        cues(false);
        CPicture hidden(Px(680), Px(505));
        PaintInto(hidden);
        compare(without, hidden, line, off, on);
        EXPECT_EQ(off + on, 0) << "drawn while focus cues are hidden";

        cues(true);
        focus(Item(IDC_EXIT));
        CPicture left(Px(680), Px(505));
        PaintInto(left);
        compare(without, left, line, off, on);
        EXPECT_EQ(off + on, 0) << "drawn after the focus left";
        CaptureAsShown(Dlg(), screen);
        compare(screen, without, line, off, on);
        EXPECT_EQ(on, 0) << "the screen keeps the focus rectangle";
    }
}

} // namespace

// With a schedule the grid paints 休 (red) or 班 (dark grey) in the corner
// of each day of it, grey days of the next month too, and nothing else
// changes: compared with a window without a schedule, pixel by pixel.
TEST_F(ZelDlgDpiTest, HolidayMarksArePaintedInTheirCellsCornerAtTheDisplaysDpi)
{
    SCOPED_TRACE("dpi " + std::to_string(m_dpi));
    const CHolidaySchedule holidays;
    CDrivenZelDlg withHolidays(nullptr, &holidays);
    ASSERT_TRUE(withHolidays.Create(CZelDlg::IDD));
    PumpPending();
    ASSERT_EQ(win32::GetWindowDpi(withHolidays.m_hWnd), m_dpi);

    struct Case {
        int cell;
        const char* date;
        HolidayKind kind;
    };
    struct View {
        int year, month;
        std::vector<Case> cases;
    };
    // Both months start on a Sunday, so cell = day - 1 within the month; these
    // are all the marked days each grid shows.
    const View views[] = {
        {2026,
         2,
         {{13, "2-14", HolidayKind::Work},
          {14, "2-15", HolidayKind::Off},
          {15, "2-16", HolidayKind::Off},
          {16, "2-17", HolidayKind::Off},
          {17, "2-18", HolidayKind::Off},
          {18, "2-19", HolidayKind::Off},
          {19, "2-20", HolidayKind::Off},
          {20, "2-21", HolidayKind::Off},
          {21, "2-22", HolidayKind::Off},
          {22, "2-23", HolidayKind::Off},
          {27, "2-28", HolidayKind::Work}}},
        {2026,
         3,
         {{34, "4-4 (grey)", HolidayKind::Off},
          {35, "4-5 (grey)", HolidayKind::Off},
          {36, "4-6 (grey)", HolidayKind::Off}}},
    };
    const RECT inCell = win32::Scale(zel_layout::kHolidayMarkInCell, m_dpi);
    constexpr int kGlyphSpill = 2; // a glyph may reach past its box by a pixel or two
    for (const View& view : views) {
        SCOPED_TRACE(std::to_string(view.year) + "-" + std::to_string(view.month));
        m_dlg.Select(view.year, view.month, 1);
        withHolidays.Select(view.year, view.month, 1);
        CPicture plain(Px(680), Px(505));
        PaintInto(plain);
        CPicture marked(Px(680), Px(505));
        {
            CDC dc(marked.dc());
            withHolidays.DrawWindow(dc);
        }

        std::vector<RECT> marks;
        for (const Case& c : view.cases) {
            SCOPED_TRACE(c.date);
            const RECT cell = win32::Scale(
                zel_layout::CellRect(c.cell / kGridColumns, c.cell % kGridColumns), m_dpi);
            const RECT box = {cell.left + inCell.left, cell.top + inCell.top,
                              cell.left + inCell.right, cell.top + inCell.bottom};
            marks.push_back({box.left - kGlyphSpill, box.top - kGlyphSpill, box.right + kGlyphSpill,
                             box.bottom + kGlyphSpill});
            int red = 0, darkGrey = 0;
            for (int y = box.top; y < box.bottom; ++y) {
                for (int x = box.left; x < box.right; ++x) {
                    const COLORREF p = marked.At(x, y);
                    if (p == plain.At(x, y))
                        continue;
                    const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
                    red += r >= 180 && g <= 80 && b <= 80;
                    darkGrey += std::max({r, g, b}) <= 128 &&
                                std::max({r, g, b}) - std::min({r, g, b}) <= 16;
                }
            }
            // A 12-pixel glyph has well over ten pixels of its full colour.
            const int strokes = Px(10);
            if (c.kind == HolidayKind::Off) {
                EXPECT_GE(red, strokes);
                EXPECT_EQ(darkGrey, 0);
            } else {
                EXPECT_GE(darkGrey, strokes);
                EXPECT_EQ(red, 0);
            }
        }

        int changedElsewhere = 0;
        for (int y = 0; y < Px(505); ++y) {
            for (int x = 0; x < Px(680); ++x) {
                const POINT point = {x, y};
                const bool inMark = std::any_of(marks.begin(), marks.end(),
                                                [&](const RECT& r) { return PtInRect(&r, point); });
                changedElsewhere += !inMark && marked.At(x, y) != plain.At(x, y);
            }
        }
        EXPECT_EQ(changedElsewhere, 0);
    }
    ::DestroyWindow(withHolidays.m_hWnd);
}
