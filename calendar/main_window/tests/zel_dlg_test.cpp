// The main window as a real dialog under Wine: its layout in pixels, its
// initial state, the colours it gives its controls, the keys that close it or
// not, dragging, and the picture it paints (read back pixel by pixel).
#include "dpi.h"
#include "text.h"
#include "zel_dlg.h"

#include "test_picture.h"
#include "test_support.h"
#include "zel_colors.h"

#include <windowsx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Opens the protected parts that the tests look at.
class CTestZelDlg : public CZelDlg {
public:
    using CZelDlg::CZelDlg;
    using CZelDlg::DrawWindow;
    using CZelDlg::m_cbMonth;
    using CZelDlg::m_cbQueryDay;
    using CZelDlg::m_cbQueryMonth;
    using CZelDlg::m_cbQueryYear;
    using CZelDlg::m_cbYear;
    using CZelDlg::m_fontClock;
    using CZelDlg::m_fontPanel;
    using CZelDlg::m_fontSmall;
    using CZelDlg::m_hIcon;
    using CZelDlg::m_scale;

    void Select(int year, int month, int day)
    {
        m_date.SetDate(year, month, day);
        ShowSelectedDate();
    }

    // Wine cannot switch high contrast on (SPI_SETHIGHCONTRAST fails there);
    // when set, this stands in for the user's setting.
    std::optional<bool> m_highContrast;
    bool IsHighContrast() const override
    {
        return m_highContrast ? *m_highContrast : CZelDlg::IsHighContrast();
    }

    // Stands in for the clock's year when set.
    std::optional<int> m_thisYear;
    DayDate Today() const override
    {
        return m_thisYear ? DayDate{*m_thisYear, 6, 1} : CZelDlg::Today();
    }
};

RECT ClientRectOf(HWND hParent, HWND hCtl)
{
    RECT rc = {};
    GetWindowRect(hCtl, &rc);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string TextOf(HWND hWnd)
{
    return win32::GetText(hWnd);
}

// The width of the image that the icon group nId holds for a size x size
// request, as the system picks it; 0 when there is none.
int IconImageWidth(int nId, int size)
{
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hGroup = FindResourceW(hModule, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(14));
    auto* dir = hGroup ? static_cast<BYTE*>(LockResource(LoadResource(hModule, hGroup))) : nullptr;
    if (!dir)
        return 0;
    const int id = LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC hImage = FindResourceW(hModule, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
    const auto* header =
        hImage ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(hModule, hImage)))
               : nullptr;
    return header ? header->biWidth : 0;
}

// The width of an icon's image, 0 for none.
int IconWidth(HICON hIcon)
{
    ICONINFO info = {};
    if (!hIcon || !GetIconInfo(hIcon, &info))
        return 0;
    BITMAP bm = {};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

class ZelDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(CZelDlg::IDD));
        PumpPending();
    }

    HWND Item(int id) const { return GetDlgItem(m_dlg.m_hWnd, id); }

    static std::vector<std::string> Items(const CComboBox& combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo.GetCount(); ++i)
            items.push_back(combo.GetLBText(i));
        return items;
    }

    // The cell rectangle of grid row and column.
    static RECT Cell(int row, int column)
    {
        const int left = 5 + 70 * column;
        const int top = 52 + 50 * row;
        return {left, top, left + 69, top + 50};
    }

    CTestZelDlg m_dlg;
};

TEST_F(ZelDlgTest, ClientAreaIsTheBackgroundPicturesSize)
{
    RECT rc = {};
    GetClientRect(m_dlg.m_hWnd, &rc);
    EXPECT_EQ(rc.right - rc.left, 680);
    EXPECT_EQ(rc.bottom - rc.top, 505);
}

TEST_F(ZelDlgTest, ControlsSitAtTheirTemplateRectanglesTimesSevenQuarters)
{
    struct Case {
        int id;
        int x, y, cx, cy; // dialog units of the template, or pixels when inPixels
        bool inPixels;
    };
    const Case cases[] = {
        {IDC_EXIT, 325, 270, 35, 13, false},
        {IDC_EDIT_START, 33, 241, 44, 12, false},
        {IDC_EDIT_END, 98, 241, 43, 12, false},
        {IDC_CLOCK, 293, 195, 88, 23, false},
        {IDC_QUERY_YEAR_LABEL, 282, 247, 8, 11, false},
        {IDC_QUERY_DAY_LABEL, 343, 247, 9, 12, false},
        {IDC_QUERY, 359, 247, 22, 12, false},
        {IDC_TIMEZONE, 291, 177, 80, 15, false},
        {IDC_QUERY_YEAR, 250, 246, 32, 75, false},
        {IDC_QUERY_MONTH, 290, 246, 23, 61, false},
        {IDC_QUERY_DAY, 321, 246, 22, 65, false},
        {IDC_SOLAR, 291, 228, 29, 12, false},
        {IDC_LUNAR, 331, 228, 30, 12, false},
        {IDC_PREV_YEAR, 35, 207, 24, 12, false},
        {IDC_NEXT_MONTH, 134, 207, 24, 12, false},
        {IDC_TODAY, 180, 207, 24, 12, false},
        {IDC_DATETIME, 214, 207, 53, 12, false},
        {IDC_CLOSE, 275, 271, 35, 13, false},
        {IDC_SPAN, 197, 241, 22, 12, false},
        {IDC_SPAN_LABEL, 222, 243, 9, 10, false},
        {IDC_CALCULATE, 147, 241, 24, 13, false},
        // The header combos are placed in pixels by the initialisation.
        {IDC_YEAR, 45, 7, 50, 17, true},
        {IDC_MONTH, 118, 7, 38, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        HWND hCtl = Item(c.id);
        ASSERT_NE(hCtl, nullptr);
        auto px = [&](int v) { return c.inPixels ? v : MulDiv(v, 7, 4); };
        const RECT rc = ClientRectOf(m_dlg.m_hWnd, hCtl);
        EXPECT_EQ(rc.left, px(c.x));
        EXPECT_EQ(rc.top, px(c.y));
        EXPECT_EQ(rc.right - rc.left, px(c.cx));
        char cls[16] = {};
        GetClassNameA(hCtl, cls, sizeof cls);
        // A drop-down list's template height is that of its open list, which
        // the system may round to whole items; the closed box has its own.
        if (lstrcmpiA(cls, "ComboBox") != 0) {
            EXPECT_EQ(rc.bottom - rc.top, px(c.cy));
        }
    }
}

TEST_F(ZelDlgTest, StartsOnTodayWithFilledSelectorsIconAndFonts)
{
    SYSTEMTIME today = {};
    GetLocalTime(&today);
    EXPECT_EQ(TextOf(m_dlg.m_hWnd), "Corvi万年历 1.0");

    // The years of the lunar table, 1645 to 2300, in both year lists.
    EXPECT_EQ(m_dlg.m_cbYear.GetCount(), 656);
    EXPECT_EQ(m_dlg.m_cbYear.GetLBText(0), "1645");
    EXPECT_EQ(m_dlg.m_cbYear.GetLBText(655), "2300");
    // The query's list has the same years, those of the Qing with their reign years.
    std::vector<std::string> queryYears;
    for (const std::string& year : Items(m_dlg.m_cbYear))
        queryYears.push_back(GetQueryYearText(std::atoi(year.c_str())));
    EXPECT_EQ(Items(m_dlg.m_cbQueryYear), queryYears);
    EXPECT_EQ(m_dlg.m_cbQueryYear.GetLBText(1884 - kFirstLunarYear), "1884 光绪十年");
    // Its list drops wide enough for "1908 光绪三十四年" in its font.
    const HWND hQueryYear = Item(IDC_QUERY_YEAR);
    const HDC hdc = GetDC(hQueryYear);
    const HGDIOBJ old =
        SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(hQueryYear, WM_GETFONT, 0, 0)));
    const std::wstring widest = win32::Widen("1908 光绪三十四年");
    SIZE size = {};
    GetTextExtentPoint32W(hdc, widest.c_str(), static_cast<int>(widest.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(hQueryYear, hdc);
    EXPECT_GT(size.cx, 40); // measured at all
    EXPECT_GT(SendMessageW(hQueryYear, CB_GETDROPPEDWIDTH, 0, 0), size.cx);
    EXPECT_EQ(m_dlg.m_cbYear.GetCurSel(), today.wYear - 1645);
    EXPECT_EQ(m_dlg.m_cbMonth.GetCount(), 12);
    EXPECT_EQ(m_dlg.m_cbMonth.GetCurSel(), today.wMonth - 1);
    EXPECT_EQ(m_dlg.m_cbQueryYear.GetCurSel(), today.wYear - 1645);
    EXPECT_EQ(m_dlg.m_cbQueryMonth.GetCount(), 12);
    EXPECT_EQ(m_dlg.m_cbQueryMonth.GetCurSel(), today.wMonth - 1);
    EXPECT_EQ(m_dlg.m_cbQueryDay.GetCount(), SolarMonthDays(today.wYear, today.wMonth));
    EXPECT_EQ(m_dlg.m_cbQueryDay.GetCurSel(), today.wDay - 1);
    EXPECT_EQ(IsDlgButtonChecked(m_dlg.m_hWnd, IDC_SOLAR), UINT{BST_CHECKED});
    EXPECT_EQ(IsDlgButtonChecked(m_dlg.m_hWnd, IDC_LUNAR), UINT{BST_UNCHECKED});

    ASSERT_NE(m_dlg.m_hIcon, nullptr);
    // Both icons at the sizes the window's dpi asks for.
    const UINT dpi = win32::GetWindowDpi(m_dlg.m_hWnd);
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageA(m_dlg.m_hWnd, WM_GETICON, ICON_BIG, 0))),
        win32::GetSystemMetricsForDpi(SM_CXICON, dpi));
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageA(m_dlg.m_hWnd, WM_GETICON, ICON_SMALL, 0))),
        win32::GetSystemMetricsForDpi(SM_CXSMICON, dpi));

    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Item(IDC_CLOCK), WM_GETFONT, 0, 0)),
              static_cast<HFONT>(m_dlg.m_fontClock));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Item(IDC_YEAR), WM_GETFONT, 0, 0)),
              static_cast<HFONT>(m_dlg.m_fontSmall));
    LOGFONTW lf = {};
    ASSERT_TRUE(GetObjectW(m_dlg.m_fontClock, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, 24);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, L"Arial");
    // The texts' font is found by its real name, whatever the code page.
    ASSERT_TRUE(GetObjectW(m_dlg.m_fontSmall, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, L"宋体");

    // The first tab stop has the focus: "退出".
    EXPECT_EQ(GetFocus(), Item(IDC_EXIT));
}

// Every size a display scale asks for (small and large icons from 100 % to
// 200 %) has an image of its own: nothing is scaled down and blurred.
TEST(ZelIcon, TheIconHasAnImageForEachScalesSize)
{
    for (const int size : {16, 20, 24, 32, 40, 48, 64}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(IconImageWidth(IDR_MAINFRAME, size), size);
    }
}

// The longest lines that reign years and uncertain months give fit their
// panel line in the panel's font.
TEST_F(ZelDlgTest, LongestReignYearAndUncertainMonthFitThePanel)
{
    struct Case {
        DayDate date;
        int line; // 1..8
        const char* text;
    } const cases[] = {
        {{1682, 11, 29}, 6, "康熙二十一年 十一月大 初一"},
        {{2202, 11, 16}, 8, "本月初一或为2202年11月15日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_dlg.Select(c.date.nYear, c.date.nMonth, c.date.nDay);
        const DayPanel panel = BuildDayPanel(c.date.nYear, c.date.nMonth, c.date.nDay);
        ASSERT_EQ(panel.lines[c.line - 1].text, c.text);
        CClientDC dc(m_dlg.m_hWnd);
        CSelection font(dc, m_dlg.m_fontPanel);
        const RECT rect = m_dlg.m_scale(zel_layout::kPanelRects[c.line - 1]);
        EXPECT_LE(dc.GetTextExtent(c.text).cx, rect.right - rect.left);
    }
}

// After a separator, the about item, the holiday import, the own days, the
// almanac, the year window and the printed month; each item's command is one
// the system leaves to the window (its low four bits clear).
TEST_F(ZelDlgTest, SystemMenuEndsWithTheAboutImportOwnDaysAlmanacYearAndPrintItems)
{
    HMENU hMenu = GetSystemMenu(m_dlg.m_hWnd, FALSE);
    ASSERT_NE(hMenu, nullptr);
    const int count = GetMenuItemCount(hMenu);
    ASSERT_GE(count, 7);
    struct Item {
        int position;
        UINT id;
        const wchar_t* text;
    } const items[] = {
        {count - 6, 0x0010, L"关于 zel(&A)..."}, {count - 5, 0x0020, L"导入节假日安排…"},
        {count - 4, 0x0030, L"我的纪念日…"},     {count - 3, 0x0040, L"黄历…"},
        {count - 2, 0x0050, L"全年日历…"},       {count - 1, 0x0060, L"打印本月…"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        EXPECT_EQ(GetMenuItemID(hMenu, item.position), item.id);
        EXPECT_EQ(item.id & 0xF, 0u);
        wchar_t text[64] = {};
        GetMenuStringW(hMenu, item.position, text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, item.text);
    }
    EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), 0x0010u);
    EXPECT_EQ(static_cast<UINT>(IDM_IMPORT_HOLIDAYS), 0x0020u);
    EXPECT_EQ(static_cast<UINT>(IDM_OWN_DAYS), 0x0030u);
    EXPECT_EQ(static_cast<UINT>(IDM_ALMANAC), 0x0040u);
    EXPECT_EQ(static_cast<UINT>(IDM_YEAR_CALENDAR), 0x0050u);
    EXPECT_EQ(static_cast<UINT>(IDM_PRINT_MONTH), 0x0060u);
    EXPECT_TRUE(GetMenuState(hMenu, count - 7, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(ZelDlgTest, ControlColours)
{
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    const HGDIOBJ hollow = GetStockObject(NULL_BRUSH);
    HWND hStartLabel = nullptr; // "开始：", a label without an ID
    for (HWND h = GetWindow(m_dlg.m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (TextOf(h) == "开始：")
            hStartLabel = h;
    ASSERT_NE(hStartLabel, nullptr);

    struct Case {
        const char* name;
        HWND hCtl;
        UINT msg;
        HGDIOBJ brush; // nullptr: the default, neither white nor hollow
        bool transparent;
        bool blueText;
    };
    const Case cases[] = {
        {"公历", Item(IDC_SOLAR), WM_CTLCOLORSTATIC, white, true, false},
        {"农历", Item(IDC_LUNAR), WM_CTLCOLORSTATIC, white, true, false},
        {"clock", Item(IDC_CLOCK), WM_CTLCOLORSTATIC, white, true, true},
        {"zone", Item(IDC_TIMEZONE), WM_CTLCOLORSTATIC, white, true, false},
        {"span result", Item(IDC_SPAN), WM_CTLCOLORSTATIC, white, true, false},
        {"label", hStartLabel, WM_CTLCOLORSTATIC, hollow, true, false},
        {"天 label", Item(IDC_SPAN_LABEL), WM_CTLCOLORSTATIC, hollow, true, false},
        {"start edit", Item(IDC_EDIT_START), WM_CTLCOLOREDIT, nullptr, false, false},
    };
    HDC hdc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBkMode(hdc, OPAQUE);
        SetTextColor(hdc, RGB(0, 0, 0));
        const auto brush = reinterpret_cast<HGDIOBJ>(SendMessageA(
            m_dlg.m_hWnd, c.msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(c.hCtl)));
        if (c.brush) {
            EXPECT_EQ(brush, c.brush);
        } else {
            EXPECT_NE(brush, white);
            EXPECT_NE(brush, hollow);
        }
        EXPECT_EQ(GetBkMode(hdc), c.transparent ? TRANSPARENT : OPAQUE);
        EXPECT_EQ(GetTextColor(hdc), c.blueText ? clrBlue : RGB(0, 0, 0));
    }
    DeleteDC(hdc);
}

namespace {

// The system colours of a dark high-contrast theme (white text on black) for
// the scope's lifetime.
class CDarkColours {
public:
    CDarkColours()
    {
        for (int i = 0; i < kCount; ++i) {
            m_saved[i] = GetSysColor(kElements[i]);
            m_dark[i] = kElements[i] == COLOR_WINDOWTEXT || kElements[i] == COLOR_BTNTEXT
                            ? RGB(255, 255, 255)
                            : RGB(0, 0, 0);
        }
        SetSysColors(kCount, kElements, m_dark);
    }
    ~CDarkColours() { SetSysColors(kCount, kElements, m_saved); }
    CDarkColours(const CDarkColours&) = delete;
    CDarkColours& operator=(const CDarkColours&) = delete;

private:
    static constexpr int kCount = 4;
    static constexpr int kElements[kCount] = {COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_WINDOW,
                                              COLOR_BTNFACE};
    COLORREF m_saved[kCount] = {};
    COLORREF m_dark[kCount] = {};
};

int Luminance(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

} // namespace

// With the dark colours of a high-contrast theme, the controls that zel colours
// never show white text on white; with high contrast on, every label and
// radio takes the system's colours, text and background far apart.
TEST_F(ZelDlgTest, LabelsAndRadiosStayReadableInDarkAndHighContrastColours)
{
    const CDarkColours dark;
    const HWND ours[] = {Item(IDC_SOLAR), Item(IDC_LUNAR), Item(IDC_TIMEZONE), Item(IDC_SPAN),
                         Item(IDC_CLOCK)};
    HDC hdc = CreateCompatibleDC(nullptr);
    for (const bool highContrast : {false, true}) {
        m_dlg.m_highContrast = highContrast;
        for (HWND h = GetWindow(m_dlg.m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[16] = {};
            GetClassNameA(h, cls, sizeof cls);
            const LONG type = GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK;
            const bool radio = lstrcmpiA(cls, "Button") == 0 &&
                               (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON);
            if (lstrcmpiA(cls, "Static") != 0 && !radio)
                continue;
            SCOPED_TRACE(std::string(highContrast ? "high contrast, " : "dark colours, ") +
                         "control " + std::to_string(GetDlgCtrlID(h)) + " " + TextOf(h));
            SetTextColor(hdc, RGB(128, 128, 128));
            const auto brush = reinterpret_cast<HBRUSH>(
                SendMessageA(m_dlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                             reinterpret_cast<LPARAM>(h)));
            LOGBRUSH lb = {};
            ASSERT_TRUE(GetObjectA(brush, sizeof lb, &lb));
            // Without high contrast the plain labels show the picture: only
            // the controls with a brush of their own are judged there.
            if (!highContrast && std::find(std::begin(ours), std::end(ours), h) == std::end(ours))
                continue;
            ASSERT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
            EXPECT_GE(std::abs(Luminance(GetTextColor(hdc)) - Luminance(lb.lbColor)), 128);
        }
    }
    DeleteDC(hdc);
}

TEST_F(ZelDlgTest, EraseBackgroundErasesNothing)
{
    CPicture picture(8, 8);
    RECT all = {0, 0, 8, 8};
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    FillRect(picture.dc(), &all, red);
    DeleteObject(red);
    EXPECT_EQ(SendMessageA(m_dlg.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture.dc()), 0),
              TRUE);
    EXPECT_EQ(picture.At(3, 3), RGB(200, 0, 0));
}

// What reaches the dialog's window procedure while a press is handled.
std::vector<MSG> g_sent;
HWND g_watched = nullptr;

LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && cwp->hwnd == g_watched)
        g_sent.push_back({cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam, 0, {}});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(ZelDlgTest, PressOutsideTheGridDragsTheWindowInsideItDoesNot)
{
    struct Case {
        POINT point;
        bool drags;
    };
    const Case cases[] = {
        {{4, 200}, true},   // the month panel's frame
        {{494, 100}, true}, // just right of the click area
        {{300, 450}, true}, // the calculator box
        {{5, 52}, false},   // the first cell
        {{492, 354}, false},
    };
    g_watched = m_dlg.m_hWnd;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordSent, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        g_sent.clear();
        // The system's move loop ends at the first button release it finds.
        PostMessageA(m_dlg.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(c.point.x, c.point.y));
        SendMessageA(m_dlg.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.point.x, c.point.y));
        PumpPending();
        POINT screen = c.point;
        ClientToScreen(m_dlg.m_hWnd, &screen);
        bool dragged = false;
        for (const MSG& m : g_sent)
            if (m.message == WM_NCLBUTTONDOWN) {
                dragged = true;
                EXPECT_EQ(m.wParam, static_cast<WPARAM>(HTCAPTION));
                EXPECT_EQ(GET_X_LPARAM(m.lParam), screen.x);
                EXPECT_EQ(GET_Y_LPARAM(m.lParam), screen.y);
            }
        EXPECT_EQ(dragged, c.drags);
    }
    UnhookWindowsHookEx(hook);
}

// Modal runs driven from a thread timer inside the dialog's own loop: keys are
// posted to the focused control and go through the dialog manager as typed.
struct KeyScript {
    int focusId; // control to focus first, 0: the focus at start
    std::vector<WPARAM> keys;
    int ticks = 0;
    bool aliveAfterFirstKey = false;
};
KeyScript* g_script = nullptr;
HWND g_dialog = nullptr;

void CALLBACK PlayKeys(HWND, UINT, UINT_PTR, DWORD)
{
    KeyScript& s = *g_script;
    const int tick = s.ticks++;
    HWND hDlg = g_dialog;
    if (tick > 100) { // 5 s: give up instead of hanging the test
        EndDialog(hDlg, -2);
        return;
    }
    if (tick == 0 && s.focusId)
        SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, s.focusId)),
                     TRUE);
    if (tick == 1)
        s.aliveAfterFirstKey = IsWindowVisible(hDlg);
    const size_t key = static_cast<size_t>(tick);
    if (tick <= 1 && key < s.keys.size()) {
        HWND hFocus = GetFocus();
        PostMessageA(hFocus, WM_KEYDOWN, s.keys[key], 1);
        PostMessageA(hFocus, WM_KEYUP, s.keys[key], 0xC0000001);
    }
}

class CScriptedDlg : public CZelDlg {
public:
    ~CScriptedDlg() override { ::KillTimer(nullptr, m_nTimer); }

protected:
    UINT_PTR m_nTimer = 0;

    BOOL OnInitDialog() override
    {
        const BOOL result = CZelDlg::OnInitDialog();
        g_dialog = m_hWnd;
        m_nTimer = ::SetTimer(nullptr, 0, 50, PlayKeys);
        return result;
    }
};

TEST(ZelDlgKeys, EnterClosesOnlyThroughTheExitButtonEscapeAlwaysCloses)
{
    struct Case {
        const char* name;
        int focusId;
        std::vector<WPARAM> keys;
        bool aliveAfterFirstKey;
    };
    const Case cases[] = {
        {"Enter on the year combo, then Escape", IDC_YEAR, {VK_RETURN, VK_ESCAPE}, true},
        {"Enter on the start edit, then Escape", IDC_EDIT_START, {VK_RETURN, VK_ESCAPE}, true},
        {"Enter right after start (focus on 退出)", 0, {VK_RETURN}, false},
        {"Enter on 今天, then Escape", IDC_TODAY, {VK_RETURN, VK_ESCAPE}, true},
        {"Enter on the month grid, then Escape", IDC_MONTH_GRID, {VK_RETURN, VK_ESCAPE}, true},
        {"Escape on the query year combo", IDC_QUERY_YEAR, {VK_ESCAPE}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyScript script{c.focusId, c.keys};
        g_script = &script;
        CScriptedDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(script.aliveAfterFirstKey, c.aliveAfterFirstKey);
        g_script = nullptr;
    }
}

// The picture: drawn by the window's own paint steps into a bitmap.
class ZelDlgPaintTest : public ZelDlgTest {
protected:
    void Paint(int year, int month, int day)
    {
        m_dlg.Select(year, month, day);
        CDC dc(m_picture.dc());
        m_dlg.DrawWindow(dc);
    }

    // Pixels of a colour in the day-number part of a cell (above the note).
    int NumberPixels(int row, int column, COLORREF color) const
    {
        const RECT rc = Cell(row, column);
        return m_picture.Count(color, rc.left, rc.top, rc.right, rc.top + 31);
    }

    CPicture m_picture{680, 505};
};

TEST_F(ZelDlgPaintTest, BackgroundPictureFillsTheClientArea)
{
    Paint(2009, 8, 27);
    struct Case {
        POINT point;
        COLORREF color;
    };
    const Case cases[] = {
        {{4, 100}, RGB(96, 188, 222)},    // month panel frame
        {{100, 354}, RGB(192, 213, 234)}, // separator under the grid
        {{40, 370}, RGB(255, 255, 255)},  // button strip
        {{60, 35}, RGB(222, 232, 242)},   // weekday row
        {{73, 35}, RGB(255, 255, 255)},   // its column separator
        {{600, 290}, RGB(222, 232, 242)}, // day panel body
        {{679, 504}, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(m_picture.At(c.point.x, c.point.y), c.color);
    }
}

TEST_F(ZelDlgPaintTest, SelectionMarksOnlyTheSelectedDayOfTheMonth)
{
    // August 2009 starts on a Saturday: row 0 holds 26 to 31 July in grey.
    Paint(2009, 8, 27);
    const RECT selected = Cell(4, 4); // Thursday 27 August
    const RECT greyTwin = Cell(0, 1); // Monday 27 July
    const RECT otherDay = Cell(4, 3); // 26 August
    auto marked = [&](const RECT& rc) {
        return m_picture.Count(clrSelection, rc.left, rc.top, rc.right, rc.bottom);
    };
    EXPECT_GT(marked(selected), 69 * 50 / 2);
    EXPECT_EQ(marked(greyTwin), 0);
    EXPECT_EQ(marked(otherDay), 0);
    // The mark's corners are rounded.
    EXPECT_NE(m_picture.At(selected.left, selected.top), clrSelection);
}

TEST_F(ZelDlgPaintTest, DayNumbersInTheirWeekdayColours)
{
    Paint(2009, 8, 27);
    struct Case {
        const char* name;
        int row, column;
        COLORREF color;
    };
    const Case cases[] = {
        {"Saturday 1 August, first: green", 0, 6, clrGreen},
        {"Sunday 2 August: red", 1, 0, clrRed},
        {"Saturday 8 August, second: red", 1, 6, clrRed},
        {"Saturday 15 August, third: green", 2, 6, clrGreen},
        {"Monday 3 August: black", 1, 1, RGB(0, 0, 0)},
        {"Sunday 26 July: grey", 0, 0, clrGrey},
        {"Saturday 5 September: grey", 5, 6, clrGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(NumberPixels(c.row, c.column, c.color), 20);
        // Anti-aliased edges may hit any grey; the chromatic colours stay apart.
        for (COLORREF other : {clrGreen, clrRed}) {
            if (other != c.color) {
                EXPECT_EQ(NumberPixels(c.row, c.column, other), 0);
            }
        }
    }
}

TEST_F(ZelDlgPaintTest, WatermarkShowsBehindTheGrid)
{
    Paint(2009, 8, 27);
    // The watermark colour appears only where the watermark is drawn.
    EXPECT_GT(m_picture.Count(clrWatermark, 5, 52, 493, 203), 1000);  // "2009"
    EXPECT_GT(m_picture.Count(clrWatermark, 5, 203, 493, 353), 1000); // "08"
    EXPECT_EQ(m_picture.Count(clrWatermark, 502, 5, 676, 387), 0);
}

TEST_F(ZelDlgPaintTest, DayPanelDrawsItsLinesInTheirColours)
{
    Paint(2009, 4, 12);
    const COLORREF body = RGB(222, 232, 242);
    auto ink = [&](COLORREF color, int left, int top, int right, int bottom) {
        return m_picture.CountInk(color, body, left, top, right, bottom);
    };
    // Lines 1-3 and 6-8 are blue on the panel's body. Thin strokes of small
    // text leave few fully inked pixels in some faces; none means not drawn.
    EXPECT_GT(ink(clrBlue, 503, 41, 674, 60), 5);    // 2009年4月
    EXPECT_GT(ink(clrBlue, 503, 84, 674, 160), 500); // 12, large
    EXPECT_GT(ink(clrBlue, 503, 209, 674, 228), 5);  // the lunar date
    EXPECT_GT(ink(clrBlue, 503, 260, 674, 279), 5);  // 复活节
    // Line 4 is empty on 12 April 2009.
    EXPECT_EQ(ink(clrRed, 503, 160, 674, 179) + ink(clrGreen, 503, 160, 674, 179), 0);
    // Line 5, "清明已过8天 23天后是立夏": the term names red at both ends, the
    // words and numbers between them grey.
    const int redLeft = ink(clrRed, 503, 185, 560, 204);
    const int redRight = ink(clrRed, 618, 185, 674, 204);
    const int greyMiddle = ink(clrGrey, 560, 185, 618, 204);
    const int redMiddle = ink(clrRed, 560, 185, 618, 204);
    EXPECT_GT(redLeft, 5);
    EXPECT_GT(redRight, 5);
    EXPECT_GT(greyMiddle, 5);
    EXPECT_LT(redMiddle, greyMiddle / 4);
}

// The panel's last line names a day of the window's holiday schedule (the
// words are the day texts'); a day without one is drawn as by a window
// without a schedule.
TEST_F(ZelDlgPaintTest, DayPanelNamesTheDayOfTheHolidaySchedule)
{
    const CHolidaySchedule holidays;
    CTestZelDlg withHolidays(nullptr, &holidays);
    ASSERT_TRUE(withHolidays.Create(CZelDlg::IDD));
    CPicture marked(680, 505);
    const RECT line = zel_layout::kPanelRects[kPanelLines - 1];
    const COLORREF body = RGB(222, 232, 242);
    auto notesInk = [&](const CPicture& picture) {
        return picture.CountInk(clrBlue, body, line.left, line.top, line.right, line.bottom);
    };
    auto same = [&] {
        for (int y = line.top; y < line.bottom; ++y)
            for (int x = line.left; x < line.right; ++x)
                if (marked.At(x, y) != m_picture.At(x, y))
                    return false;
        return true;
    };
    auto paintBoth = [&](int year, int month, int day) {
        Paint(year, month, day);
        withHolidays.Select(year, month, day);
        CDC dc(marked.dc());
        withHolidays.DrawWindow(dc);
    };

    paintBoth(2026, 10, 6); // "国庆节假期 老人节", else "老人节"
    EXPECT_FALSE(same());
    EXPECT_GT(notesInk(marked), notesInk(m_picture) + 5);
    paintBoth(2026, 10, 8); // after the holiday
    EXPECT_TRUE(same());
    ::DestroyWindow(withHolidays.m_hWnd);
}

// A day of the year after the schedule's last, up to next year, has the
// panel's holiday line in dark grey, legible on the panel's body also under
// high contrast; a later year is drawn as by a window without a schedule.
TEST_F(ZelDlgPaintTest, APanelSaysWhenTheYearsScheduleIsStillToBeImported)
{
    const CHolidaySchedule holidays;
    const int year = holidays.Years().back() + 1;
    CTestZelDlg withHolidays(nullptr, &holidays);
    ASSERT_TRUE(withHolidays.Create(CZelDlg::IDD));
    const RECT line = zel_layout::kPanelRects[kPanelLines - 1];
    const COLORREF body = RGB(222, 232, 242);
    struct Case {
        const char* what;
        int thisYear;
        bool highContrast;
        bool says;
    } const cases[] = {
        {"this year the schedule's last", year - 1, false, true},
        {"under high contrast", year - 1, true, true},
        {"this year two years before", year - 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withHolidays.m_thisYear = c.thisYear;
        withHolidays.m_highContrast = c.highContrast;
        withHolidays.Select(year, 3, 11); // a day without notes
        CPicture picture(680, 505);
        CDC dc(picture.dc());
        withHolidays.DrawWindow(dc);
        Paint(year, 3, 11);
        const int grey =
            picture.CountInk(clrDarkGrey, body, line.left, line.top, line.right, line.bottom);
        if (c.says) {
            EXPECT_GT(grey, 20);
        } else {
            EXPECT_EQ(grey, 0);
            EXPECT_EQ(m_picture.CountDark(line.left, line.top, line.right, line.bottom),
                      picture.CountDark(line.left, line.top, line.right, line.bottom));
        }
    }
    ::DestroyWindow(withHolidays.m_hWnd);
}

TEST_F(ZelDlgPaintTest, HeaderTextsAreWhiteOnTheBand)
{
    Paint(2009, 8, 27);
    const COLORREF band = RGB(130, 204, 234);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_GT(m_picture.CountInk(white, band, 11, 11, 44, 30), 5);    // 公元
    EXPECT_GT(m_picture.CountInk(white, band, 179, 11, 350, 30), 50); // era, year, animal
    EXPECT_EQ(m_picture.CountInk(white, band, 350, 11, 490, 30), 0);
}

// A user's own day: its name as the cell's note and the panel's notes line,
// in the own days' orange, over the festival of the day (中秋节 2026-09-25).
TEST_F(ZelDlgPaintTest, OwnDaysDrawInTheirColour)
{
    const COwnDays own({{OwnCalendar::Lunar, 8, 15, false, "团圆", 0, 0},
                        {OwnCalendar::Gregorian, 9, 28, false, "妈妈的生日", 1956, 0}});
    CTestZelDlg withOwn(nullptr, nullptr, &own);
    ASSERT_TRUE(withOwn.Create(CZelDlg::IDD));
    const RECT line = zel_layout::kPanelRects[kPanelLines - 1];
    const COLORREF body = RGB(222, 232, 242);
    auto paint = [&](CPicture& picture, int day) {
        withOwn.Select(2026, 9, day);
        CDC dc(picture.dc());
        withOwn.DrawWindow(dc);
    };
    CPicture picture(680, 505);
    paint(picture, 25);
    const int cell = GetGridCellOf(2026, 9, 25);
    const RECT rc = Cell(cell / kGridColumns, cell % kGridColumns);
    const int noteTop = rc.top + 36; // below the day number
    // The selection mark lies under the cell; the note is on it.
    EXPECT_GT(picture.CountInk(clrOrange, clrSelection, rc.left, noteTop, rc.right, rc.bottom), 5);
    EXPECT_EQ(picture.CountInk(clrRed, clrSelection, rc.left, noteTop, rc.right, rc.bottom), 0);
    EXPECT_GT(picture.CountInk(clrOrange, body, line.left, line.top, line.right, line.bottom), 20);
    // The day's name tells it too.
    EXPECT_NE(TextOf(::GetDlgItem(withOwn.m_hWnd, IDC_MONTH_GRID)).find("团圆"), std::string::npos);
    ::DestroyWindow(withOwn.m_hWnd);
}

TEST_F(ZelDlgPaintTest, FridayThe13thNoteIsBlack)
{
    // 13 February 2009: a Friday without lunar festival or term.
    Paint(2009, 2, 1);
    const RECT rc = Cell(1, 5);
    const COLORREF white = RGB(255, 255, 255);
    const int noteTop = rc.top + 36; // below the day number
    EXPECT_GT(m_picture.CountInk(RGB(0, 0, 0), white, rc.left, noteTop, rc.right, rc.bottom), 5);
    EXPECT_EQ(m_picture.CountInk(clrBlue, white, rc.left, noteTop, rc.right, rc.bottom), 0);
    // The note of 14 February (情人节) beside it is blue.
    const RECT next = Cell(1, 6);
    EXPECT_GT(m_picture.CountInk(clrBlue, white, next.left, noteTop, next.right, next.bottom), 5);
}

// The cells' notes follow the lunar table's ends: January 1645 has none
// before 春节 on the 28th, the table's first day, and February 2301 none after
// 除夕 on the 9th, its last. Every day keeps its number.
TEST_F(ZelDlgPaintTest, LunarNotesStopAtTheTablesEnds)
{
    struct Case {
        int year, month, days;
        int firstCell;           // the cell of the 1st
        int firstNote, lastNote; // the days with notes
    } const cases[] = {
        {1645, 1, 31, 0, 28, 31}, // 1 January 1645 is a Sunday
        {2301, 2, 28, 5, 1, 9},   // 1 February 2301 is a Friday
    };
    for (const Case& c : cases) {
        Paint(c.year, c.month, 15);
        for (int day = 1; day <= c.days; ++day) {
            SCOPED_TRACE(Format("%d-%d-%d", c.year, c.month, day));
            const int cell = c.firstCell + day - 1;
            // One pixel in from the sides: the last column's edge is the panel's frame.
            const RECT rc = Cell(cell / 7, cell % 7);
            const int left = rc.left + 1;
            const int right = rc.right - 1;
            EXPECT_GT(m_picture.CountDark(left, rc.top, right, rc.top + 31), 20);
            const int note = m_picture.CountDark(left, rc.top + 36, right, rc.bottom);
            if (day >= c.firstNote && day <= c.lastNote) {
                EXPECT_GT(note, 5);
            } else {
                EXPECT_EQ(note, 0);
            }
        }
    }
}

TEST_F(ZelDlgTest, WindowPaintReachesTheScreenInOnePiece)
{
    m_dlg.Select(2009, 8, 27);
    ShowWindow(m_dlg.m_hWnd, SW_SHOW);
    UpdateWindow(m_dlg.m_hWnd);
    CPicture screen(680, 505);
    HDC hdc = GetDC(m_dlg.m_hWnd);
    BitBlt(screen.dc(), 0, 0, 680, 505, hdc, 0, 0, SRCCOPY);
    ReleaseDC(m_dlg.m_hWnd, hdc);
    const RECT selected = Cell(4, 4);
    EXPECT_GT(
        screen.Count(clrSelection, selected.left, selected.top, selected.right, selected.bottom),
        69 * 50 / 2);
    EXPECT_EQ(screen.At(100, 354), RGB(192, 213, 234));
}

} // namespace

// Under high contrast a mark takes the system's colours on a box of its own,
// so it stays legible on the grid's picture: 休 as highlighted text, 班 as
// window text. The dark colours make both differ from zel's own.
TEST(ZelDlgHolidayMarks, HighContrastMarksTakeTheSystemsColours)
{
    const CDarkColours dark;
    const CHolidaySchedule holidays;
    CTestZelDlg dlg(nullptr, &holidays);
    ASSERT_TRUE(dlg.Create(CZelDlg::IDD));
    PumpPending();
    dlg.m_highContrast = true;
    dlg.Select(2026, 2, 1);
    const UINT dpi = win32::GetWindowDpi(dlg.m_hWnd);
    CPicture picture(win32::Scale(680, dpi), win32::Scale(505, dpi));
    {
        CDC dc(picture.dc());
        dlg.DrawWindow(dc);
    }
    auto isNear = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                   std::abs(GetBValue(a) - GetBValue(b)) <=
               60;
    };
    struct Case {
        int cell; // February 2026 starts on a Sunday
        const char* date;
        int box, text;
    };
    const Case cases[] = {
        {16, "2-17", COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
        {13, "2-14", COLOR_WINDOW, COLOR_WINDOWTEXT},
    };
    const RECT inCell = win32::Scale(zel_layout::kHolidayMarkInCell, dpi);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const RECT cell =
            win32::Scale(zel_layout::CellRect(c.cell / kGridColumns, c.cell % kGridColumns), dpi);
        const RECT box = {cell.left + inCell.left, cell.top + inCell.top, cell.left + inCell.right,
                          cell.top + inCell.bottom};
        const int area = (box.right - box.left) * (box.bottom - box.top);
        const int boxPixels =
            picture.Count(GetSysColor(c.box), box.left, box.top, box.right, box.bottom);
        int textPixels = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                textPixels += isNear(picture.At(x, y), GetSysColor(c.text));
        EXPECT_GE(boxPixels, area / 2);
        EXPECT_GE(textPixels, 10);
        EXPECT_EQ(picture.Count(clrRed, box.left, box.top, box.right, box.bottom), 0);
    }
    ::DestroyWindow(dlg.m_hWnd);
}
