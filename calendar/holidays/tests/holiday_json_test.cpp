// The community's yearly JSON files: a good one as a year's notice, and every
// way a file can be wrong told as a fault, never thrown.
#include "holidays.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test reads through the same UTF-8 to GBK converter, so names come back in the bytes
// IconvToGbk produces, and the plain narrow literals below are compared with them directly.
HolidayFile ReadJson(const std::string& utf8)
{
    return ReadHolidayJson(utf8, IconvToGbk);
}

std::string Entry(const char8_t* name, const char* date, bool off)
{
    return U8(u8"{\"name\":\"") + U8(name) + "\",\"date\":\"" + date +
           "\",\"isOffDay\":" + (off ? "true" : "false") + "}";
}

// A file of 2027 with the given entries of "days".
std::string File2027(const std::vector<std::string>& entries)
{
    std::string days;
    // The first entry gets no leading comma: entries A and B give "[\n  A,\n  B\n]", and no
    // entries give "[\n]", an empty array that the "no entries" case relies on.
    for (const std::string& entry : entries)
        days += (days.empty() ? "\n  " : ",\n  ") + entry;
    return "{\"year\":2027,\"papers\":[\"https://example.org/notice\"],\"days\":[" + days + "\n]}";
}

// Counts days over every notice and holiday, so a case can check how many entries survived: in the
// case with bad entries only the first one's day is left, and the fifteenth, an exact repeat of
// the first, adds neither a fault nor a day.
std::size_t DayCount(const HolidayFile& file)
{
    std::size_t count = 0;
    for (const HolidayNotice& notice : file.notices)
        for (const NoticeHoliday& holiday : notice.holidays)
            count += holiday.days.size();
    return count;
}

} // namespace

// One holiday per name; its own date is the festival's day of the year (the
// first one named, quotes left out) or else its first day off.
TEST(HolidayJson, GoodFileIsOneYearsNotice)
{
    // Entries come out of order on purpose: the 春节 working day before its days off, and 纪念日's
    // 09-04 before 09-03. The expectations list each holiday's days sorted by date, and 元旦 keeps a
    // day in the year before.
    const std::string json = File2027({
        Entry(u8"元旦", "2026-12-31", true),
        Entry(u8"元旦", "2027-01-01", true),
        Entry(u8"春节", "2027-02-14", false),
        Entry(u8"春节", "2027-02-05", true),
        Entry(u8"春节", "2027-02-06", true),
        Entry(u8"清明节", "2027-04-04", true),
        Entry(u8"“五一”", "2027-05-02", true),
        Entry(u8"端午节", "2027-06-09", true),
        Entry(u8"纪念日", "2027-09-04", true),
        Entry(u8"纪念日", "2027-09-05", false),
        Entry(u8"纪念日", "2027-09-03", true),
        Entry(u8"中秋节、国庆节", "2027-10-01", true),
        Entry(u8"周年", "2027-11-06", false),
    });
    const HolidayFile file = ReadJson(json);
    EXPECT_TRUE(file.faults.empty());
    // A good file yields its days inside the notice's holidays; the flat days list stays empty.
    EXPECT_TRUE(file.days.empty());
    ASSERT_EQ(file.notices.size(), 1u);
    const HolidayNotice& notice = file.notices[0];
    EXPECT_EQ(notice.nYear, 2027);
    EXPECT_FALSE(notice.bAmendment);

    struct Expected {
        const char* name;
        int holidayDate;
        std::vector<int> off, work;
    };
    // 纪念日 shows what "first day off" means: listed 09-04 first, it is dated by its earliest day
    // off, 20270903. 中秋节、国庆节 takes 20270915, the first named festival's day, not its only day off,
    // and 元旦 takes its festival day though one day off falls in 2026.
    const Expected expected[] = {
        {"元旦", 20270101, {20261231, 20270101}, {}},
        {"春节", 20270206, {20270205, 20270206}, {20270214}}, // 正月初一
        {"清明节", 20270405, {20270404}, {}},                 // the term's day
        {"“五一”", 20270501, {20270502}, {}},
        {"端午节", 20270609, {20270609}, {}},
        {"纪念日", 20270903, {20270903, 20270904}, {20270905}}, // first day off
        {"中秋节、国庆节", 20270915, {20271001}, {}},
        {"周年", 20271106, {}, {20271106}}, // no day off: its first day
    };
    ASSERT_EQ(notice.holidays.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const NoticeHoliday& holiday = notice.holidays[i];
        // GbkForTerminal makes the GBK name readable in the failure output.
        SCOPED_TRACE(GbkForTerminal(e.name));
        EXPECT_EQ(holiday.name, e.name);
        EXPECT_EQ(holiday.nHolidayDate, e.holidayDate);
        EXPECT_EQ(holiday.nExtendTo, 0);
        std::vector<int> off, work;
        // Splitting by kind into two lists and comparing whole vectors checks both which days
        // appear and their order.
        for (const HolidayDay& day : holiday.days) {
            (day.kind == HolidayKind::Off ? off : work).push_back(day.nDate);
            EXPECT_EQ(day.name, e.name);
            EXPECT_EQ(day.nHolidayDate, e.holidayDate);
        }
        EXPECT_EQ(off, e.off);
        EXPECT_EQ(work, e.work);
    }

    // As a year's notice it gives 2027 a schedule of its own.
    CHolidaySchedule schedule;
    // Merge takes a list of files; this one alone is given.
    schedule.Merge({file});
    EXPECT_TRUE(schedule.HasYear(2027));
    EXPECT_EQ(HolidayDayText(schedule.Find(2027, 2, 14)), "春节调休上班");
    // The test expects the 2026-12-31 day off, listed under 2027's 元旦, to be found when that date
    // is asked for in 2026.
    EXPECT_EQ(HolidayDayText(schedule.Find(2026, 12, 31)), "元旦假期");
    EXPECT_EQ(HolidayDayText(schedule.Find(2026, 10, 1)), "国庆节假期"); // 2026 untouched
}

TEST(HolidayJson, FaultsOfTheFile)
{
    const std::string good = Entry(u8"元旦", "2027-01-01", true);
    struct Case {
        const char* what;
        std::string json;
        std::vector<HolidayFault> faults;
        int days; // -1: no notice
    };
    // Only text the JSON parser rejects gets a line: 3 for the line holding the broken entry, 1
    // for empty, cut or non-UTF-8 text. The byte-order mark is skipped. Every shape of a bad year
    // gives one message, and a file whose entries are all bad gives no notice at all.
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + File2027({good}), {}, 1},
        {"empty", "", {{1, "不是有效的 JSON"}}, -1},
        {"syntax error on line 3",
         "{\"year\":2027,\n\"days\":[\n{\"name\":}\n]}",
         {{3, "不是有效的 JSON"}},
         -1},
        {"cut short", File2027({good}).substr(0, 40), {{1, "不是有效的 JSON"}}, -1},
        {"not UTF-8",
         "{\"year\":2027,\"days\":[{\"name\":\"\xD0\xDD\"}]}",
         {{1, "不是有效的 JSON"}},
         -1},
        {"not an object", "[2027]", {{0, "不是 JSON 对象"}}, -1},
        {"no year", "{\"days\":[" + good + "]}", {{0, "year 不是年份"}}, -1},
        {"year as text", "{\"year\":\"2027\",\"days\":[" + good + "]}", {{0, "year 不是年份"}}, -1},
        {"year not whole", "{\"year\":2027.5,\"days\":[" + good + "]}", {{0, "year 不是年份"}}, -1},
        {"year 0", "{\"year\":0,\"days\":[]}", {{0, "year 不是年份"}}, -1},
        {"year too large",
         "{\"year\":18446744073709551615,\"days\":[]}",
         {{0, "year 不是年份"}},
         -1},
        {"no days", "{\"year\":2027}", {{0, "没有 days 列表"}}, -1},
        {"days not a list", "{\"year\":2027,\"days\":{}}", {{0, "没有 days 列表"}}, -1},
        {"no entries", File2027({}), {{0, "没有任何日期"}}, -1},
        {"no good entry", File2027({"null"}), {{0, "days 第 1 项：不是对象"}}, -1},
        {"bad entries beside a good one",
         File2027({
             good,
             "5",
             "{\"name\":1,\"date\":\"2027-01-02\",\"isOffDay\":true}",
             "{\"name\":\"x\",\"isOffDay\":true}",
             "{\"name\":\"x\",\"date\":\"2027-01-02\",\"isOffDay\":\"true\"}",
             Entry(u8"", "2027-01-02", true),
             Entry(u8"\\u001b[31m元旦", "2027-01-02", true),
             Entry(u8"元旦\\r", "2027-01-02", true),
             Entry(u8"元旦😀", "2027-01-02", true),
             Entry(u8"元旦", "2027-1-2", true),
             Entry(u8"元旦", "2027-02-29", true),
             Entry(u8"元旦", "2029-01-01", true),
             Entry(u8"元旦", "2025-12-31", true),
             Entry(u8"元旦", "2027-01-01", false),
             Entry(u8"元旦", "2027-01-01", true),
         }),
         {{0, "days 第 2 项：不是对象"},
          {0, "days 第 3 项：name 不是文字"},
          {0, "days 第 4 项：date 不是文字"},
          {0, "days 第 5 项：isOffDay 不是 true 或 false"},
          {0, "days 第 6 项：没有节日名称"},
          {0, "days 第 7 项：节日名称含有控制字符"},
          {0, "days 第 8 项：节日名称含有控制字符"},
          {0, "days 第 9 项：节日名称无法以 GBK 表示"},
          {0, "days 第 10 项：date 不是日期"},
          {0, "days 第 11 项：没有这一天"},
          {0, "days 第 12 项：日期不在 2027 年的前后一年内"},
          {0, "days 第 13 项：日期不在 2027 年的前后一年内"},
          {0, "days 第 14 项：与第 1 项同一日期而类别不同"}},
         1},
    };
    // In the mixed case each bad entry is numbered by its place in days, counting from 1:
    // 2027-02-29 does not exist, 2029 and 2025 fall outside the one-year margin that the first
    // test's 2026-12-31 passed, 2027-1-2 lacks zero padding, and the 14th entry conflicts only
    // because its kind differs from the 1st.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HolidayFile file = ReadJson(c.json);
        EXPECT_EQ(file.faults, c.faults);
        EXPECT_EQ(file.notices.size(), c.days < 0 ? 0u : 1u);
        if (c.days >= 0) {
            // A count of 1 in the mixed case means every bad entry was dropped rather than
            // repaired.
            EXPECT_EQ(DayCount(file), static_cast<std::size_t>(c.days));
        }
    }
}
