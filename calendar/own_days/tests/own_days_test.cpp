// The user's own days: the file's lines and faults, and where each day falls,
// checked over the whole table against a plain walk through the lunar dates.
#include "own_days.h"

#include "calendar_engine.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Formats a date as year-month-day without zero padding for trace labels, e.g. {2026, 9, 13} gives
// "2026-9-13".
std::string DateText(const DayDate& date)
{
    return std::to_string(date.nYear) + "-" + std::to_string(date.nMonth) + "-" +
           std::to_string(date.nDay);
}

// Aggregate order is calendar, month, day, leap, name, start year, line, so reordering OwnDay's
// fields breaks these helpers; the line is 0, as for a day not read from a file.
OwnDay Lunar(int month, int day, const char* name, int start = 0, bool leap = false)
{
    return {OwnCalendar::Lunar, month, day, leap, name, start, 0};
}

// The leap flag is always false here, since a Gregorian date has no leap month.
OwnDay Gregorian(int month, int day, const char* name, int start = 0)
{
    return {OwnCalendar::Gregorian, month, day, false, name, start, 0};
}

OwnDaysFile Read(const std::string& utf8)
{
    return ReadOwnDaysFile(utf8, IconvToGbk);
}

// Each line is put third in a file after a comment and a blank line, covering the aliases 阴历 and
// 阳历, tabs and ideographic spaces as separators, trailing blanks, a lone number taken as the name,
// and leading zeros ("0888" gives 888).
TEST(OwnDaysFileTest, ReadsEachFormOfALine)
{
    struct Case {
        const char8_t* line;
        OwnDay day;
    } const cases[] = {
        {u8"农历 8-3 妈妈的生日 1956", Lunar(8, 3, "妈妈的生日", 1956)},
        {u8"农历 闰4-30 爷爷忌日", Lunar(4, 30, "爷爷忌日", 0, true)},
        {u8"公历 5-4 结婚纪念日 1998", Gregorian(5, 4, "结婚纪念日", 1998)},
        {u8"公历 2-29 小林生日 2004", Gregorian(2, 29, "小林生日", 2004)},
        {u8"\t阴历\t12/30\t除夕守岁", Lunar(12, 30, "除夕守岁")},
        {u8"阳历　10-1　国庆　1949", Gregorian(10, 1, "国庆", 1949)},
        {u8"公历 3-8 Tom 的生日  2010  ", Gregorian(3, 8, "Tom 的生日", 2010)},
        {u8"农历 1-1 2024", Lunar(1, 1, "2024")}, // a lone number is the name
        {u8"农历 01-05 破五 0888", Lunar(1, 5, "破五", 888)},
    };
    for (const Case& c : cases) {
        const std::string line = U8(c.line);
        SCOPED_TRACE(line);
        // The line sits after the comment and the blank line, so the day is expected with nLine 3.
        const OwnDaysFile file = Read(U8(u8"# 我的纪念日\n\n") + line + "\n");
        EXPECT_TRUE(file.faults.empty());
        ASSERT_EQ(file.days.size(), 1u);
        OwnDay expected = c.day;
        expected.nLine = 3;
        EXPECT_EQ(file.days[0], expected);
        // What the dialog writes is read back as the same day.
        const OwnDaysFile again = ReadOwnDaysFile(OwnDayLine(expected), IconvToGbk);
        ASSERT_EQ(again.days.size(), 1u);
        expected.nLine = 1;
        EXPECT_EQ(again.days[0], expected);
    }
}

// The bad line sits between two good ones so that both neighbours must still be read; a null
// reason marks a line that is good, whose five-digit tail stays in the name, giving three days
// instead of two.
TEST(OwnDaysFileTest, ABadLineIsAFaultWithItsReasonAndTheRestIsUsed)
{
    struct Case {
        const char8_t* line;
        const char* reason;
    } const cases[] = {
        {u8"生日 8-3 妈妈", "应以“农历”或“公历”开头，如“农历 8-3 妈妈的生日 1956”"},
        {u8"农历 八月初三 妈妈", "日期应写作“月-日”，如 8-3 或 闰4-30"},
        {u8"农历 8-3", "缺少名称"},
        {u8"农历 13-1 某日", "农历没有13月"},
        {u8"农历 0-1 某日", "农历没有0月"},
        {u8"农历 8-31 某日", "农历没有31日"},
        {u8"公历 2-30 某日", "公历2月没有30日"},
        {u8"公历 4-31 某日", "公历4月没有31日"},
        {u8"公历 闰4-3 某日", "公历没有闰月"},
        {u8"农历 8-3 某日 0", "起始年份应在 1 到 9999 之间"},
        {u8"农历 8-3 某日 12345", nullptr}, // five digits: part of the name
    };
    for (const Case& c : cases) {
        const std::string line = U8(c.line);
        SCOPED_TRACE(line);
        const OwnDaysFile file = Read(U8(u8"公历 1-1 元旦\n") + line + U8(u8"\n农历 1-1 春节\n"));
        ASSERT_EQ(file.days.size(), c.reason ? 2u : 3u);
        EXPECT_EQ(file.days.back().name, "春节");
        if (c.reason) {
            ASSERT_EQ(file.faults.size(), 1u);
            // The fault names the file's second line, the one under test, with the exact reason
            // text.
            EXPECT_EQ(file.faults[0], (HolidayFault{2, c.reason}));
        } else {
            EXPECT_TRUE(file.faults.empty());
            EXPECT_EQ(file.days[1].name, "某日 12345");
        }
    }
    // A stray byte costs its line only; GBK and UTF-16 files read alike.
    const OwnDaysFile stray = Read(U8(u8"公历 1-1 元旦\n公历 1-2 ") + "\xFF\n");
    ASSERT_EQ(stray.faults.size(), 1u);
    EXPECT_EQ(stray.faults[0].nLine, 2);
    std::string gbk;
    ASSERT_TRUE(IconvToGbk(U8(u8"农历 8-3 妈妈的生日 1956\r\n"), gbk));
    const OwnDaysFile fromGbk = ReadOwnDaysFile(gbk, IconvToGbk);
    const OwnDaysFile fromUtf16 =
        ReadOwnDaysFile(Utf16File(u"农历 8-3 妈妈的生日 1956\r\n", false), IconvToGbk);
    ASSERT_EQ(fromGbk.days.size(), 1u);
    ASSERT_EQ(fromUtf16.days.size(), 1u);
    OwnDay mother = Lunar(8, 3, "妈妈的生日", 1956);
    mother.nLine = 1;
    EXPECT_EQ(fromGbk.days[0], mother);
    EXPECT_EQ(fromUtf16.days[0], fromGbk.days[0]);
}

// OwnDayFault checks days built directly, as the form builds them; an empty reason means the day
// is accepted, as for Gregorian 2-29 and a leap fourth month's day 30.
TEST(OwnDaysFileTest, TheFormRefusesWhatNoLineCouldHold)
{
    struct Case {
        OwnDay day;
        const char* reason;
    } const cases[] = {
        {Lunar(8, 3, ""), "缺少名称"},
        {Lunar(8, 3, " 妈妈"), "名称的首尾不能是空格"},
        {Lunar(8, 3, "妈妈\t生日"), "名称含有控制字符"},
        {Lunar(8, 3, "妈妈 1956"), "名称不能以空格和数字结尾"},
        {Lunar(8, 3, "妈妈", 10000), "起始年份应在 1 到 9999 之间"},
        {Gregorian(2, 29, "闰日"), ""},
        {Lunar(4, 30, "忌日", 0, true), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.name);
        EXPECT_EQ(OwnDayFault(c.day), c.reason);
    }
}

// Every day of the table, each lunar month's days in order: the plain way to
// say where "day N of month M" falls in a lunar year.
class CLunarMonths {
public:
    // Walks every Gregorian day from 1900-01-01 to 2100-12-31, converts each through SolarToLunar
    // and files it under (lunar year, month, leap); dates arrive in order, so index N-1 of a month
    // is its day N. Conversions that leave month 0 are skipped.
    CLunarMonths()
    {
        for (DayDate date{1900, 1, 1}; date.nYear <= 2100; date = NextDay(date)) {
            LunarDate lunar;
            lunar.nYear = date.nYear;
            lunar.nMonth = date.nMonth;
            lunar.nDay = date.nDay;
            SolarToLunar(lunar);
            if (lunar.nMonth != 0)
                m_months[{lunar.nYear, lunar.nMonth, lunar.bLeap}].push_back(date);
        }
    }
    // The custom: the leap month only where the year has it, day 30 on the
    // month's last day.
    bool Find(const OwnDay& day, int lunarYear, DayDate& date) const
    {
        auto month = m_months.find({lunarYear, day.nMonth, day.bLeap});
        if (month == m_months.end())
            month = m_months.find({lunarYear, day.nMonth, false});
        if (month == m_months.end())
            return false;
        const std::vector<DayDate>& days = month->second;
        // Clamps day 30 to the month's last day: a 29-day month has size 29, so index min(30, 29)
        // - 1 = 28 gives its 29th day.
        date = days[std::min<size_t>(day.nDay, days.size()) - 1];
        return true;
    }
    // Whole months only: the table's first months start before 1900-01-01.
    bool Whole(int lunarYear, int month) const
    {
        const auto found = m_months.find({lunarYear, month, false});
        // A month begun before 1900 holds fewer than 29 collected dates and is left out; only the
        // plain month is checked, not a leap one.
        return found != m_months.end() && found->second.size() >= 29;
    }

private:
    std::map<std::tuple<int, int, bool>, std::vector<DayDate>> m_months;
};

TEST(OwnDaysCalendarTest, EachDayFallsWhereTheCustomsPutItFrom1900To2100)
{
    const CLunarMonths months;
    const std::vector<OwnDay> days = {
        Lunar(8, 3, "妈妈的生日", 1956),
        Lunar(1, 30, "正月三十"),
        Lunar(12, 30, "腊月三十"),
        Lunar(4, 30, "爷爷忌日", 0, true),
        Lunar(6, 15, "闰六月十五", 0, true),
        Lunar(11, 1, "冬月初一", 2001),
        Gregorian(2, 29, "小林生日", 2004),
        Gregorian(12, 31, "岁末"),
        Gregorian(1, 1, "元旦"),
    };
    // All nine days are valid and distinct, so COwnDays keeps each of them.
    const COwnDays own(days);
    ASSERT_EQ(own.Days().size(), days.size());

    // The expected dates by a plain reading of the engine's lunar dates.
    std::map<std::tuple<int, int, int>, std::vector<std::string>> expected;
    for (const OwnDay& day : days) {
        // Lunar years start at 1899 so that lunar 1899 months lying wholly in Gregorian 1900 are
        // counted; Gregorian days skip 1899.
        for (int year = 1899; year <= 2100; ++year) {
            // The start year itself is shown, only earlier years are skipped.
            if (day.nStartYear != 0 && year < day.nStartYear)
                continue;
            DayDate date;
            if (day.calendar == OwnCalendar::Gregorian) {
                if (year < 1900)
                    continue;
                date = {year, day.nMonth, day.nDay};
                // In a non-leap year, Gregorian 2-29 is expected on 2-28.
                if (day.nMonth == 2 && day.nDay == 29 && !IsLeapYear(year))
                    date.nDay = 28;
            } else if (!months.Whole(year, day.nMonth) || !months.Find(day, year, date)) {
                continue;
            }
            expected[{date.nYear, date.nMonth, date.nDay}].push_back(day.name);
            // FindOwnDay gives the same date, with the count since the start.
            OwnDayOn on;
            ASSERT_TRUE(FindOwnDay(day, year, on)) << day.name << " " << year;
            EXPECT_EQ(on.date, date) << day.name << " " << year;
            // The count is the years since the start year, e.g. 2026 - 1956 = 70, and 0 without a
            // start year.
            EXPECT_EQ(on.nCount, day.nStartYear ? year - day.nStartYear : 0);
        }
    }

    std::map<int, std::vector<DayDate>> byYear;
    for (DayDate date{1900, 1, 1}; date.nYear <= 2100; date = NextDay(date)) {
        std::vector<std::string> names;
        // On must give the day's names in list order, each with the date asked for.
        for (const OwnDayOn& on : own.On(date.nYear, date.nMonth, date.nDay)) {
            names.push_back(on.day.name);
            EXPECT_EQ(on.date, date);
        }
        const auto found = expected.find({date.nYear, date.nMonth, date.nDay});
        EXPECT_EQ(names, found == expected.end() ? std::vector<std::string>{} : found->second)
            << DateText(date);
        // One entry per own day on the date, so a date with two days appears twice in the year's
        // list.
        for (size_t i = 0; i < names.size(); ++i)
            byYear[date.nYear].push_back(date);
    }
    // A year's list holds the same dates, in order.
    for (int year : {1900, 1955, 2004, 2025, 2033, 2100}) {
        SCOPED_TRACE(year);
        std::vector<DayDate> dates;
        // InYear takes a Gregorian year and must give the same dates as the walk, in date order,
        // repeats included.
        for (const OwnDayOn& on : own.InYear(year))
            dates.push_back(on.date);
        EXPECT_EQ(dates, byYear[year]);
    }
}

// Lunar days count in 岁 and Gregorian ones in 周年; a name holding 寿 counts as a birthday, the start
// year itself shows no count, and earlier years show nothing.
TEST(OwnDaysCalendarTest, CountsFromTheStartYearOfTheDaysOwnCalendar)
{
    const COwnDays own({Lunar(8, 3, "妈妈的生日", 1956), Gregorian(5, 4, "结婚纪念日", 1998),
                        Lunar(12, 20, "外婆八十大寿", 2025), Gregorian(6, 1, "老宅落成", 2026)});
    struct Case {
        DayDate date;
        std::vector<std::string> texts;
    } const cases[] = {
        {{2026, 9, 13}, {"妈妈的生日（70岁）"}}, // 八月初三 of lunar 2026
        {{2026, 5, 4}, {"结婚纪念日（28周年）"}},
        {{1998, 5, 4}, {"结婚纪念日"}},           // the year itself: no count
        {{1997, 5, 4}, {}},                       // before it: not shown
        {{2026, 2, 7}, {"外婆八十大寿"}},         // lunar 2025's 腊月二十
        {{2027, 1, 27}, {"外婆八十大寿（1岁）"}}, // 寿 counts as a birthday
        {{2026, 6, 1}, {"老宅落成"}},
        {{2025, 6, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        std::vector<std::string> texts;
        for (const OwnDayOn& on : own.On(c.date.nYear, c.date.nMonth, c.date.nDay))
            texts.push_back(on.text);
        EXPECT_EQ(texts, c.texts);
    }
}

// Coming leaves out today and takes days up to 7 after it: from 12-23, 12-30 is 7 days on and
// comes, but from 12-22 it is 8 and does not; from 12-31 it reaches 1-3 of the next year. A date
// with no day, such as 2-30 or INT_MIN's year, gives none.
TEST(OwnDaysCalendarTest, ComingDaysAndTheNextDate)
{
    const COwnDays own({Gregorian(12, 17, "甲"), Gregorian(12, 17, "乙"),
                        Gregorian(12, 14, "今天的"), Gregorian(12, 30, "远的"),
                        Gregorian(1, 3, "年初")});
    struct Case {
        DayDate today;
        int within;
        std::vector<std::string> names;
    } const cases[] = {
        {{2026, 12, 14}, 7, {"甲", "乙"}}, // today's own is not coming
        {{2026, 12, 16}, 7, {"甲", "乙"}},
        {{2026, 12, 17}, 7, {}},
        {{2026, 12, 23}, 7, {"远的"}},
        {{2026, 12, 22}, 7, {}},
        {{2026, 12, 28}, 7, {"远的"}},
        {{2026, 12, 31}, 7, {"年初"}}, // into the next year
        {{2026, 2, 30}, 7, {}},
        {{INT_MIN, 1, 1}, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.today));
        std::vector<std::string> names;
        for (const OwnDayOn& on : own.Coming(c.today, c.within))
            names.push_back(on.day.name);
        EXPECT_EQ(names, c.names);
    }

    OwnDayOn next;
    // Lunar 2026's 八月初三 was 2026-9-13, before 9-15, so the next one is in 2027 and counts 2027 -
    // 1956 = 71.
    ASSERT_TRUE(NextOwnDay(Lunar(8, 3, "妈妈的生日", 1956), {2026, 9, 15}, next));
    EXPECT_EQ(next.date, (DayDate{2027, 9, 3})); // lunar 2027's 八月初三
    EXPECT_EQ(next.text, "妈妈的生日（71岁）");
    ASSERT_TRUE(NextOwnDay(Lunar(12, 30, "除夕"), {2026, 12, 14}, next));
    EXPECT_EQ(next.date, (DayDate{2027, 2, 5})); // lunar 2026's 腊月 has 29 days
    // nYear is the lunar year the day belongs to, 2026, though its date lies in Gregorian 2027.
    EXPECT_EQ(next.nYear, 2026);
    ASSERT_TRUE(NextOwnDay(Gregorian(5, 4, "将来"), {2026, 12, 14}, next) &&
                next.date == (DayDate{2027, 5, 4}));
    // A day falling on the date given counts as next.
    EXPECT_TRUE(NextOwnDay(Gregorian(5, 4, "今天", 0), {2026, 5, 4}, next) &&
                next.date == (DayDate{2026, 5, 4}));
    // Past the calendar's range there is no next date, and the call returns false.
    EXPECT_FALSE(NextOwnDay(Gregorian(5, 4, "太晚"), {2300, 5, 5}, next));
}

TEST(OwnDaysCalendarTest, AnyIntegerHasAPlainAnswer)
{
    const COwnDays own({Lunar(8, 3, "甲"), Gregorian(2, 29, "乙"), Lunar(13, 1, "坏"),
                        Lunar(8, 3, "甲")}); // the bad day is left out, the twice given kept once
    ASSERT_EQ(own.Days().size(), 2u);
    // Each value is tried as the year, month and day of every query; none may yield a day or fail
    // in any other way than empty or false.
    for (int value : {INT_MIN, -1, 0, 13, 32, 1644, 2301, INT_MAX}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(own.On(value, 1, 1).empty());
        EXPECT_TRUE(own.On(2026, value, 1).empty());
        EXPECT_TRUE(own.On(2026, 1, value).empty());
        EXPECT_TRUE(own.InYear(value).empty());
        OwnDayOn on;
        EXPECT_FALSE(FindOwnDay(Lunar(8, 3, "甲"), value, on));
        EXPECT_FALSE(FindOwnDay(Lunar(value, 3, "甲"), 2026, on));
        // Gregorian 2-29 is found in 2026 by falling on 2-28, so only days outside 1..29 must
        // fail.
        if (value < 1 || value > 29) {
            EXPECT_FALSE(FindOwnDay(Gregorian(2, value, "乙"), 2026, on));
        }
        EXPECT_FALSE(NextOwnDay(Lunar(8, 3, "甲"), {2026, value, 1}, on));
    }
    // A default-constructed COwnDays holds no days and answers empty.
    EXPECT_TRUE(COwnDays().On(2026, 1, 1).empty());
    EXPECT_TRUE(COwnDays().Coming({2026, 1, 1}, 7).empty());
}

} // namespace
