// The own days' dialog without its windows: the file it writes keeps every
// line it did not change, in the file's own encoding and line ends, and
// reads back as the list; the list's rows and the form's refusals.
#include "own_days_edit.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Edit(std::string_view oldBytes, const std::vector<OwnDay>& edited)
{
    std::string bytes;
    EXPECT_EQ(EditOwnDaysFile(oldBytes, edited, IconvToGbk, ToUtf8, bytes), "");
    return bytes;
}

OwnDay Lunar(int month, int day, const char* name, int startYear = 0, bool leap = false)
{
    OwnDay d;
    d.calendar = OwnCalendar::Lunar;
    d.nMonth = month;
    d.nDay = day;
    d.bLeap = leap;
    d.name = name;
    d.nStartYear = startYear;
    return d;
}

OwnDay Gregorian(int month, int day, const char* name, int startYear = 0)
{
    OwnDay d = Lunar(month, day, name, startYear);
    d.calendar = OwnCalendar::Gregorian;
    return d;
}

OwnDay AtLine(OwnDay day, int line)
{
    day.nLine = line;
    return day;
}

// The days as a list, without the lines they came from.
std::vector<OwnDay> Unnumbered(std::vector<OwnDay> days)
{
    for (OwnDay& day : days)
        day.nLine = 0;
    return days;
}

} // namespace

void PrintTo(const OwnDay& day, std::ostream* os)
{
    *os << "{" << (day.calendar == OwnCalendar::Lunar ? "lunar " : "gregorian ")
        << (day.bLeap ? "leap " : "") << day.nMonth << "-" << day.nDay << " "
        << GbkForTerminal(day.name) << " " << day.nStartYear << " line " << day.nLine << "}";
}

// The same file in each encoding and line end an editor may save: the
// deleted day's line goes, the changed day's line is rewritten in its place
// with its own line end, comments, blank and faulty lines and the unchanged
// day (written in a form of the user's own) keep their bytes, and the new
// day comes last, in the file's encoding and line ends.
TEST(OwnDaysEdit, TheFileKeepsItsEncodingLineEndsAndOtherLines)
{
    // UTF-8 texts with LF; each case turns them into its file's bytes.
    const std::string before = U8(u8"# 我们家的日子\n"
                                  u8"农历 8-3 妈妈的生日 1956\n"
                                  u8"\n"
                                  u8"阴历\t闰4/30  爷爷忌日\n"
                                  u8"公历 13-1 写错的\n"
                                  u8"公历 5-4 结婚纪念日 1998\n"
                                  u8"# 完\n");
    const std::string after = U8(u8"# 我们家的日子\n"
                                 u8"\n"
                                 u8"阴历\t闰4/30  爷爷忌日\n"
                                 u8"公历 13-1 写错的\n"
                                 u8"公历 5-5 结婚纪念日 1999\n"
                                 u8"# 完\n"
                                 u8"公历 2-29 小林生日 2004\n");
    const std::string unterminated = U8(u8"# 我们家的日子\n农历 8-3 妈妈的生日 1956");
    const std::string unterminatedAfter =
        U8(u8"# 我们家的日子\n农历 8-3 妈妈的生日 1957\n公历 2-29 小林生日 2004\n");
    const std::vector<OwnDay> edited = {
        AtLine(Lunar(4, 30, "爷爷忌日", 0, true), 4),
        AtLine(Gregorian(5, 5, "结婚纪念日", 1999), 6),
        Gregorian(2, 29, "小林生日", 2004),
    };
    const std::vector<OwnDay> editedUnterminated = {
        AtLine(Lunar(8, 3, "妈妈的生日", 1957), 2),
        Gregorian(2, 29, "小林生日", 2004),
    };
    struct Case {
        const char* what;
        const char* encoding; // iconv's name
        std::string bom;
        const char* eol;
        const std::string& before;
        const std::vector<OwnDay>& edited;
        const std::string& after;
    } const cases[] = {
        {"UTF-8, LF", "UTF-8", "", "\n", before, edited, after},
        {"UTF-8 with its mark, CRLF", "UTF-8", "\xEF\xBB\xBF", "\r\n", before, edited, after},
        {"GBK, CRLF", "GBK", "", "\r\n", before, edited, after},
        {"GBK, LF, no last line end", "GBK", "", "\n", unterminated, editedUnterminated,
         unterminatedAfter},
        {"UTF-16LE, CRLF", "UTF-16LE", "\xFF\xFE", "\r\n", before, edited, after},
        {"UTF-16BE, LF, no last line end", "UTF-16BE", "\xFE\xFF", "\n", unterminated,
         editedUnterminated, unterminatedAfter},
    };
    auto fileOf = [](const Case& c, const std::string& utf8) {
        std::string text;
        for (char ch : utf8)
            text += ch == '\n' ? std::string(c.eol) : std::string(1, ch);
        return c.bom + Convert(text, "UTF-8", c.encoding);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string oldBytes = fileOf(c, c.before);
        // The list as the dialog gets it: the file's days with their lines.
        const OwnDaysFile old = ReadOwnDaysFile(oldBytes, IconvToGbk);
        ASSERT_FALSE(old.days.empty());
        const std::string bytes = Edit(oldBytes, c.edited);
        EXPECT_EQ(bytes, fileOf(c, c.after));
        // Read back, the file gives the list, and the faulty line is still one.
        const OwnDaysFile read = ReadOwnDaysFile(bytes, IconvToGbk);
        EXPECT_EQ(Unnumbered(read.days), Unnumbered(c.edited));
        EXPECT_EQ(read.faults.size(), old.faults.size());
        // Nothing changed: not a byte.
        EXPECT_EQ(Edit(oldBytes, old.days), oldBytes);
    }
}

// A new file is UTF-8 with its mark and CRLF, which every Notepad reads; a
// file whose days all go keeps its comments; a day whose line is no good
// line of the file, or a second day of the same line, is added.
TEST(OwnDaysEdit, NewFilesEmptiedFilesAndStrayLines)
{
    const std::string file = U8(u8"# 注释\r\n农历 8-3 妈妈的生日 1956\r\n");
    const std::string line1 = U8(u8"公历 5-4 结婚纪念日 1998\r\n");
    const std::string line2 = U8(u8"农历 闰4-30 爷爷忌日\r\n");
    struct Case {
        const char* what;
        std::string before;
        std::vector<OwnDay> edited;
        std::string after;
    } const cases[] = {
        {"a new file",
         "",
         {Gregorian(5, 4, "结婚纪念日", 1998), Lunar(4, 30, "爷爷忌日", 0, true)},
         "\xEF\xBB\xBF" + line1 + line2},
        {"every day deleted", file, {}, U8(u8"# 注释\r\n")},
        {"a day of the comment's line",
         file,
         {AtLine(Gregorian(5, 4, "结婚纪念日", 1998), 1)},
         U8(u8"# 注释\r\n") + line1},
        {"two days of one line",
         file,
         {AtLine(Lunar(8, 3, "妈妈的生日", 1956), 2), AtLine(Lunar(4, 30, "爷爷忌日", 0, true), 2)},
         file + line2},
        {"a line past the file's end",
         file,
         {AtLine(Lunar(8, 3, "妈妈的生日", 1956), 2),
          AtLine(Gregorian(5, 4, "结婚纪念日", 1998), 9)},
         file + line1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Edit(c.before, c.edited), c.after);
    }
}

// The file is written in the encoding the reader read it in, so that a day
// added reads back: GBK lines that each hold a NUL (faults, but votes for
// GBK) stay GBK, and the new day is no fault. UTF-16 of odd length cannot be
// written whole, and is refused with its reason.
TEST(OwnDaysEdit, WrittenInTheEncodingItWasReadIn)
{
    const OwnDay added = Gregorian(5, 4, "结婚纪念日", 1998);
    const std::string nul(1, '\0');
    const std::string nulLines =
        "农历 8-3 妈妈" + nul + "的生日 1956\r\n" + "公历 1-2 某" + nul + "日\r\n";
    ASSERT_EQ(DecodeText(nulLines, IconvToGbk).encoding, FileEncoding::Gbk);
    const std::string bytes = Edit(nulLines, {added});
    EXPECT_EQ(bytes, nulLines + "公历 5-4 结婚纪念日 1998\r\n");
    const OwnDaysFile read = ReadOwnDaysFile(bytes, IconvToGbk);
    EXPECT_EQ(Unnumbered(read.days), (std::vector<OwnDay>{added}));
    EXPECT_EQ(read.faults,
              (std::vector<HolidayFault>{{1, "无法识别的编码"}, {2, "无法识别的编码"}}));

    const std::string odd = Convert(U8(u8"公历 1-2 某日\r\n"), "UTF-8", "UTF-16LE");
    for (const std::string& file : {"\xFF\xFE" + odd + "x", "\xFE\xFF" + odd + "\n"}) {
        std::string untouched = "before";
        EXPECT_EQ(EditOwnDaysFile(file, {added}, IconvToGbk, ToUtf8, untouched),
                  "文件长度不是偶数，不是完整的 UTF-16 文本");
        EXPECT_EQ(untouched, "before");
    }
}

// A lunar day's start year is a lunar year: the form shows the Gregorian
// date it stands for, which for the twelfth month lies in the next year.
TEST(OwnDaysEdit, TheStartYearHint)
{
    struct Case {
        OwnCalendar calendar;
        const char *month, *day, *year;
        const char* hint;
    } const cases[] = {
        {OwnCalendar::Lunar, "八月", "初三", "2026", "即公历2026年9月13日"},
        // 2026's twelfth month has 29 days: day 30 falls on its 29th.
        {OwnCalendar::Lunar, "十二月", "三十", "2026", "即公历2027年2月5日"},
        {OwnCalendar::Lunar, "十二月", "三十", "", "农历年份，可不填"},
        {OwnCalendar::Lunar, "十二月", "三十", "1600", "农历年份，可不填"}, // outside the table
        {OwnCalendar::Lunar, "十三月", "初一", "2026", "农历年份，可不填"},
        {OwnCalendar::Gregorian, "1月", "22日", "1956", "可不填；填了便算岁数或周年"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        OwnDayForm form;
        form.calendar = c.calendar;
        form.month = c.month;
        form.day = c.day;
        form.name = "生日";
        form.startYear = c.year;
        EXPECT_EQ(OwnDayStartYearHint(form), c.hint) << GbkForTerminal(OwnDayStartYearHint(form));
    }
}

// The date as a person says it, for every kind of day.
TEST(OwnDaysEdit, DateNames)
{
    struct Case {
        OwnDay day;
        const char* name;
    } const cases[] = {
        {Lunar(8, 3, "x"), "农历八月初三"},
        {Lunar(4, 30, "x", 0, true), "农历闰四月三十"},
        {Lunar(1, 10, "x"), "农历正月初十"},
        {Lunar(12, 20, "x"), "农历十二月二十"},
        {Lunar(11, 21, "x"), "农历十一月廿一"},
        {Gregorian(5, 4, "x"), "公历5月4日"},
        {Gregorian(12, 31, "x"), "公历12月31日"},
        {Gregorian(13, 1, "x"), ""},
        {Lunar(0, 1, "x"), ""},
        {Gregorian(2, 0, "x"), ""},
        {Gregorian(2, -7, "x"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnDayDateName(c.day), c.name);
    }
}

// The rows by their next date from today, today's first; a day of the same
// date after the one before it in the list; a day that never comes last.
TEST(OwnDaysEdit, RowsByTheirNextDate)
{
    const DayDate today = {2026, 9, 13}; // 农历八月初三
    const std::vector<OwnDay> days = {
        Gregorian(5, 4, "结婚纪念日", 1998),
        Gregorian(9, 14, "甲"),
        Lunar(1, 1, "从未来开始", 2400),
        Gregorian(2, 29, "小林生日", 2004),
        Lunar(12, 30, "除夕团圆"), // 2026's twelfth month has 29 days
        Gregorian(9, 14, "乙"),
        Lunar(8, 3, "妈妈的生日", 1956),
    };
    struct Row {
        std::size_t index;
        const char* date;
        const char* startYear;
        const char* next;
        const char* remaining;
        int daysLeft;
    } const expected[] = {
        {6, "农历八月初三", "1956", "2026年9月13日 星期日", "今天", 0},
        {1, "公历9月14日", "", "2026年9月14日 星期一", "1 天", 1},
        {5, "公历9月14日", "", "2026年9月14日 星期一", "1 天", 1},
        {4, "农历十二月三十", "", "2027年2月5日 星期五", "145 天", 145},
        {3, "公历2月29日", "2004", "2027年2月28日 星期日", "168 天", 168},
        {0, "公历5月4日", "1998", "2027年5月4日 星期二", "233 天", 233},
        {2, "农历正月初一", "2400", "", "", -1},
    };
    const std::vector<OwnDayRow> rows = OwnDayRows(days, today);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const OwnDayRow& row = rows[i];
        const Row& want = expected[i];
        EXPECT_EQ(row.nIndex, want.index);
        EXPECT_EQ(row.name, days[want.index].name);
        EXPECT_EQ(row.date, want.date);
        EXPECT_EQ(row.startYear, want.startYear);
        EXPECT_EQ(row.next, want.next) << GbkForTerminal(row.next);
        EXPECT_EQ(row.remaining, want.remaining);
        EXPECT_EQ(row.nDaysLeft, want.daysLeft);
    }
    EXPECT_TRUE(OwnDayRows({}, today).empty());
}

// The form gives its day, or says why it gives none.
TEST(OwnDaysEdit, TheFormReadsOrRefuses)
{
    auto form = [](OwnCalendar calendar, const char* month, const char* day, const char* name,
                   const char* startYear = "", bool leap = false) {
        OwnDayForm f;
        f.calendar = calendar;
        f.month = month;
        f.day = day;
        f.name = name;
        f.startYear = startYear;
        f.bLeap = leap;
        return f;
    };
    constexpr auto L = OwnCalendar::Lunar;
    constexpr auto G = OwnCalendar::Gregorian;
    OwnDayForm notGbk = form(G, "5月", "4日", "?");
    notGbk.bNameFitsGbk = false;
    struct Case {
        const char* what;
        OwnDayForm form;
        const char* fault; // empty: the form gives day
        OwnDay day;
    } const cases[] = {
        {"the lists' items", form(L, "八月", "初三", "妈妈的生日", "1956"), "",
         Lunar(8, 3, "妈妈的生日", 1956)},
        {"a leap month", form(L, "四月", "三十", "爷爷忌日", "", true), "",
         Lunar(4, 30, "爷爷忌日", 0, true)},
        {"numbers typed, blanks around", form(G, " 5 ", "4日", "  结婚纪念日 ", " 1998 "), "",
         Gregorian(5, 4, "结婚纪念日", 1998)},
        {"no leap month in the Gregorian calendar", form(G, "2月", "29", "小林生日", "", true), "",
         Gregorian(2, 29, "小林生日")},
        {"a 13th month", form(L, "13", "初一", "x"), "农历没有13月", {}},
        {"lunar day 31", form(L, "八月", "31", "x"), "农历没有31日", {}},
        {"2-30", form(G, "2月", "30日", "x"), "公历2月没有30日", {}},
        {"no name", form(L, "八月", "初三", "  "), "缺少名称", {}},
        {"a name that would read as a year",
         form(L, "八月", "初三", "生日 10"),
         "名称不能以空格和数字结尾",
         {}},
        {"a name GBK cannot hold", notGbk, "名称含有 GBK 无法表示的字符", {}},
        {"a month without its unit", form(L, "八", "初三", "x"), "", Lunar(8, 3, "x")},
        {"a month that is no month", form(L, "秋", "初三", "x"), "请选择或填写月份", {}},
        {"an empty month", form(G, "", "3日", "x"), "请选择或填写月份", {}},
        {"a day that is no day", form(L, "八月", "初三十", "x"), "请选择或填写日期", {}},
        {"a lunar day name in the Gregorian calendar",
         form(G, "8月", "初三", "x"),
         "请选择或填写日期",
         {}},
        {"a start year 0", form(L, "八月", "初三", "x", "0"), "起始年份应在 1 到 9999 之间", {}},
        {"a start year of five digits",
         form(L, "八月", "初三", "x", "19561"),
         "起始年份应在 1 到 9999 之间",
         {}},
        {"a start year that is no number",
         form(L, "八月", "初三", "x", "1956年"),
         "起始年份应在 1 到 9999 之间",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnDay day = Lunar(1, 1, "unchanged");
        EXPECT_EQ(ReadOwnDayForm(c.form, day), c.fault);
        EXPECT_EQ(day, *c.fault ? Lunar(1, 1, "unchanged") : c.day);
    }
}

// A day put into the form reads back as itself, with the lists' items for
// its month and day.
TEST(OwnDaysEdit, TheFormOfADayReadsBackAsTheDay)
{
    const OwnDay days[] = {
        Lunar(8, 3, "妈妈的生日", 1956),    Lunar(4, 30, "爷爷忌日", 0, true),
        Lunar(12, 1, "腊月初一"),           Gregorian(5, 4, "结婚纪念日", 1998),
        Gregorian(2, 29, "小林生日", 2004),
    };
    for (const OwnDay& day : days) {
        SCOPED_TRACE(GbkForTerminal(day.name));
        const OwnDayForm form = OwnDayFormOf(day);
        const std::vector<std::string> months = OwnDayMonthItems(day.calendar);
        const std::vector<std::string> dayItems = OwnDayDayItems(day.calendar);
        EXPECT_EQ(form.month, months[static_cast<std::size_t>(day.nMonth - 1)]);
        EXPECT_EQ(form.day, dayItems[static_cast<std::size_t>(day.nDay - 1)]);
        OwnDay read;
        EXPECT_EQ(ReadOwnDayForm(form, read), "");
        EXPECT_EQ(read, day);
    }
    EXPECT_EQ(OwnDayMonthItems(OwnCalendar::Lunar).front(), "正月");
    EXPECT_EQ(OwnDayMonthItems(OwnCalendar::Gregorian).back(), "12月");
    EXPECT_EQ(OwnDayDayItems(OwnCalendar::Lunar).size(), 30u);
    EXPECT_EQ(OwnDayDayItems(OwnCalendar::Gregorian).size(), 31u);
}

// A switch of calendar keeps the numbers of month and day as the other
// calendar's items, and what is no number as typed.
TEST(OwnDaysEdit, TheFormSwitchesCalendar)
{
    auto form = [](OwnCalendar calendar, const char* month, const char* day, bool leap) {
        OwnDayForm f;
        f.calendar = calendar;
        f.month = month;
        f.day = day;
        f.bLeap = leap;
        f.name = "x";
        return f;
    };
    constexpr auto L = OwnCalendar::Lunar;
    constexpr auto G = OwnCalendar::Gregorian;
    struct Case {
        const char* what;
        OwnDayForm from;
        OwnCalendar to;
        OwnDayForm switched;
    } const cases[] = {
        {"lunar items", form(L, "八月", "初三", true), G, form(G, "8月", "3日", false)},
        {"Gregorian items", form(G, "12月", "31日", false), L, form(L, "十二月", "31", false)},
        {"typed numbers", form(L, "13", "5", false), G, form(G, "13", "5日", false)},
        {"no numbers", form(G, "秋", "", false), L, form(L, "秋", "", false)},
        {"the same calendar", form(L, "四月", "三十", true), L, form(L, "四月", "三十", true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OwnDayForm switched = SwitchOwnDayForm(c.from, c.to);
        EXPECT_EQ(switched.calendar, c.switched.calendar);
        EXPECT_EQ(switched.month, c.switched.month) << GbkForTerminal(switched.month);
        EXPECT_EQ(switched.day, c.switched.day) << GbkForTerminal(switched.day);
        EXPECT_EQ(switched.bLeap, c.switched.bLeap);
        EXPECT_EQ(switched.name, "x");
    }
}
