// The user's holiday file: what each kind of line gives, in UTF-8 (with and
// without a byte-order mark) and GBK, and how a file merges with the
// built-in schedules.
#include "holidays.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Reads the bytes the way the calendar does, with iconv doing the UTF-8 to GBK conversion, so a
// test needs only the file's bytes.
HolidayFile Read(const std::string& bytes)
{
    return ReadHolidayFile(bytes, IconvToGbk);
}

} // namespace

TEST(HolidayFile, EachKindOfLine)
{
    // Fields in order are date (yyyymmdd), kind, name and the holiday's own date. The names are
    // narrow literals, which are GBK, because the reader hands back GBK.
    const HolidayDay newYear = {20270101, HolidayKind::Off, "元旦节", 20270101};
    // A 2026 work day that belongs to the 2027 New Year holiday: its nHolidayDate, not its nDate,
    // carries the holiday's year.
    const HolidayDay workDay = {20261227, HolidayKind::Work, "元旦节", 20270101};
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<HolidayDay> days;
        std::vector<HolidayFault> faults;
    };
    // Days come back in file order, as the CRLF and "bad lines beside good ones" cases show. An
    // identical repeat of a line is dropped silently, while a repeat of the date with another kind
    // is a fault naming the first line. A bad line costs only itself.
    const Case cases[] = {
        {"empty file", "", {}, {}},
        {"comments and blank lines", U8(u8"# 2027\n\n   \n#2027-01-01\t休\t元旦节\n"), {}, {}},
        {"UTF-8", U8(u8"2027-01-01\t休\t元旦节\t2027-01-01\n"), {newYear}, {}},
        {"byte-order mark", U8(u8"\uFEFF2027-01-01\t休\t元旦节\t2027-01-01\n"), {newYear}, {}},
        {"CRLF and no last line end",
         U8(u8"# x\r\n2026-12-27\t班\t元旦节\t2027-01-01\r\n2027-01-01\t休\t元旦节\t2027-01-01"),
         {workDay, newYear},
         {}},
        // A narrow literal is GBK: this is the file an older Notepad saves.
        {"GBK",
         "2026-12-27\t班\t元旦节\t2027-01-01\r\n2027-01-01\t休\t元旦节\t2027-01-01\r\n",
         {workDay, newYear},
         {}},
        {"blanks between fields", U8(u8"  2027-01-01  休 元旦节\t 2027-01-01 \n"), {newYear}, {}},
        {"no holiday date: the day's own year",
         U8(u8"2027-01-01\t休\t元旦节\n"),
         {{20270101, HolidayKind::Off, "元旦节", 20270101}},
         {}},
        {"not a date",
         U8(u8"2027-1-01\t休\t元旦节\nabc\n2027/01/01\t休\t元旦节\n休\t元旦节\n"),
         {},
         {{1, "不是日期"}, {2, "不是日期"}, {3, "不是日期"}, {4, "不是日期"}}},
        {"a day that does not exist",
         U8(u8"2027-02-29\t休\t春节\n2027-13-01\t休\t春节\n2027-04-00\t休\t清明节\n"),
         {},
         {{1, "没有这一天"}, {2, "没有这一天"}, {3, "没有这一天"}}},
        {"kind other than 休 or 班",
         U8(u8"2027-01-01\t假\t元旦节\n2027-01-01\n2027-01-01\t休息\t元旦节\n"),
         {},
         {{1, "类别不是休或班"}, {2, "类别不是休或班"}, {3, "类别不是休或班"}}},
        {"empty name",
         U8(u8"2027-01-01\t休\n2027-01-01\t休\t\t\n"),
         {},
         {{1, "没有节日名称"}, {2, "没有节日名称"}}},
        {"bad holiday date",
         U8(u8"2027-01-01\t休\t元旦节\t2027-1-1\n2027-01-01\t休\t元旦节\t2027-02-30\n"),
         {},
         {{1, "节日日期不是日期"}, {2, "节日日期没有这一天"}}},
        {"extra column", U8(u8"2027-01-01\t休\t元旦节\t2027-01-01\tx\n"), {}, {{1, "多余的列"}}},
        {"name GBK cannot hold",
         U8(u8"2027-01-01\t休\t元旦😀\t2027-01-01\n"),
         {},
         {{1, "节日名称无法以 GBK 表示"}}},
        {"one date twice",
         U8(u8"2027-01-01\t休\t元旦节\t2027-01-01\n2027-01-01\t休\t元旦节\t2027-01-01\n"
            u8"2027-01-01\t班\t元旦节\t2027-01-01\n"),
         {newYear},
         {{3, "与第 1 行同一日期而类别不同"}}},
        {"bad lines beside good ones",
         U8(u8"2027-01-01\t休\t元旦节\t2027-01-01\nx\n2026-12-27\t班\t元旦节\t2027-01-01\n"),
         {newYear, workDay},
         {{2, "不是日期"}}},
    };
    // SCOPED_TRACE tags any failure with the case's name. The vector comparisons print through the
    // PrintTo overloads, which turn GBK names into UTF-8 for the terminal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HolidayFile file = Read(c.bytes);
        EXPECT_EQ(file.days, c.days);
        EXPECT_EQ(file.faults, c.faults);
    }
}

TEST(HolidaySchedule, AFileYearReplacesThatYearAndTheRestMerges)
{
    CHolidaySchedule schedule;
    // These two checks make the "gone" cases below prove removal by the file, not data that was
    // never built in.
    ASSERT_TRUE(schedule.HasYear(2026));
    ASSERT_NE(schedule.Find(2026, 2, 17), nullptr);
    const HolidayFile file = Read(U8(u8"# a correction of 2026 and a new 2027\n"
                                     u8"2026-02-16\t休\t春节\t2026-02-17\n"
                                     u8"2026-12-27\t班\t元旦节\t2027-01-01\n"
                                     u8"2027-01-01\t休\t元旦节\t2027-01-01\n"));
    ASSERT_TRUE(file.faults.empty());
    schedule.Merge(file.days);

    struct Case {
        int y, m, d;
        HolidayKind kind; // None: no entry
        const char* text;
    };
    // The expected text is the entry's name plus 假期 for a day off or 调休上班 for a work day, and
    // empty for no entry. For example, the file's 春节 day off on 2026-02-16 reads 春节假期.
    const Case cases[] = {
        {2026, 2, 16, HolidayKind::Off, "春节假期"},         // from the file
        {2026, 2, 17, HolidayKind::None, ""},                // the rest of 2026 is gone
        {2026, 1, 4, HolidayKind::None, ""},                 // 2026's 元旦 too
        {2026, 10, 1, HolidayKind::None, ""},                // and 国庆
        {2026, 12, 27, HolidayKind::Work, "元旦节调休上班"}, // 2027's, in 2026
        {2027, 1, 1, HolidayKind::Off, "元旦节假期"},
        {2025, 10, 1, HolidayKind::Off, "国庆节、中秋节假期"}, // other years stay
        {2025, 9, 28, HolidayKind::Work, "国庆节、中秋节调休上班"},
        {2002, 1, 1, HolidayKind::Off, "元旦节假期"},
        {2001, 12, 29, HolidayKind::Work, "元旦节调休上班"},
        {2001, 12, 25, HolidayKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const HolidayDay* day = schedule.Find(c.y, c.m, c.d);
        EXPECT_EQ(day ? day->kind : HolidayKind::None, c.kind);
        EXPECT_EQ(HolidayDayText(day), c.text);
    }
    EXPECT_TRUE(schedule.HasYear(2026));
    EXPECT_TRUE(schedule.HasYear(2027));
    EXPECT_FALSE(schedule.HasYear(2028));
    // Years() is read as ordered from 2002, the earliest built-in year, to 2027, which only the
    // file adds.
    EXPECT_EQ(schedule.Years().front(), 2002);
    EXPECT_EQ(schedule.Years().back(), 2027);
}

TEST(HolidaySchedule, FindTakesAnyInteger)
{
    const CHolidaySchedule schedule;
    // Over every combination, including INT_MIN and INT_MAX where packing into yyyymmdd would
    // overflow, Find may return an entry only for a real date.
    for (int y : {INT_MIN, -1, 0, 2026, 9999, 10000, INT_MAX})
        for (int m : {INT_MIN, 0, 1, 2, 13, INT_MAX})
            for (int d : {INT_MIN, 0, 1, 17, 30, 32, INT_MAX})
                EXPECT_FALSE(schedule.Find(y, m, d) && !IsValidDate(y, m, d));
    EXPECT_TRUE(SummarizeHolidayYear(schedule, INT_MIN).empty());
    EXPECT_TRUE(SummarizeHolidayYear(schedule, INT_MAX).empty());
}

// Festivals whose days off touch or interleave are one holiday, as the
// notices give them; so are days of one holiday that the data names in two ways.
TEST(HolidaySchedule, FestivalsSharingDaysOffAreOneHoliday)
{
    struct Case {
        int year;
        const char* name;
        int firstOff, lastOff, days;
        std::vector<int> work;
    };
    // Dates are yyyymmdd. days counts the days off, and work lists the holiday's make-up work days
    // in order.
    const Case cases[] = {
        // One notice item for both, named as the notice names it.
        {2017, "中秋节、国庆节", 20171001, 20171008, 8, {20170930}},
        {2020, "国庆节、中秋节", 20201001, 20201008, 8, {20200927, 20201010}},
        // 中秋节 (29 September) the day before the days off of 国庆节.
        {2023, "中秋节、国庆节", 20230929, 20231006, 8, {20231007, 20231008}},
        // One day of the week given 4 October as the holiday's own date.
        {2015, "国庆节", 20151001, 20151007, 7, {20151010}},
    };
    const CHolidaySchedule schedule;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::vector<HolidaySummary> summary = SummarizeHolidayYear(schedule, c.year);
        // The summary line for a case is the one whose range of days off contains the expected
        // first day off.
        auto it = std::find_if(summary.begin(), summary.end(), [&](const HolidaySummary& s) {
            return s.nFirstOff <= c.firstOff && c.firstOff <= s.nLastOff;
        });
        ASSERT_NE(it, summary.end());
        EXPECT_EQ(it->name, c.name);
        EXPECT_EQ(it->nFirstOff, c.firstOff);
        EXPECT_EQ(it->nLastOff, c.lastOff);
        EXPECT_EQ(it->nOffDays, c.days);
        EXPECT_EQ(it->workDays, c.work);
        EXPECT_EQ(it->offDays.size(), static_cast<std::size_t>(c.days));
        EXPECT_TRUE(std::is_sorted(it->offDays.begin(), it->offDays.end()));
        // No other line of the year claims one of its days.
        for (const HolidaySummary& other : summary)
            if (&other != &*it)
                EXPECT_TRUE(other.nLastOff < c.firstOff || other.nFirstOff > c.lastOff)
                    << other.name;
    }

    // Holidays join across a month's end; one a day apart stays apart, and a
    // holiday keeps its own days off apart as they are.
    CHolidaySchedule apart;
    // 甲 (30 and 31 January) and 乙 (1 February) touch across the month's end and join as 甲、乙. 丙 on
    // 3 February has a free day, 2 February, on each side, so it stays apart. 丁's 5 and 7 February
    // stay one holiday of 2 days off, not 3.
    apart.Merge(Read(U8(u8"2030-01-30\t休\t甲\t2030-01-30\n"
                        u8"2030-01-31\t休\t甲\t2030-01-30\n"
                        u8"2030-02-01\t休\t乙\t2030-02-01\n"
                        u8"2030-02-03\t休\t丙\t2030-02-03\n"
                        u8"2030-02-05\t休\t丁\t2030-02-05\n"
                        u8"2030-02-07\t休\t丁\t2030-02-05\n"))
                    .days);
    const std::vector<HolidaySummary> summary = SummarizeHolidayYear(apart, 2030);
    // Three lines: 甲、乙, then 丙, then 丁, in date order.
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0].name, "甲、乙");
    EXPECT_EQ(summary[0].offDays, (std::vector<int>{20300130, 20300131, 20300201}));
    EXPECT_EQ(summary[1].name, "丙");
    EXPECT_EQ(summary[2].name, "丁");
    EXPECT_EQ(summary[2].offDays, (std::vector<int>{20300205, 20300207}));
    EXPECT_EQ(summary[2].nOffDays, 2);
}

TEST(HolidaySchedule, Summary2026IsTheAnnouncedSchedule)
{
    // The State Council's notice for 2026.
    struct Expected {
        const char* name;
        int firstOff, lastOff, days;
        std::vector<int> work;
    };
    // Seven lines in date order. 中秋节 ends on 27 September and 国庆节 starts on 1 October, with days
    // between them that are not days off, so they stay two lines. 春节 is 9 days off and has two
    // make-up work days.
    const Expected expected[] = {
        {"元旦节", 20260101, 20260103, 3, {20260104}},
        {"春节", 20260215, 20260223, 9, {20260214, 20260228}},
        {"清明节", 20260404, 20260406, 3, {}},
        {"劳动节", 20260501, 20260505, 5, {20260509}},
        {"端午节", 20260619, 20260621, 3, {}},
        {"中秋节", 20260925, 20260927, 3, {}},
        {"国庆节", 20261001, 20261007, 7, {20260920, 20261010}},
    };
    // A default-built schedule holds only the built-in data.
    const std::vector<HolidaySummary> summary = SummarizeHolidayYear(CHolidaySchedule(), 2026);
    ASSERT_EQ(summary.size(), std::size(expected));
    for (std::size_t i = 0; i < summary.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(summary[i].name, expected[i].name);
        EXPECT_EQ(summary[i].nFirstOff, expected[i].firstOff);
        EXPECT_EQ(summary[i].nLastOff, expected[i].lastOff);
        EXPECT_EQ(summary[i].nOffDays, expected[i].days);
        EXPECT_EQ(summary[i].workDays, expected[i].work);
    }
}
