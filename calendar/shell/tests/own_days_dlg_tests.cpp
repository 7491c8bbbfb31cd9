// The own days' dialog and its form under Wine, driven through their real
// controls: what the form refuses and says, what 确定 writes into
// %APPDATA%\zel\纪念日.txt (and what it keeps of a file there), 取消 and
// Escape writing nothing, a file that cannot be read or written, the keys,
// labels and tab order, and the layout at the dpi.
#include "own_days_dlg.h"

#include "dialog_script.h"
#include "dpi.h"
#include "import_test_support.h"
#include "test_support.h"
#include "text.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The day the tests open the dialog on: the list counts from it.
constexpr DayDate kToday = {2026, 9, 1}; // 农历七月二十

class CTestOwnDaysDlg : public COwnDaysDlg {
public:
    CTestOwnDaysDlg() : COwnDaysDlg(nullptr, kToday) { InitCommonControls(); }
    std::vector<std::wstring> m_faults; // each message the user would have seen
    void ShowSaveFault(const std::wstring& message) override { m_faults.push_back(message); }
};

class CTestFormDlg : public COwnDayFormDlg {
public:
    explicit CTestFormDlg(const OwnDay* day) : COwnDayFormDlg(nullptr, day, kToday)
    {
        InitCommonControls();
    }
};

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

std::wstring Text(HWND hDlg, int id)
{
    return WindowTextOf(GetDlgItem(hDlg, id));
}

bool Enabled(HWND hDlg, int id)
{
    return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE;
}

// A list-view's cell.
std::wstring Cell(HWND hList, int item, int column)
{
    wchar_t text[256] = {};
    LVITEMW lvi = {};
    lvi.iSubItem = column;
    lvi.pszText = text;
    lvi.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(hList, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&lvi));
    return text;
}

// The list's rows, each its cells joined by '|'.
std::vector<std::wstring> Rows(HWND hDlg)
{
    const HWND hList = GetDlgItem(hDlg, IDC_OWN_DAYS_LIST);
    std::vector<std::wstring> rows;
    const auto count = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        std::wstring row;
        for (int column = 0; column < 5; ++column)
            row += (column ? L"|" : L"") + Cell(hList, item, column);
        rows.push_back(row);
    }
    return rows;
}

// Selects the row whose name is name, as a click on it would; false when none.
bool SelectRow(HWND hDlg, const std::wstring& name)
{
    const HWND hList = GetDlgItem(hDlg, IDC_OWN_DAYS_LIST);
    const auto count = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        if (Cell(hList, item, 0) == name) {
            LVITEMW lvi = {};
            lvi.stateMask = lvi.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(hList, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&lvi));
            return true;
        }
    }
    return false;
}

// The form filled as a user fills it, field by field.
struct FormInput {
    int calendar = IDC_OWN_DAY_LUNAR;
    const wchar_t* month = L"";
    bool leap = false;
    const wchar_t* day = L"";
    const wchar_t* name = L"";
    const wchar_t* startYear = L"";
};

void Fill(HWND hForm, const FormInput& input)
{
    ClickButton(hForm, input.calendar);
    EXPECT_TRUE(PickItem(hForm, IDC_OWN_DAY_MONTH, input.month)) << win32::NarrowUtf8(input.month);
    if ((IsDlgButtonChecked(hForm, IDC_OWN_DAY_LEAP) == BST_CHECKED) != input.leap)
        ClickButton(hForm, IDC_OWN_DAY_LEAP);
    EXPECT_TRUE(PickItem(hForm, IDC_OWN_DAY_DAY, input.day)) << win32::NarrowUtf8(input.day);
    PasteInto(GetDlgItem(hForm, IDC_OWN_DAY_NAME), input.name);
    TypeInto(GetDlgItem(hForm, IDC_OWN_DAY_YEAR), input.startYear);
}

const FormInput kMothersBirthday = {IDC_OWN_DAY_LUNAR, L"八月",       false,
                                    L"初三",           L"妈妈的生日", L"1956"};

// 添加 through the real form: fills it and clicks its 确定.
void AddThroughForm(HWND hDlg, const FormInput& input, bool& added)
{
    CDialogScript form(L"添加纪念日", [&](HWND hForm) {
        Fill(hForm, input);
        EXPECT_EQ(Text(hForm, IDC_OWN_DAY_FAULT), L"");
        ClickButton(hForm, IDOK);
    });
    ClickButton(hDlg, IDC_OWN_DAYS_ADD);
    added = form.Ran() && form.ClosedByAction();
}

class OwnDaysDlgTest : public ::testing::Test {
protected:
    // The dialog opened on what the zel folder holds now.
    void Open()
    {
        ASSERT_TRUE(m_dlg.Create(COwnDaysDlg::IDD));
        PumpPending();
    }
    HWND Dlg() const { return m_dlg.m_hWnd; }
    std::string FileBytes() const
    {
        std::string bytes;
        EXPECT_TRUE(m_appData.Read(m_appData.OwnDaysFile(), bytes));
        return bytes;
    }
    bool FileExists() const
    {
        return GetFileAttributesW(m_appData.OwnDaysFile().c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    CTestAppData m_appData; // before the dialog, which names the file
    CTestOwnDaysDlg m_dlg;
};

} // namespace

// A lunar birthday added through the form shows in the list by its next
// date; 确定 makes the folder and writes it as the file's line, in a new
// file of UTF-8 with its mark and CRLF.
TEST_F(OwnDaysDlgTest, ALunarBirthdayAddedIsWrittenOnOk)
{
    Open();
    EXPECT_TRUE(Rows(Dlg()).empty());
    EXPECT_TRUE(Contains(Text(Dlg(), IDC_OWN_DAYS_FILE), L"保存到：" + m_appData.OwnDaysFile()));
    bool added = false;
    AddThroughForm(Dlg(), kMothersBirthday, added);
    ASSERT_TRUE(added);
    EXPECT_EQ(Rows(Dlg()), std::vector<std::wstring>{
                               L"妈妈的生日|农历八月初三|1956|2026年9月13日 星期日|12 天"});
    // Nothing is written before 确定.
    EXPECT_EQ(GetFileAttributesW(m_appData.ZelFolder().c_str()), INVALID_FILE_ATTRIBUTES);

    ClickButton(Dlg(), IDOK);
    PumpPending();
    EXPECT_TRUE(m_dlg.m_faults.empty());
    EXPECT_EQ(FileBytes(), "\xEF\xBB\xBF" + win32::NarrowUtf8(L"农历 8-3 妈妈的生日 1956\r\n"));
    EXPECT_EQ(m_appData.ZelFolderNames(), std::vector<std::wstring>{L"纪念日.txt"});
}

// 修改 and 删除 on a file of the user's: the changed day's line is rewritten
// in its place, the deleted one's goes, the comment, the faulty line and the
// other day keep their bytes, all in the file's own encoding and line ends.
TEST_F(OwnDaysDlgTest, ChangesKeepTheFilesOtherLinesAndEncoding)
{
    const std::wstring before = L"# 我们家的日子\r\n"
                                L"农历 8-3 妈妈的生日 1956\r\n"
                                L"公历 5-4 结婚纪念日 1998\r\n"
                                L"公历 13-1 写错的\r\n"
                                L"农历 闰4-30 爷爷忌日\r\n";
    const std::wstring after = L"# 我们家的日子\r\n"
                               L"公历 5-5 结婚纪念日 1998\r\n"
                               L"公历 13-1 写错的\r\n"
                               L"农历 闰4-30 爷爷忌日\r\n";
    auto utf16 = [](const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    };
    auto gbkLf = [](const std::wstring& text) {
        std::wstring lf;
        for (wchar_t c : text)
            if (c != L'\r')
                lf += c;
        return win32::Narrow(lf);
    };
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    } const cases[] = {
        {"UTF-8 with its mark, CRLF", "\xEF\xBB\xBF" + win32::NarrowUtf8(before),
         "\xEF\xBB\xBF" + win32::NarrowUtf8(after)},
        {"UTF-8, CRLF", win32::NarrowUtf8(before), win32::NarrowUtf8(after)},
        {"GBK, LF", gbkLf(before), gbkLf(after)},
        {"UTF-16LE, CRLF", utf16(before), utf16(after)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestAppData appData;
        appData.Write(appData.OwnDaysFile(), c.before);
        CTestOwnDaysDlg dlg;
        ASSERT_TRUE(dlg.Create(COwnDaysDlg::IDD));
        const HWND hDlg = dlg.m_hWnd;
        EXPECT_EQ(Rows(hDlg).size(), 3u);

        ASSERT_TRUE(SelectRow(hDlg, L"结婚纪念日"));
        CDialogScript form(L"修改纪念日", [&](HWND hForm) {
            EXPECT_EQ(IsDlgButtonChecked(hForm, IDC_OWN_DAY_SOLAR), BST_CHECKED);
            EXPECT_EQ(Text(hForm, IDC_OWN_DAY_MONTH), L"5月");
            EXPECT_EQ(Text(hForm, IDC_OWN_DAY_DAY), L"4日");
            EXPECT_EQ(Text(hForm, IDC_OWN_DAY_NAME), L"结婚纪念日");
            EXPECT_EQ(Text(hForm, IDC_OWN_DAY_YEAR), L"1998");
            EXPECT_TRUE(PickItem(hForm, IDC_OWN_DAY_DAY, L"5日"));
            ClickButton(hForm, IDOK);
        });
        ClickButton(hDlg, IDC_OWN_DAYS_EDIT);
        EXPECT_TRUE(form.ClosedByAction());
        ASSERT_TRUE(SelectRow(hDlg, L"妈妈的生日"));
        ClickButton(hDlg, IDC_OWN_DAYS_DELETE);
        const std::vector<std::wstring> rows = Rows(hDlg);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(Contains(rows[0], L"结婚纪念日|公历5月5日|1998|2027年5月5日"))
            << rows[0].size();
        EXPECT_TRUE(Contains(rows[1], L"爷爷忌日|农历闰四月三十||"));

        ClickButton(hDlg, IDOK);
        PumpPending();
        EXPECT_TRUE(dlg.m_faults.empty());
        std::string bytes;
        ASSERT_TRUE(appData.Read(appData.OwnDaysFile(), bytes));
        EXPECT_EQ(bytes, c.after);
        ::DestroyWindow(hDlg);
    }
}

// The keys of the list: Delete drops the selected day, Insert opens the
// form to add one and F2 the form to change it; a double click changes too.
TEST_F(OwnDaysDlgTest, TheListsKeys)
{
    m_appData.Write(m_appData.OwnDaysFile(), win32::NarrowUtf8(L"公历 5-4 结婚纪念日 1998\n"
                                                               L"公历 2-29 小林生日 2004\n"));
    Open();
    const HWND hList = GetDlgItem(Dlg(), IDC_OWN_DAYS_LIST);
    auto key = [&](WPARAM vk) { SendMessageW(hList, WM_KEYDOWN, vk, 1); };
    // Each form is closed with 取消: nothing changes.
    struct Case {
        const char* what;
        std::function<void()> act;
        const wchar_t* caption;
    } const cases[] = {
        {"Insert", [&] { key(VK_INSERT); }, L"添加纪念日"},
        {"F2", [&] { key(VK_F2); }, L"修改纪念日"},
        {"a double click",
         [&] {
             RECT rc = {};
             rc.left = LVIR_BOUNDS;
             SendMessageW(hList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
             const LPARAM at = MAKELPARAM(rc.left + 5, (rc.top + rc.bottom) / 2);
             // Each release queued first: a press makes the list wait for it.
             PostMessageW(hList, WM_LBUTTONUP, 0, at);
             SendMessageW(hList, WM_LBUTTONDOWN, MK_LBUTTON, at);
             PumpPending();
             PostMessageW(hList, WM_LBUTTONUP, 0, at);
             SendMessageW(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
         },
         L"修改纪念日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDialogScript form(c.caption, [](HWND hForm) { ClickButton(hForm, IDCANCEL); });
        c.act();
        EXPECT_TRUE(form.Ran());
        EXPECT_TRUE(form.ClosedByAction());
        EXPECT_EQ(Rows(Dlg()).size(), 2u);
    }
    // The first row is selected at the start: the nearer date, 小林生日 on 2-28.
    EXPECT_TRUE(Contains(Rows(Dlg())[0], L"小林生日|公历2月29日|2004|2027年2月28日"));
    key(VK_DELETE);
    const std::vector<std::wstring> rows = Rows(Dlg());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(Contains(rows[0], L"结婚纪念日"));
    // The remaining row takes the selection, so Delete goes on.
    EXPECT_TRUE(Enabled(Dlg(), IDC_OWN_DAYS_DELETE));
    key(VK_DELETE);
    EXPECT_TRUE(Rows(Dlg()).empty());
    EXPECT_FALSE(Enabled(Dlg(), IDC_OWN_DAYS_EDIT));
    EXPECT_FALSE(Enabled(Dlg(), IDC_OWN_DAYS_DELETE));
    // Still nothing written.
    EXPECT_EQ(FileBytes(),
              win32::NarrowUtf8(L"公历 5-4 结婚纪念日 1998\n公历 2-29 小林生日 2004\n"));
}

// A file that cannot be written is said, with the system's reason, and the
// dialog stays as it was for another try; a file that changed since the
// dialog read it is not written over; one that cannot be read is never
// written, and the dialog says so.
TEST_F(OwnDaysDlgTest, FilesThatCannotBeWrittenOrReadAreSaid)
{
    struct Case {
        const char* what;
        std::function<void(const CTestAppData&)> before; // the zel folder before the dialog
        std::function<void(const CTestAppData&)> meanwhile;
        const wchar_t* reason; // part of the message; nullptr: any, in the system's words
    } const cases[] = {
        {"a file where the zel folder should be",
         [](const CTestAppData& appData) {
             HANDLE h = CreateFileW(appData.ZelFolder().c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
             EXPECT_NE(h, INVALID_HANDLE_VALUE);
             CloseHandle(h);
         },
         [](const CTestAppData&) {}, nullptr},
        {"a file changed since the dialog read it",
         [](const CTestAppData& appData) { appData.Write(appData.OwnDaysFile(), "# a\r\n"); },
         [](const CTestAppData& appData) { appData.Write(appData.OwnDaysFile(), "# b\r\n"); },
         L"被改动过"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestAppData appData;
        c.before(appData);
        CTestOwnDaysDlg dlg;
        ASSERT_TRUE(dlg.Create(COwnDaysDlg::IDD));
        bool added = false;
        AddThroughForm(dlg.m_hWnd, kMothersBirthday, added);
        ASSERT_TRUE(added);
        c.meanwhile(appData);
        std::string kept;
        appData.Read(appData.OwnDaysFile(), kept);
        ClickButton(dlg.m_hWnd, IDOK);
        PumpPending();

        ASSERT_EQ(dlg.m_faults.size(), 1u);
        const std::wstring& message = dlg.m_faults[0];
        EXPECT_TRUE(Contains(message, L"纪念日未能保存到 " + appData.OwnDaysFile() + L"："))
            << win32::NarrowUtf8(message);
        EXPECT_GT(message.size(), message.find(L"：\n") + 2);
        if (c.reason) {
            EXPECT_TRUE(Contains(message, c.reason)) << win32::NarrowUtf8(message);
        }
        EXPECT_TRUE(IsWindow(dlg.m_hWnd));
        EXPECT_EQ(Rows(dlg.m_hWnd).size(), 1u);
        EXPECT_TRUE(Enabled(dlg.m_hWnd, IDOK));
        std::string bytes;
        appData.Read(appData.OwnDaysFile(), bytes);
        EXPECT_EQ(bytes, kept);
        ::DestroyWindow(dlg.m_hWnd);
    }

    // A folder where the file should be: it cannot be read, so nothing is added or written.
    ASSERT_TRUE(CreateDirectoryW(m_appData.ZelFolder().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(m_appData.OwnDaysFile().c_str(), nullptr));
    Open();
    EXPECT_TRUE(Contains(Text(Dlg(), IDC_OWN_DAYS_FILE), L"未能读取 " + m_appData.OwnDaysFile()))
        << win32::NarrowUtf8(Text(Dlg(), IDC_OWN_DAYS_FILE));
    EXPECT_FALSE(Enabled(Dlg(), IDC_OWN_DAYS_ADD));
    EXPECT_FALSE(Enabled(Dlg(), IDOK));
    EXPECT_TRUE(Enabled(Dlg(), IDCANCEL));
    EXPECT_TRUE(GetFileAttributesW(m_appData.OwnDaysFile().c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

// The form refuses what no year has, an empty name and a name that would
// not read back, and says why; 确定 is disabled and Enter does not close it.
// Put right, the reason goes and 确定 is enabled.
TEST(OwnDayForm, RefusesWhatNoYearHasAndSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        const wchar_t* reason;
    } const cases[] = {
        {"a 13th month typed", [](HWND h) { TypeInto(GetDlgItem(h, IDC_OWN_DAY_MONTH), L"13"); },
         L"农历没有13月"},
        {"lunar day 31 typed", [](HWND h) { TypeInto(GetDlgItem(h, IDC_OWN_DAY_DAY), L"31"); },
         L"农历没有31日"},
        {"no name", [](HWND h) { PasteInto(GetDlgItem(h, IDC_OWN_DAY_NAME), L""); }, L"缺少名称"},
        {"2-30",
         [](HWND h) {
             ClickButton(h, IDC_OWN_DAY_SOLAR);
             PickItem(h, IDC_OWN_DAY_MONTH, L"2月");
             PickItem(h, IDC_OWN_DAY_DAY, L"30日");
         },
         L"公历2月没有30日"},
        {"a month that is no month",
         [](HWND h) { TypeInto(GetDlgItem(h, IDC_OWN_DAY_MONTH), L"秋"); }, L"请选择或填写月份"},
        {"a name that would read as a start year",
         [](HWND h) { PasteInto(GetDlgItem(h, IDC_OWN_DAY_NAME), L"生日 10"); },
         L"名称不能以空格和数字结尾"},
        {"a name GBK cannot hold",
         [](HWND h) { PasteInto(GetDlgItem(h, IDC_OWN_DAY_NAME), L"生日\U0001F382"); },
         L"名称含有 GBK 无法表示的字符"},
        {"a start year 0", [](HWND h) { TypeInto(GetDlgItem(h, IDC_OWN_DAY_YEAR), L"0"); },
         L"起始年份应在 1 到 9999 之间"},
    };
    OwnDay birthday;
    birthday.nMonth = 8;
    birthday.nDay = 3;
    birthday.name = "妈妈的生日";
    birthday.nStartYear = 1956;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestFormDlg form(&birthday);
        ASSERT_TRUE(form.Create(COwnDayFormDlg::IDD));
        const HWND h = form.m_hWnd;
        EXPECT_EQ(Text(h, IDC_OWN_DAY_FAULT), L"");
        EXPECT_TRUE(Enabled(h, IDOK));
        c.act(h);
        EXPECT_EQ(Text(h, IDC_OWN_DAY_FAULT), c.reason);
        EXPECT_FALSE(Enabled(h, IDOK));
        SendMessageW(h, WM_COMMAND, IDOK, 0); // Enter
        PumpPending();
        EXPECT_EQ(form.Day(), birthday); // not taken
        ::DestroyWindow(h);
    }

    // Put right: the form gives the day.
    CTestFormDlg form(&birthday);
    ASSERT_TRUE(form.Create(COwnDayFormDlg::IDD));
    const HWND h = form.m_hWnd;
    TypeInto(GetDlgItem(h, IDC_OWN_DAY_MONTH), L"13");
    ASSERT_FALSE(Enabled(h, IDOK));
    TypeInto(GetDlgItem(h, IDC_OWN_DAY_MONTH), L"9");
    EXPECT_EQ(Text(h, IDC_OWN_DAY_FAULT), L"");
    EXPECT_TRUE(Enabled(h, IDOK));
    ClickButton(h, IDOK);
    PumpPending();
    OwnDay expected = birthday;
    expected.nMonth = 9;
    EXPECT_EQ(form.Day(), expected);
}

// A new day starts on today's lunar date; the lists hold the calendar's
// month and day names; a switch of calendar keeps month and day, and the
// leap month is the lunar calendar's only.
TEST(OwnDayForm, CalendarsListsAndLeapMonth)
{
    CTestFormDlg form(nullptr);
    ASSERT_TRUE(form.Create(COwnDayFormDlg::IDD));
    const HWND h = form.m_hWnd;
    EXPECT_EQ(WindowTextOf(h), L"添加纪念日");
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_OWN_DAY_LUNAR), BST_CHECKED);
    EXPECT_EQ(Text(h, IDC_OWN_DAY_MONTH), L"七月");
    EXPECT_EQ(Text(h, IDC_OWN_DAY_DAY), L"二十");
    EXPECT_EQ(Text(h, IDC_OWN_DAY_FAULT), L"缺少名称");
    EXPECT_FALSE(Enabled(h, IDOK));

    auto items = [&](int id) {
        const HWND hCombo = GetDlgItem(h, id);
        std::vector<std::wstring> texts;
        const auto count = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            wchar_t text[32] = {};
            SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    };
    struct Lists {
        size_t months;
        std::wstring firstMonth, lastMonth;
        size_t days;
        std::wstring firstDay, day21, lastDay;
    };
    auto lists = [&] {
        const auto months = items(IDC_OWN_DAY_MONTH);
        const auto days = items(IDC_OWN_DAY_DAY);
        return Lists{months.size(), months.front(), months.back(), days.size(),
                     days.front(),  days.at(20),    days.back()};
    };
    const Lists lunar = lists();
    EXPECT_EQ(lunar.months, 12u);
    EXPECT_EQ(lunar.firstMonth, L"正月");
    EXPECT_EQ(lunar.lastMonth, L"十二月");
    EXPECT_EQ(lunar.days, 30u);
    EXPECT_EQ(lunar.firstDay, L"初一");
    EXPECT_EQ(lunar.day21, L"廿一");
    EXPECT_EQ(lunar.lastDay, L"三十");

    ClickButton(h, IDC_OWN_DAY_LEAP);
    ClickButton(h, IDC_OWN_DAY_SOLAR);
    const Lists gregorian = lists();
    EXPECT_EQ(gregorian.months, 12u);
    EXPECT_EQ(gregorian.firstMonth, L"1月");
    EXPECT_EQ(gregorian.days, 31u);
    EXPECT_EQ(gregorian.lastDay, L"31日");
    EXPECT_EQ(Text(h, IDC_OWN_DAY_MONTH), L"7月");
    EXPECT_EQ(Text(h, IDC_OWN_DAY_DAY), L"20日");
    EXPECT_FALSE(Enabled(h, IDC_OWN_DAY_LEAP));
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_OWN_DAY_LEAP), BST_UNCHECKED);

    PasteInto(GetDlgItem(h, IDC_OWN_DAY_NAME), L"开学");
    ClickButton(h, IDC_OWN_DAY_LUNAR);
    EXPECT_EQ(Text(h, IDC_OWN_DAY_MONTH), L"七月");
    EXPECT_EQ(Text(h, IDC_OWN_DAY_DAY), L"二十");
    EXPECT_TRUE(Enabled(h, IDC_OWN_DAY_LEAP));
    ClickButton(h, IDC_OWN_DAY_LEAP);
    ClickButton(h, IDOK);
    PumpPending();
    OwnDay expected;
    expected.nMonth = 7;
    expected.nDay = 20;
    expected.bLeap = true;
    expected.name = "开学";
    EXPECT_EQ(form.Day(), expected);
}

// Tab goes through the fields in the order they read, then to the buttons;
// a screen reader names each field by the label before it, whose mnemonic
// reaches it.
TEST(OwnDaysKeyboard, TabOrderAndLabels)
{
    CTestAppData appData;
    appData.Write(appData.OwnDaysFile(), win32::NarrowUtf8(L"公历 5-4 结婚纪念日 1998\n"));
    struct Dialog {
        const char* what;
        std::function<bool(CDialog&)> create;
        std::vector<int> order; // the tab stops, from the first
        std::vector<std::pair<int, const wchar_t*>> labels;
    } const dialogs[] = {
        {"the list",
         [](CDialog& dlg) { return dlg.Create(COwnDaysDlg::IDD); },
         {IDC_OWN_DAYS_LIST, IDC_OWN_DAYS_ADD, IDC_OWN_DAYS_EDIT, IDC_OWN_DAYS_DELETE, IDOK,
          IDCANCEL},
         {{IDC_OWN_DAYS_LIST, L"纪念日(&L)："}}},
        {"the form",
         [](CDialog& dlg) { return dlg.Create(COwnDayFormDlg::IDD); },
         {IDC_OWN_DAY_LUNAR, IDC_OWN_DAY_MONTH, IDC_OWN_DAY_LEAP, IDC_OWN_DAY_DAY, IDC_OWN_DAY_NAME,
          IDC_OWN_DAY_YEAR, IDCANCEL},
         {{IDC_OWN_DAY_MONTH, L"月份(&M)："},
          {IDC_OWN_DAY_DAY, L"日期(&D)："},
          {IDC_OWN_DAY_NAME, L"名称(&T)："},
          {IDC_OWN_DAY_YEAR, L"起始年(&Y)："}}},
    };
    CTestOwnDaysDlg list;
    CTestFormDlg form(nullptr); // no name yet: 确定 is disabled and no tab stop
    CDialog* objects[] = {&list, &form};
    for (size_t d = 0; d < std::size(dialogs); ++d) {
        const Dialog& dialog = dialogs[d];
        SCOPED_TRACE(dialog.what);
        ASSERT_TRUE(dialog.create(*objects[d]));
        const HWND hDlg = objects[d]->m_hWnd;
        EXPECT_EQ(GetNextDlgTabItem(hDlg, nullptr, FALSE), GetDlgItem(hDlg, dialog.order.front()));
        for (size_t i = 0; i < dialog.order.size(); ++i) {
            SCOPED_TRACE(i);
            const HWND hNext = GetDlgItem(hDlg, dialog.order[(i + 1) % dialog.order.size()]);
            EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, dialog.order[i]), FALSE), hNext);
        }
        for (const auto& [id, label] : dialog.labels) {
            SCOPED_TRACE(win32::NarrowUtf8(label));
            const HWND hLabel = GetWindow(GetDlgItem(hDlg, id), GW_HWNDPREV);
            wchar_t cls[16] = {};
            GetClassNameW(hLabel, cls, 16);
            EXPECT_EQ(std::wstring(cls), L"Static");
            EXPECT_EQ(WindowTextOf(hLabel), label);
        }
    }
    // The list's columns name what each cell holds.
    const HWND hList = GetDlgItem(list.m_hWnd, IDC_OWN_DAYS_LIST);
    const wchar_t* const headings[] = {L"名称", L"日期", L"起始年", L"下一次", L"还有"};
    for (int i = 0; i < 5; ++i) {
        wchar_t text[32] = {};
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = 32;
        ASSERT_TRUE(SendMessageW(hList, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(std::wstring(text), headings[i]);
    }
    EXPECT_TRUE(GetWindowLongW(hList, GWL_STYLE) & LVS_REPORT);
    // The radio buttons and the check box are named by their own texts.
    EXPECT_EQ(Text(form.m_hWnd, IDC_OWN_DAY_LUNAR), L"农历(&N)");
    EXPECT_EQ(Text(form.m_hWnd, IDC_OWN_DAY_SOLAR), L"公历(&G)");
    EXPECT_EQ(Text(form.m_hWnd, IDC_OWN_DAY_LEAP), L"闰月(&R)");
}

// The layout in pixels of the templates at 7/4 pixels a unit, times the
// dpi, also after a move to a monitor of twice the scale; the list's
// columns grow with it.
TEST(OwnDaysLayout, FollowsTheDpi)
{
    CTestAppData appData;
    CTestOwnDaysDlg list;
    ASSERT_TRUE(list.Create(COwnDaysDlg::IDD));
    CTestFormDlg form(nullptr);
    ASSERT_TRUE(form.Create(COwnDayFormDlg::IDD));
    struct Dialog {
        const char* what;
        HWND hDlg;
        SIZE client;
        int control;
        RECT units; // the control's template rectangle: left, top, width, height
    } const dialogs[] = {
        {"the list",
         list.m_hWnd,
         {COwnDaysDlg::kClientWidth, COwnDaysDlg::kClientHeight},
         IDC_OWN_DAYS_LIST,
         {7, 19, 270, 150}},
        {"the form",
         form.m_hWnd,
         {COwnDayFormDlg::kClientWidth, COwnDayFormDlg::kClientHeight},
         IDC_OWN_DAY_NAME,
         {60, 61, 153, 12}},
    };
    const UINT displayDpi = win32::GetWindowDpi(list.m_hWnd);
    for (const Dialog& d : dialogs) {
        for (UINT dpi : {displayDpi, 192u}) {
            SCOPED_TRACE(std::string(d.what) + " at " + std::to_string(dpi));
            if (dpi != displayDpi) {
                RECT rc = {};
                GetWindowRect(d.hDlg, &rc);
                SendMessageW(d.hDlg, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                             reinterpret_cast<LPARAM>(&rc));
            }
            RECT client = {};
            GetClientRect(d.hDlg, &client);
            EXPECT_EQ(client.right, win32::Scale(d.client.cx, dpi));
            EXPECT_EQ(client.bottom, win32::Scale(d.client.cy, dpi));
            RECT rc = {};
            GetWindowRect(GetDlgItem(d.hDlg, d.control), &rc);
            MapWindowPoints(nullptr, d.hDlg, reinterpret_cast<POINT*>(&rc), 2);
            EXPECT_EQ(rc.left, win32::Scale(MulDiv(d.units.left, 7, 4), dpi));
            EXPECT_EQ(rc.top, win32::Scale(MulDiv(d.units.top, 7, 4), dpi));
            EXPECT_EQ(rc.right - rc.left, win32::Scale(MulDiv(d.units.right, 7, 4), dpi));
            LOGFONTW lf = {};
            GetObjectW(reinterpret_cast<HFONT>(
                           SendMessageW(GetDlgItem(d.hDlg, d.control), WM_GETFONT, 0, 0)),
                       sizeof lf, &lf);
            EXPECT_GT(std::abs(lf.lfHeight), win32::Scale(10, dpi));
            EXPECT_LT(std::abs(lf.lfHeight), win32::Scale(14, dpi));
            if (d.hDlg == list.m_hWnd) {
                const HWND hList = GetDlgItem(d.hDlg, IDC_OWN_DAYS_LIST);
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, i, 0),
                              win32::Scale(COwnDaysDlg::kColumnWidths[i], dpi));
            }
        }
    }
}

// Run modally, as the main window runs it: 确定 ends it with IDOK once the
// file is written; 取消 and Escape end it with IDCANCEL and write nothing,
// whatever was added; Escape in the form closes only the form.
TEST(OwnDaysModal, ClosesByItsButtonsAndEscape)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> close;
        INT_PTR result;
        bool written;
    } const cases[] = {
        {"取消", [](HWND h) { ClickButton(h, IDCANCEL); }, IDCANCEL, false},
        {"Escape in the list", [](HWND h) { PressKey(h, VK_ESCAPE); }, IDCANCEL, false},
        {"Enter in the list", [](HWND h) { PressKey(h, VK_RETURN); }, IDOK, true},
        {"确定", [](HWND h) { ClickButton(h, IDOK); }, IDOK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestAppData appData;
        bool formStayedOnEnter = false, listStayedOnFormEscape = false;
        CDialogScript script(L"我的纪念日", [&](HWND hDlg) {
            // Escape in a form closes the form alone.
            CDialogScript escaped(L"添加纪念日", [&](HWND hForm) {
                PasteInto(GetDlgItem(hForm, IDC_OWN_DAY_NAME), L"x 1");
                PressKey(hForm, VK_RETURN); // refused: the form stays
                PumpUntil([] { return true; }, 0, hForm);
                formStayedOnEnter = IsWindowVisible(hForm) != FALSE;
                PressKey(hForm, VK_ESCAPE);
            });
            ClickButton(hDlg, IDC_OWN_DAYS_ADD);
            listStayedOnFormEscape =
                escaped.ClosedByAction() && IsWindowVisible(hDlg) && Rows(hDlg).empty();
            bool added = false;
            AddThroughForm(hDlg, kMothersBirthday, added);
            EXPECT_TRUE(added);
            SetFocus(GetDlgItem(hDlg, IDC_OWN_DAYS_LIST));
            c.close(hDlg);
        });
        CTestOwnDaysDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_TRUE(script.ClosedByAction());
        EXPECT_TRUE(formStayedOnEnter);
        EXPECT_TRUE(listStayedOnFormEscape);
        std::string bytes;
        EXPECT_EQ(appData.Read(appData.OwnDaysFile(), bytes), c.written);
        EXPECT_TRUE(dlg.m_faults.empty());
    }
}
