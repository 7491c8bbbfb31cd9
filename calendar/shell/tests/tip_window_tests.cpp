// The tip window as a real layered popup owned by a real window: its sizes,
// where it shows, when it hides, when it repaints, what it paints, and the
// mouse moves it hands back to its owner.
#include "tip_window.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The owner: a plain popup window that records the mouse moves it gets.
std::vector<LPARAM> g_ownerMoves;

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEMOVE) {
        EXPECT_EQ(wParam, 0u);
        g_ownerMoves.push_back(lParam);
        return 0;
    }
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Counts the tip's paints, then lets its own procedure paint.
int g_tipPaints = 0;
WNDPROC g_tipProc = nullptr;

LRESULT CALLBACK CountingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT)
        ++g_tipPaints;
    return CallWindowProcW(g_tipProc, hWnd, msg, wParam, lParam);
}

const char kSample[] = " 甲子年 甲子月 甲子日";
const wchar_t kSampleW[] = L" 甲子年 甲子月 甲子日";
const RECT kOwnerRect = {100, 100, 780, 660};

class TipWindowTest : public ::testing::Test {
protected:
    // One tip for the whole program: its class can be registered only once.
    static void SetUpTestSuite()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZelTestTipOwner";
        RegisterClassA(&wc);
        s_hOwner = CreateWindowExA(
            0, "ZelTestTipOwner", "owner", WS_POPUP | WS_VISIBLE, kOwnerRect.left, kOwnerRect.top,
            kOwnerRect.right - kOwnerRect.left, kOwnerRect.bottom - kOwnerRect.top, nullptr,
            nullptr, GetModuleHandleA(nullptr), nullptr);
        s_owner = new CWnd;
        s_owner->SubclassWindow(s_hOwner);
        s_tip = new CTipWindow;
        s_created = s_tip->Create(s_owner);
        g_tipProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            s_tip->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));

        // The tip font as specified, measured here on its own.
        HFONT font =
            CreateFontW(13, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
        HDC hdc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, font);
        SIZE size = {};
        GetTextExtentPoint32W(hdc, kSampleW, static_cast<int>(std::size(kSampleW) - 1), &size);
        s_lineWidth = size.cx;
        s_lineHeight = size.cy;
        SelectObject(hdc, old);
        ReleaseDC(nullptr, hdc);
        DeleteObject(font);
    }

    static void TearDownTestSuite()
    {
        delete s_tip;
        DestroyWindow(s_hOwner);
        delete s_owner;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_created);
        ASSERT_NE(s_tip->GetSafeHwnd(), nullptr);
        ASSERT_GT(s_lineWidth, 0);
        g_ownerMoves.clear();
    }

    static HWND Tip() { return s_tip->GetSafeHwnd(); }
    static RECT TipRect()
    {
        RECT rc = {};
        GetWindowRect(Tip(), &rc);
        return rc;
    }
    // A point whose tip lies well inside the owner.
    static POINT Inside() { return POINT{400, 200}; }

    static HWND s_hOwner;
    static CWnd* s_owner;
    static CTipWindow* s_tip;
    static BOOL s_created;
    static int s_lineWidth;
    static int s_lineHeight;
};

HWND TipWindowTest::s_hOwner = nullptr;
CWnd* TipWindowTest::s_owner = nullptr;
CTipWindow* TipWindowTest::s_tip = nullptr;
BOOL TipWindowTest::s_created = FALSE;
int TipWindowTest::s_lineWidth = 0;
int TipWindowTest::s_lineHeight = 0;

} // namespace

TEST_F(TipWindowTest, IsALayeredPopupOfItsOwnClassOwnedByTheOwner)
{
    HWND hTip = Tip();
    char name[32] = {};
    GetClassNameA(hTip, name, sizeof name);
    EXPECT_STREQ(name, "ZEL_TIP_CLASS");
    EXPECT_EQ(GetClassLongPtrA(hTip, GCL_STYLE), 0x1000B);
    EXPECT_EQ(GetWindow(hTip, GW_OWNER), s_hOwner);
    EXPECT_EQ(GetWindowLongPtrA(hTip, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_BORDER),
              static_cast<LONG_PTR>(WS_POPUP));
    EXPECT_TRUE(GetWindowLongPtrA(hTip, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(hTip, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 229);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

    // A second tip (a second main window's) finds the class and gets a window
    // of its own, with the class's brush; the first one's Create does nothing more.
    {
        CTipWindow second;
        EXPECT_TRUE(second.Create(s_owner));
        ASSERT_NE(second.GetSafeHwnd(), nullptr);
        EXPECT_NE(second.GetSafeHwnd(), hTip);
        EXPECT_EQ(GetClassLongPtrW(second.GetSafeHwnd(), GCLP_HBRBACKGROUND),
                  GetClassLongPtrW(hTip, GCLP_HBRBACKGROUND));
        DestroyWindow(second.GetSafeHwnd());
    }
    EXPECT_TRUE(s_tip->Create(s_owner));
    EXPECT_EQ(s_tip->GetSafeHwnd(), hTip);
}

TEST_F(TipWindowTest, SizeFollowsTheSampleAndTheDetails)
{
    const std::string sample = kSample;
    struct Case {
        const char* name;
        std::string details;
        int detailLines; // lines reserved below the four
    } cases[] = {
        {"no details", "", 0},
        {"short details", "复活节 ", 1},
        {"exactly one line wide", sample, 2},
        {"exactly two lines wide", sample + sample, 3},
        {"between two and three lines", sample + sample + "清明", 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_tip->SetTexts("size " + std::to_string(n++), "星期日", "农历 3 月 17 日",
                        "己丑年 戊辰月 癸巳日", c.details);
        const POINT at = Inside();
        s_tip->ShowAt(at.x, at.y, SW_SHOWNA);
        ASSERT_TRUE(IsWindowVisible(Tip()));
        const RECT rc = TipRect();
        EXPECT_EQ(rc.left, at.x - s_lineWidth / 2);
        EXPECT_EQ(rc.top, at.y + 20);
        EXPECT_EQ(rc.right - rc.left, s_lineWidth + 4);
        EXPECT_EQ(rc.bottom - rc.top, (4 + c.detailLines) * s_lineHeight + 8);
    }
}

TEST_F(TipWindowTest, HidesWhenTooHighOrWhenItsTopRightCornerLeavesTheOwner)
{
    s_tip->SetTexts("hide", "", "", "", "");
    const int width = s_lineWidth + 4;
    const int height = 4 * s_lineHeight + 8;
    // x, y such that the tip's right edge / top land where wanted.
    auto xForRight = [&](int right) { return right - width + s_lineWidth / 2; };
    struct Case {
        const char* name;
        int x, y;
        bool shown;
    } cases[] = {
        {"corner on the owner's right edge", xForRight(kOwnerRect.right), 300, false},
        {"corner one pixel inside", xForRight(kOwnerRect.right - 1), 300, true},
        {"corner below the owner", 400, kOwnerRect.bottom - 20, false},
        {"top on the owner's last row, body below it", 400, kOwnerRect.bottom - 21, true},
        {"sticking out on the left", kOwnerRect.left, 300, true},
        {"corner above the owner", 400, kOwnerRect.top - 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_tip->ShowAt(c.x, c.y, SW_SHOWNA);
        EXPECT_EQ(IsWindowVisible(Tip()) != FALSE, c.shown);
        if (c.shown) {
            const RECT rc = TipRect();
            EXPECT_EQ(rc.left, c.x - s_lineWidth / 2);
            EXPECT_EQ(rc.bottom - rc.top, height);
        }
    }

    // Taller than 300 pixels: never shown.
    std::string many;
    while ((static_cast<int>(many.size()) / static_cast<int>(sizeof kSample - 1) + 1) *
                   s_lineHeight +
               4 * s_lineHeight + 8 <=
           320)
        many += kSample;
    s_tip->SetTexts("tall", "", "", "", many);
    s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
    EXPECT_FALSE(IsWindowVisible(Tip()));

    // SW_HIDE hides first and still moves the window, invisibly.
    s_tip->SetTexts("hide", "", "", "", "");
    s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    s_tip->ShowAt(Inside().x + 10, Inside().y + 10, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_EQ(TipRect().top, Inside().y + 30);
}

TEST_F(TipWindowTest, RepaintsOnlyWhenLineOneChanges)
{
    s_tip->SetTexts("2009 年 4 月 12 日", "星期日", "农历 3 月 17 日", "a", "复活节 ");
    s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([] { return !GetUpdateRect(Tip(), nullptr, FALSE); }));
    g_tipPaints = 0;

    // Same day: new lines 2 to 4 and details, no repaint.
    s_tip->SetTexts("2009 年 4 月 12 日", "星期一", "农历 闰5 月 1 日", "b", "清明 ");
    EXPECT_FALSE(GetUpdateRect(Tip(), nullptr, FALSE));
    PumpPending();
    EXPECT_EQ(g_tipPaints, 0);

    // Next day: repainted.
    s_tip->SetTexts("2009 年 4 月 13 日", "星期一", "农历 3 月 18 日", "b", "");
    EXPECT_TRUE(GetUpdateRect(Tip(), nullptr, FALSE));
    EXPECT_TRUE(PumpUntil([] { return g_tipPaints > 0; }));
    EXPECT_EQ(g_tipPaints, 1);
}

TEST_F(TipWindowTest, PaintsTheBandsInTheirColours)
{
    s_tip->SetTexts("paint 1", "l2", "l3", "l4", "复活节 ");
    s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([] { return !GetUpdateRect(Tip(), nullptr, FALSE); }));
    // Read back what the paint left on the window.
    const RECT rc = TipRect();
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC mem = GetDC(Tip());
    ASSERT_NE(mem, nullptr);

    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(50, 50, 132));
    EXPECT_EQ(GetPixel(mem, w - 1, 2), RGB(50, 50, 132));
    const int lines = 4 * s_lineHeight;
    EXPECT_EQ(GetPixel(mem, 1, lines + 5), RGB(204, 255, 204)); // the notes band
    EXPECT_EQ(GetPixel(mem, 0, lines + 5), RGB(50, 50, 132));   // 1 pixel inside
    EXPECT_EQ(GetPixel(mem, w - 2, h - 2), RGB(204, 255, 204));

    // Each line in its colour, right-aligned: its pixels lie in the right half.
    const COLORREF colours[4] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 153, 255),
                                 RGB(255, 255, 51)};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        int found = 0, leftmost = w;
        for (int y = 2 + k * s_lineHeight; y < 2 + (k + 1) * s_lineHeight; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(mem, x, y) == colours[k]) {
                    ++found;
                    leftmost = std::min(leftmost, x);
                }
        EXPECT_GT(found, 0);
        EXPECT_GT(leftmost, w / 2);
    }
    ReleaseDC(Tip(), mem);
}

// The almanac's lines come after the details, one line each, and never
// widen the tip: its line width is the sample's, whatever they hold.
TEST_F(TipWindowTest, AlmanacLinesFollowTheDetailsAtTheLineWidth)
{
    EXPECT_EQ(s_tip->GetLineWidth(), s_lineWidth);
    EXPECT_EQ(s_tip->GetTextWidth(kSample), s_lineWidth);
    EXPECT_EQ(s_tip->GetTextWidth(""), 0);
    const std::vector<std::string> almanac = {"宜：祭祀 祈福", "忌：诸事不宜",
                                              "破日\u3000冲鼠(甲子)煞北"};
    struct Case {
        const char* name;
        std::string details;
        std::vector<std::string> almanac;
        int height;
    } const cases[] = {
        {"no details, no almanac", "", {}, 4 * s_lineHeight + 8},
        {"almanac without details", "", almanac, 7 * s_lineHeight + 8 + 4},
        {"details and almanac", "复活节 ", almanac, 8 * s_lineHeight + 8 + 4},
        {"one line", "复活节 ", {"破日\u3000冲鼠(甲子)煞北"}, 6 * s_lineHeight + 8 + 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_tip->SetTexts("almanac " + std::to_string(n++), "星期三", "农历 12 月 2 日",
                        "甲辰年 丙子月 庚午日", c.details, c.almanac);
        EXPECT_EQ(s_tip->GetAlmanacLines(), c.almanac);
        s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
        ASSERT_TRUE(IsWindowVisible(Tip()));
        const RECT rc = TipRect();
        EXPECT_EQ(rc.right - rc.left, s_lineWidth + 4);
        EXPECT_EQ(rc.bottom - rc.top, c.height);
    }
}

// Below the notes band, which ends where it ended without them, each line
// left-aligned in its own colour on the tip's.
TEST_F(TipWindowTest, PaintsTheAlmanacLinesUnderTheBand)
{
    s_tip->SetTexts("paint almanac", "l2", "l3", "l4", "复活节 ",
                    {"宜：祭祀 祈福", "忌：诸事不宜", "破日\u3000冲鼠(甲子)煞北"});
    s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([] { return !GetUpdateRect(Tip(), nullptr, FALSE); }));
    const RECT rc = TipRect();
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC hdc = GetDC(Tip());
    ASSERT_NE(hdc, nullptr);
    const int bandBottom = 5 * s_lineHeight + 8 - 1; // its last row
    EXPECT_EQ(GetPixel(hdc, w - 2, bandBottom - 1), RGB(204, 255, 204));
    EXPECT_EQ(GetPixel(hdc, w - 2, bandBottom), RGB(50, 50, 132));
    EXPECT_EQ(GetPixel(hdc, w - 1, h - 1), RGB(50, 50, 132));
    const COLORREF ink = RGB(153, 255, 255);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int top = bandBottom + 1 + 2 + k * s_lineHeight;
        int found = 0, leftmost = w;
        for (int y = top; y < top + s_lineHeight; ++y)
            for (int x = 0; x < w; ++x)
                if (GetPixel(hdc, x, y) == ink) {
                    ++found;
                    leftmost = std::min(leftmost, x);
                }
        EXPECT_GT(found, 0);
        EXPECT_LT(leftmost, 2 + s_lineHeight);
    }
    int above = 0;
    for (int y = 0; y <= bandBottom; ++y)
        for (int x = 0; x < w; ++x)
            above += GetPixel(hdc, x, y) == ink;
    EXPECT_EQ(above, 0);
    ReleaseDC(Tip(), hdc);
}

TEST_F(TipWindowTest, MouseMoveOverTheTipIsPostedToTheOwnerInItsClientPoint)
{
    s_tip->SetTexts("move", "", "", "", "");
    s_tip->ShowAt(Inside().x, Inside().y, SW_SHOWNA);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    PumpPending();
    g_ownerMoves.clear();

    EXPECT_EQ(SendMessageA(Tip(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 7)), 1);
    EXPECT_TRUE(g_ownerMoves.empty()); // posted, not sent
    ASSERT_TRUE(PumpUntil([] { return !g_ownerMoves.empty(); }));

    const RECT tip = TipRect();
    POINT origin = {0, 0};
    ClientToScreen(s_hOwner, &origin);
    EXPECT_EQ(static_cast<short>(LOWORD(g_ownerMoves[0])), tip.left + 5 - origin.x);
    EXPECT_EQ(static_cast<short>(HIWORD(g_ownerMoves[0])), tip.top + 7 - origin.y);
}

// Near the taskbar or a screen edge the tip stays inside the work area of the
// monitor under the cursor; it is shown and placed in one step.
TEST_F(TipWindowTest, StaysInsideTheWorkAreaUnderTheCursor)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(Inside(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    // The owner reaches below the work area, as a window may, so that its
    // rule (the top-right corner inside it) holds there.
    const RECT owner = {work.left + 100, work.bottom - 300, work.left + 780, work.bottom + 100};
    MoveWindow(s_hOwner, owner.left, owner.top, owner.right - owner.left, owner.bottom - owner.top,
               FALSE);
    s_tip->SetTexts("work area", "", "", "", "");
    const int height = 4 * s_lineHeight + 8;
    struct Case {
        const char* name;
        POINT at;
        int top;
    } cases[] = {
        {"cursor at the bottom", {owner.left + 300, work.bottom - 5}, work.bottom - height},
        {"tip would end one pixel below",
         {owner.left + 300, work.bottom - height - 19},
         work.bottom - height},
        {"tip ends on the last row",
         {owner.left + 300, work.bottom - height - 20},
         work.bottom - height},
        {"well above", {owner.left + 300, work.bottom - height - 60}, work.bottom - height - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_tip->ShowAt(c.at.x, c.at.y, SW_SHOWNA);
        ASSERT_TRUE(IsWindowVisible(Tip()));
        const RECT rc = TipRect();
        EXPECT_EQ(rc.top, c.top);
        EXPECT_EQ(rc.bottom - rc.top, height);
        EXPECT_EQ(rc.left, c.at.x - s_lineWidth / 2);
    }
    s_tip->ShowAt(Inside().x, Inside().y, SW_HIDE);
    MoveWindow(s_hOwner, kOwnerRect.left, kOwnerRect.top, kOwnerRect.right - kOwnerRect.left,
               kOwnerRect.bottom - kOwnerRect.top, FALSE);
}
