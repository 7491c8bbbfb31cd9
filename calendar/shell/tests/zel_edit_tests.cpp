// The date-entry edit in the main window's template, driven by WM_CHAR,
// mouse messages, focus changes and the Tab key.
#include "shell_test_dlg.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TextOf(HWND hWnd)
{
    return win32::GetText(hWnd);
}

struct Date {
    int year, month, day;
    bool operator==(const Date&) const = default;
};

void PrintTo(const Date& d, std::ostream* os)
{
    *os << d.year << "-" << d.month << "-" << d.day;
}

Date DateOf(const CZelEdit& edit)
{
    Date d = {};
    edit.GetDate(d.year, d.month, d.day);
    return d;
}

// The lParam of 1 is a repeat count of one keystroke, and taking the character as unsigned char
// keeps bytes above 0x7F positive in the WPARAM instead of sign-extending them.
void TypeChar(HWND hWnd, unsigned char ch)
{
    SendMessageA(hWnd, WM_CHAR, ch, 1);
}

class ZelEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test works with a dialog
        // that failed to open.
        ASSERT_TRUE(m_dlg.Create(IDD_ZEL_DIALOG));
        m_hEdit = m_dlg.m_editEnd.m_hWnd;
        ASSERT_NE(m_hEdit, nullptr);
    }

    // Takes a date with nothing pending (as after a completed entry), then arms part 1..3.
    void Start(Date d, int part)
    {
        m_dlg.m_editEnd.SelectPart(3);
        TypeChar(m_hEdit, '7'); // completes the day: nothing pending any more
        // SetDate comes after the completed day so that it takes the corrected path, as
        // SetDateCorrectsOnlyWhenNothingIsPending shows.
        m_dlg.m_editEnd.SetDate(d.year, d.month, d.day);
        // Clears the notice that the priming '7' raised, so each case counts only its own notices.
        m_dlg.m_done.clear();
        m_dlg.m_editEnd.SelectPart(part);
    }

    // EM_GETSEL packs the selection start into the low word and the end into the high word, so a
    // selected month reads as MAKELONG(5, 7).
    DWORD Selection() const { return static_cast<DWORD>(SendMessageA(m_hEdit, EM_GETSEL, 0, 0)); }

    CShellTestDlg m_dlg;
    HWND m_hEdit = nullptr;
};

} // namespace

TEST_F(ZelEditTest, TypedDigitsFillTheArmedPartAndMoveOn)
{
    struct Case {
        const char* name;
        Date start;
        int part; // as SelectPart: 1 year, 2 month, 3 day
        const char* keys;
        std::vector<std::string> texts; // after each key
        Date stored;
        int notices;
    };
    // Worked trace of "7599" with the day armed in February 2009: '7' completes day 07; '5' adds
    // up to 12; '9' makes 21; the second '9' gives 30, which is cut to 28. Each key completes the
    // day, so there are 4 notices. Only cases that finish the day expect notices.
    const Case cases[] = {
        {"year fills from the left, then the month",
         {2009, 4, 12},
         1,
         "19845",
         {"1000-04-12", "1900-04-12", "1980-04-12", "1984-04-12", "1984-05-12"},
         {1984, 5, 12},
         0},
        {"year 0000 becomes 0001 with the fourth digit",
         {2009, 4, 12},
         1,
         "0000",
         {"0000-04-12", "0000-04-12", "0000-04-12", "0001-04-12"},
         {1, 4, 12},
         0},
        {"29 February in a common year",
         {2008, 2, 29},
         1,
         "2009",
         {"2000-02-29", "2000-02-29", "2000-02-29", "2009-02-28"},
         {2009, 2, 28},
         0},
        {"month 2..9 at once, then the day",
         {2009, 1, 31},
         2,
         "215",
         {"2009-02-31", "2009-02-10", "2009-02-15"},
         {2009, 2, 15},
         1},
        {"month 1 then 2", {2009, 1, 5}, 2, "12", {"2009-10-05", "2009-12-05"}, {2009, 12, 5}, 0},
        {"month 1 then 7 is limited",
         {2009, 1, 5},
         2,
         "17",
         {"2009-10-05", "2009-12-05"},
         {2009, 12, 5},
         0},
        {"month 0 then 0", {2009, 1, 5}, 2, "00", {"2009-00-05", "2009-01-05"}, {2009, 1, 5}, 0},
        {"month 0 then 8", {2009, 1, 5}, 2, "08", {"2009-00-05", "2009-08-05"}, {2009, 8, 5}, 0},
        {"day 7 completes at once", {2009, 2, 1}, 3, "7", {"2009-02-07"}, {2009, 2, 7}, 1},
        {"day 2 then 8", {2009, 3, 1}, 3, "28", {"2009-03-20", "2009-03-28"}, {2009, 3, 28}, 1},
        {"day 3 then 5 in a month of 30",
         {2009, 4, 1},
         3,
         "35",
         {"2009-04-30", "2009-04-30"},
         {2009, 4, 30},
         1},
        {"day 3 then 9 in February",
         {2009, 2, 1},
         3,
         "39",
         {"2009-02-30", "2009-02-28"},
         {2009, 2, 28},
         1},
        {"day 0 then 0", {2009, 2, 1}, 3, "00", {"2009-02-00", "2009-02-01"}, {2009, 2, 1}, 1},
        {"digits after a completed day add up and complete again",
         {2009, 2, 1},
         3,
         "7599",
         {"2009-02-07", "2009-02-12", "2009-02-21", "2009-02-28"},
         {2009, 2, 28},
         4},
        {"whole date from the year",
         {2009, 4, 12},
         1,
         "20080229",
         {"2000-04-12", "2000-04-12", "2000-04-12", "2008-04-12", "2008-00-12", "2008-02-12",
          "2008-02-20", "2008-02-29"},
         {2008, 2, 29},
         1},
        // Letters, punctuation, Backspace, Ctrl+C/V/X/Z and both bytes of a
        // full-width digit change nothing; the armed part still waits.
        {"non-digits are ignored",
         {2009, 4, 12},
         2,
         "a-\b \x03\x16\x18\x1a\xa3\xb1"
         "5",
         {"2009-04-12", "2009-04-12", "2009-04-12", "2009-04-12", "2009-04-12", "2009-04-12",
          "2009-04-12", "2009-04-12", "2009-04-12", "2009-04-12", "2009-05-12"},
         {2009, 5, 12},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start, c.part);
        const std::string keys = c.keys;
        // The size check is an ASSERT because c.texts[i] is indexed per key, and a short table
        // would read past its end.
        ASSERT_EQ(keys.size(), c.texts.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            // The cast keeps high bytes, such as the two bytes of a full-width character, intact
            // on their way to TypeChar.
            TypeChar(m_hEdit, static_cast<unsigned char>(keys[i]));
            EXPECT_EQ(TextOf(m_hEdit), c.texts[i]) << "after key " << i;
        }
        EXPECT_EQ(DateOf(m_dlg.m_editEnd), c.stored);
        EXPECT_EQ(m_dlg.m_done.size(), static_cast<size_t>(c.notices));
        // Every notice must carry the end edit's control ID, whatever the case.
        for (WPARAM id : m_dlg.m_done)
            EXPECT_EQ(id, static_cast<WPARAM>(IDC_EDIT_END));
    }
}

TEST_F(ZelEditTest, SetDateCorrectsOnlyWhenNothingIsPending)
{
    struct Case {
        Date set;
        bool pending;
        std::string text;
        Date stored;
    } cases[] = {
        {{0, 2, 30}, false, "0001-02-28", {1, 2, 28}},
        {{2009, 2, 0}, false, "2009-02-01", {2009, 2, 1}},
        {{2009, 13, 5}, false, "2009-13-00", {2009, 13, 0}}, // month not corrected: no days
        {{12345, 1, 1}, false, "12345-01-01", {12345, 1, 1}},
        {{0, 2, 30}, true, "0000-02-30", {0, 2, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Part 0 arms nothing and leaves the date settled, while part 1 arms the year, so the
        // following SetDate stores its values unchanged in the pending case.
        Start({2009, 1, 1}, c.pending ? 1 : 0);
        m_dlg.m_editEnd.SetDate(c.set.year, c.set.month, c.set.day);
        EXPECT_EQ(TextOf(m_hEdit), c.text);
        EXPECT_EQ(DateOf(m_dlg.m_editEnd), c.stored);
    }
}

TEST_F(ZelEditTest, ClickArmsThePartUnderItsMeasuredRange)
{
    struct Case {
        const char* name;
        int id;
        int part; // 0 year, 1 month, 2 day, -1 outside every range
    } cases[] = {
        {"year, left-aligned", IDC_EDIT_END, 0},
        {"month, left-aligned", IDC_EDIT_END, 1},
        {"day, left-aligned", IDC_EDIT_END, 2},
        {"between month and day", IDC_EDIT_END, -1},
        {"year, right-aligned", IDC_EDIT_START, 0},
        {"day, right-aligned", IDC_EDIT_START, 2},
        {"left of the year, right-aligned", IDC_EDIT_START, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end edit is the left-aligned control and the start edit the right-aligned one, as
        // the case names say.
        CZelEdit& edit = c.id == IDC_EDIT_END ? m_dlg.m_editEnd : m_dlg.m_editStart;
        HWND hEdit = edit.m_hWnd;
        // This repeats Start's priming here, because Start only works on m_editEnd.
        edit.SelectPart(3);
        TypeChar(hEdit, '7');
        edit.SetDate(2009, 4, 12);
        edit.SelectPart(2); // month armed before the click
        ::SetFocus(m_dlg.GetDlgItem(IDC_CALCULATE));

        // The ranges as the control measures them: the DC's default font.
        HDC hdc = GetDC(hEdit);
        // Blanks four and two characters wide give the widths of the year range and of the month
        // and day ranges, measured in the same DC font the control uses.
        SIZE w4 = {}, w2 = {};
        GetTextExtentPoint32A(hdc, "    ", 4, &w4);
        GetTextExtentPoint32A(hdc, "  ", 2, &w2);
        ReleaseDC(hEdit, hdc);
        // The low word is cast to short because EM_POSFROMCHAR reports signed coordinates.
        auto xOf = [&](int ch) {
            return static_cast<short>(LOWORD(SendMessageA(hEdit, EM_POSFROMCHAR, ch, 0)));
        };
        RECT client = {};
        GetClientRect(hEdit, &client);
        int x = 0;
        switch (c.part) {
        // In "yyyy-mm-dd" the year, month and day start at characters 0, 5 and 8; one pixel to the
        // right lands inside each range.
        case 0: x = xOf(0) + 1; break;
        case 1: x = xOf(5) + 1; break;
        case 2: x = xOf(8) + 1; break;
        default:
            // The day's range reaches past the client area here, so the gap
            // before the day is the place outside every range.
            x = c.id == IDC_EDIT_END ? xOf(5) + w2.cx + 1 : xOf(0) - 2;
            // This proves the chosen point lies outside the year and month ranges and before the
            // day, so a layout without such a gap fails loudly instead of testing the wrong thing.
            ASSERT_TRUE(x >= 0 && (x < xOf(0) || x > xOf(0) + w4.cx) &&
                        (x < xOf(5) || x > xOf(5) + w2.cx) && x < xOf(8))
                << "no room outside the ranges at " << x;
            break;
        }
        const LPARAM where = MAKELPARAM(x, client.bottom / 2);
        // Focus was moved to the Calculate button beforehand, so the focus check below proves that
        // the click itself brought focus back to the edit.
        SendMessageA(hEdit, WM_LBUTTONDOWN, MK_LBUTTON, where);
        EXPECT_EQ(GetFocus(), hEdit);
        EXPECT_EQ(GetCapture(), nullptr); // the standard click never ran

        const unsigned char keys[] = {'4', '6', '5', '5'};
        const char* texts[] = {"4000-04-12", "2009-06-12", "2009-04-05", "2009-05-12"};
        // Keys and texts share an index: year '4' gives 4000, month '6' gives 06, day '5' gives
        // 05, and a click outside the ranges uses index 3, '5' into the still-armed month.
        TypeChar(hEdit, keys[c.part >= 0 ? c.part : 3]);
        // Outside every range the month stays armed: '5' makes May.
        EXPECT_EQ(TextOf(hEdit), texts[c.part >= 0 ? c.part : 3]);
        // Releasing the button keeps any pressed state from reaching the next case.
        SendMessageA(hEdit, WM_LBUTTONUP, 0, where);
    }
}

TEST_F(ZelEditTest, DoubleClicksMovesAndRightPressesChangeNothing)
{
    // Arming the month selects characters 5..7, which the checks below expect to survive every
    // message.
    Start({2009, 4, 12}, 2); // month selected: characters 5..7
    const DWORD selection = Selection();
    RECT client = {};
    GetClientRect(m_hEdit, &client);
    const LPARAM where = MAKELPARAM(2, client.bottom / 2);
    // A double click near the left edge, a drag to the right and a right press would each move the
    // selection in a plain edit.
    SendMessageA(m_hEdit, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    SendMessageA(m_hEdit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right - 1, 2));
    SendMessageA(m_hEdit, WM_RBUTTONDOWN, MK_RBUTTON, where);
    EXPECT_EQ(Selection(), selection);
    EXPECT_EQ(Selection(), static_cast<DWORD>(MAKELONG(5, 7)));
    EXPECT_EQ(GetCapture(), nullptr);
    TypeChar(m_hEdit, '6'); // still the month
    EXPECT_EQ(TextOf(m_hEdit), "2009-06-12");
}

TEST_F(ZelEditTest, LeavingNormalisesAndTabbingBackContinuesThePart)
{
    struct Case {
        const char* name;
        Date start;
        int part;
        const char* keys;
        std::string shown, normalised;
    } cases[] = {
        {"year 0 so far", {2009, 4, 12}, 1, "00", "0000-04-12", "0001-04-12"},
        {"month 0 so far", {2009, 4, 12}, 2, "0", "2009-00-12", "2009-01-12"},
        {"31 February", {2009, 1, 31}, 2, "2", "2009-02-31", "2009-02-28"},
        {"day 30 of February so far", {2009, 2, 1}, 3, "3", "2009-02-30", "2009-02-28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start, c.part);
        for (const char* k = c.keys; *k; ++k)
            TypeChar(m_hEdit, static_cast<unsigned char>(*k));
        EXPECT_EQ(TextOf(m_hEdit), c.shown);
        ::SetFocus(m_dlg.GetDlgItem(IDC_CALCULATE));
        EXPECT_EQ(TextOf(m_hEdit), c.normalised);
        int y = 0, m = 0, d = 0;
        m_dlg.m_editEnd.GetDate(y, m, d);
        // The stored date, printed with the same zero padding, must equal the normalised text, so
        // the value and the display agree.
        EXPECT_EQ(Format("%.4d-%.2d-%.2d", y, m, d), c.normalised);
    }

    // Two year digits, leave, Tab back in: the year goes on where it stopped.
    Start({2009, 4, 12}, 1);
    TypeChar(m_hEdit, '2');
    TypeChar(m_hEdit, '0');
    // After two year digits the focus leaves for the start edit; Tab from there must come back to
    // this edit.
    m_dlg.m_editStart.SetFocus();
    EXPECT_EQ(TextOf(m_hEdit), "2000-04-12");
    m_dlg.PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), m_hEdit);
    TypeChar(m_hEdit, '1');
    TypeChar(m_hEdit, '2');
    // The year digits "2" and "0" earlier, then "1" and "2" now, give 2012, so the entry went on
    // at the third digit instead of starting again.
    EXPECT_EQ(TextOf(m_hEdit), "2012-04-12");
}

TEST(ZelEdit, FreshControlShowsTodayAndTakesAWholeDateAfterTab)
{
    // Reading the clock both before and after creation accepts either day when the test runs
    // across midnight.
    SYSTEMTIME before = {}, after = {};
    GetLocalTime(&before);
    CShellTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
    GetLocalTime(&after);
    for (CZelEdit* edit : {&dlg.m_editStart, &dlg.m_editEnd}) {
        const std::string text = TextOf(edit->m_hWnd);
        EXPECT_TRUE(text == Format("%.4d-%.2d-%.2d", before.wYear, before.wMonth, before.wDay) ||
                    text == Format("%.4d-%.2d-%.2d", after.wYear, after.wMonth, after.wDay))
            << text;
    }

    // Tab from "退出" into the start date, type both dates: the entry flows
    // to the end date and on to "计算", as the main window answers the notices.
    dlg.m_bMoveOn = true;
    ::SetFocus(dlg.GetDlgItem(IDC_EXIT));
    // Tab from the exit button must land in the start date, which the ASSERT checks before any
    // typing.
    dlg.PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), dlg.m_editStart.m_hWnd);
    // Keys go to whichever window has focus, so once the start date is complete the next eight
    // digits reach the end edit only if the focus moved there.
    for (const char* k = "20090315"; *k; ++k)
        SendMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(*k), 1);
    EXPECT_EQ(TextOf(dlg.m_editStart.m_hWnd), "2009-03-15");
    ASSERT_EQ(GetFocus(), dlg.m_editEnd.m_hWnd);
    for (const char* k = "20101231"; *k; ++k)
        SendMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(*k), 1);
    EXPECT_EQ(TextOf(dlg.m_editEnd.m_hWnd), "2010-12-31");
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(IDC_CALCULATE));
    // The notices must arrive in this order, one from each edit and no more.
    EXPECT_EQ(dlg.m_done, (std::vector<WPARAM>{IDC_EDIT_START, IDC_EDIT_END}));

    int y = 0, m = 0, d = 0;
    dlg.m_editStart.GetDate(y, m, d);
    // With %d the fields print unpadded, so this checks the numbers GetDate returns, not the text.
    EXPECT_EQ(Format("%d-%d-%d", y, m, d), "2009-3-15");
    // The class must report its own runtime name and still count as a CEdit.
    EXPECT_STREQ(dlg.m_editStart.GetRuntimeClass()->m_lpszClassName, "CZelEdit");
    EXPECT_TRUE(dlg.m_editStart.IsKindOf(RUNTIME_CLASS(CEdit)));
}
