// The almanac window's texts: a published day, every day of the listed years
// against a plain reading of the data files and against the tip's line and
// the day's name, which must agree with the window, and the days without one.
#include "almanac_view.h"

#include "almanac.h"
#include "calendar_engine.h"
#include "day_texts.h"
#include "iconv_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Gbk(const std::string& utf8)
{
    std::string gbk;
    EXPECT_TRUE(IconvToGbk(utf8, gbk)) << "no GBK form: " << utf8;
    return gbk;
}

// The data rows past comments and the header line, fields in GBK.
std::vector<std::vector<std::string>> ReadRows(const char* path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<std::vector<std::string>> rows;
    bool header = true;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#' || std::exchange(header, false))
            continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(Gbk(field));
        rows.push_back(fields);
    }
    return rows;
}

std::string ToString(const DayDate& d)
{
    return std::to_string(d.nYear) + "-" + std::to_string(d.nMonth) + "-" + std::to_string(d.nDay);
}

std::string Show(const AlmanacView& view)
{
    std::string text;
    for (const std::string& row : view)
        text += "\n  [" + GbkForTerminal(row) + "]";
    return text;
}

} // namespace

// A published almanac page: 2025-01-01, 子月 庚午日, the twelfth month's 2nd.
TEST(AlmanacView, PublishedDay)
{
    const AlmanacView expected = {
        "2025年1月1日 星期三",
        "农历\u3000十二月小 初二日",
        "甲辰(龙)年 丙子月 庚午日",
        "宜：破屋 坏垣 治病 馀事勿取",
        "忌：移徙 入宅",
        "建除：破日",
        "冲煞：冲鼠(甲子)煞北",
        "彭祖百忌：庚不经络织机虚张 午不苫盖屋主更张",
    };
    EXPECT_EQ(BuildAlmanacView(2025, 1, 1), expected) << Show(BuildAlmanacView(2025, 1, 1));
}

// Walks from before the listed years to after them. 宜, 忌 and 彭祖 come from
// the data files, the month's branch from the days of the sectional terms
// (小寒, term 0, starts 丑); 建除 and 冲煞 must read as in the tip's line, and
// 宜 and 忌 end the day's name exactly as the window has them.
TEST(AlmanacView, EveryDayAgreesWithTheDataTheTipAndTheName)
{
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> yiji;
    for (const auto& row : ReadRows(ZEL_ALMANAC_YIJI)) {
        ASSERT_EQ(row.size(), 4u);
        yiji[{row[0], row[1]}] = {row[2], row[3]};
    }
    std::map<std::string, std::string> pengzu;
    for (const auto& row : ReadRows(ZEL_ALMANAC_PENGZU)) {
        ASSERT_EQ(row.size(), 2u);
        pengzu[row[0]] = row[1];
    }
    ASSERT_EQ(yiji.size(), 720u);
    ASSERT_EQ(pengzu.size(), 22u);

    int monthBranch = -1, mismatches = 0, daysWithAlmanac = 0;
    const DayDate end = {kLastLunarYear + 1, 1, 31};
    for (DayDate d = {kFirstLunarYear - 1, 11, 1}; !(d == end); d = NextDay(d)) {
        const int term = GetTermOfDay(d.nYear, d.nMonth, d.nDay);
        if (term >= 0 && term % 2 == 0)
            monthBranch = (term / 2 + 1) % 12;
        const AlmanacView view = BuildAlmanacView(d.nYear, d.nMonth, d.nDay);
        const std::string name = BuildDayName(d.nYear, d.nMonth, d.nDay);

        AlmanacView expected;
        // The name starts with the date and the weekday, a blank after each.
        expected[kAlmanacDateRow] = name.substr(0, name.find(' ', name.find(' ') + 1));
        const DayPanel panel = BuildDayPanel(d.nYear, d.nMonth, d.nDay);
        expected[kAlmanacLunarRow] = panel.lines[5].text;
        expected[kAlmanacGanZhiRow] = panel.lines[6].text;
        if (d.nYear >= kFirstLunarYear && d.nYear <= kLastLunarYear) {
            ++daysWithAlmanac;
            ASSERT_GE(monthBranch, 0) << "no sectional term before the first listed day";
            const int cycle =
                (DaysBetween(d.nYear, d.nMonth, d.nDay, 1900, 1, 31) % 60 + 60 + 40) % 60;
            const std::string stem = g_Stems[cycle % 10], branch = g_Branches[cycle % 12];
            const auto& words = yiji[{g_Branches[monthBranch], stem + branch}];
            expected[kAlmanacYiRow] = "宜：" + words.first;
            expected[kAlmanacJiRow] = "忌：" + words.second;
            expected[kAlmanacPengzuRow] = "彭祖百忌：" + pengzu[stem] + " " + pengzu[branch];
            // The tip's "破日　冲鼠(甲子)煞北" split at its full-width blank.
            const std::string tip = GetAlmanacTipLine(GetDayAlmanac(d.nYear, d.nMonth, d.nDay));
            const std::size_t blank = tip.find("\u3000");
            if (blank != std::string::npos) {
                expected[kAlmanacJianchuRow] = "建除：" + tip.substr(0, blank);
                expected[kAlmanacChongshaRow] = "冲煞：" + tip.substr(blank + 2);
            }
            const std::string ending = " " + view[kAlmanacYiRow] + " " + view[kAlmanacJiRow];
            if (!name.ends_with(ending) && ++mismatches <= 10)
                ADD_FAILURE() << ToString(d)
                              << ": the name ends otherwise: " << GbkForTerminal(name);
        } else {
            expected[kAlmanacYiRow] = GetNoAlmanacText();
        }
        if (view != expected && ++mismatches <= 10)
            ADD_FAILURE() << ToString(d) << "\n got" << Show(view) << "\n expected"
                          << Show(expected);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(daysWithAlmanac, DaysBetween(kLastLunarYear, 12, 31, kFirstLunarYear, 1, 1) + 1);
}

TEST(AlmanacView, DaysWithoutAnAlmanacOrNoDate)
{
    EXPECT_EQ(GetNoAlmanacText(), Gbk(U8(u8"黄历只载1645年至2300年")));
    struct Case {
        int year, month, day;
        const char* date; // "" for no real date, nullptr: not looked at
    } const cases[] = {
        {1644, 12, 31, "1644年12月31日 星期六"},
        {2301, 1, 1, "2301年1月1日 星期二"},
        {-4713, 1, 1, nullptr},
        {2025, 2, 29, ""},
        {2025, 13, 1, ""},
        {2025, 0, 1, ""},
        {0, 0, 0, ""},
        {INT_MIN, INT_MIN, INT_MIN, ""},
        {INT_MAX, 12, 31, nullptr},
        {2025, INT_MAX, 1, ""},
        {2025, 1, INT_MIN, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const AlmanacView view = BuildAlmanacView(c.year, c.month, c.day);
        if (c.date) {
            EXPECT_EQ(view[kAlmanacDateRow], c.date);
        }
        EXPECT_EQ(view[kAlmanacYiRow], view[kAlmanacDateRow].empty() ? "" : GetNoAlmanacText());
        for (int row = kAlmanacJiRow; row < kAlmanacViewRows; ++row)
            EXPECT_EQ(view[row], "") << "row " << row;
    }
}
