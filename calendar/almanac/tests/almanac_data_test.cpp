// Every day's almanac against a plain reading of the data files and the
// rules that come with them. The month's branch is followed here from the
// days of the sectional terms, apart from the stem-branch month.
#include "almanac.h"

#include "calendar_engine.h"
#include "day_texts.h"
#include "iconv_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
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

// The rows of a data file past its comments and header, fields in GBK.
std::vector<std::vector<std::string>> ReadRows(const char* path, std::size_t fieldCount)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<std::vector<std::string>> rows;
    bool header = true;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        if (std::exchange(header, false))
            continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(Gbk(field));
        EXPECT_EQ(fields.size(), fieldCount) << path << ":" << number;
        if (fields.size() == fieldCount)
            rows.push_back(fields);
    }
    return rows;
}

struct Data {
    // (month branch, day stem-branch) -> (宜, 忌)
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> yiji;
    std::map<std::string, std::string> pengzu; // stem or branch -> saying
};

Data ReadData()
{
    Data data;
    for (const auto& row : ReadRows(ZEL_ALMANAC_YIJI, 4))
        data.yiji[{row[0], row[1]}] = {row[2], row[3]};
    for (const auto& row : ReadRows(ZEL_ALMANAC_PENGZU, 2))
        data.pengzu[row[0]] = row[1];
    return data;
}

std::string Saying(const Data& data, const std::string& stemOrBranch)
{
    const auto saying = data.pengzu.find(stemOrBranch);
    return saying == data.pengzu.end() ? "" : saying->second;
}

std::string CycleName(int index)
{
    return g_Stems[index % 10] + g_Branches[index % 12];
}

// The rules as the data's README words them.
std::string Jianchu(int monthBranch, int dayBranch)
{
    static const char* const names[] = {"建", "除", "满", "平", "定", "执",
                                        "破", "危", "成", "收", "开", "闭"};
    return names[(dayBranch - monthBranch + 12) % 12];
}

std::string Sha(int dayBranch)
{
    static const struct {
        const char* branches[3];
        const char* direction;
    } triads[] = {{{"申", "子", "辰"}, "南"},
                  {{"巳", "酉", "丑"}, "东"},
                  {{"寅", "午", "戌"}, "北"},
                  {{"亥", "卯", "未"}, "西"}};
    for (const auto& triad : triads) {
        for (const char* branch : triad.branches) {
            if (g_Branches[dayBranch] == branch)
                return triad.direction;
        }
    }
    ADD_FAILURE() << "no triad for branch " << dayBranch;
    return "";
}

DayAlmanac Expected(const Data& data, int monthBranch, int dayCycle)
{
    const int dayBranch = dayCycle % 12;
    const int clashCycle = (dayCycle + 60 - 6) % 60;
    DayAlmanac almanac;
    const auto row = data.yiji.find({g_Branches[monthBranch], CycleName(dayCycle)});
    if (row != data.yiji.end()) {
        almanac.yi = row->second.first;
        almanac.ji = row->second.second;
    }
    almanac.jianchu = Jianchu(monthBranch, dayBranch);
    almanac.chongsha = "冲" + g_Animals[(dayBranch + 6) % 12] + "(" + CycleName(clashCycle) +
                       ")煞" + Sha(dayBranch);
    almanac.pengzu =
        Saying(data, g_Stems[dayCycle % 10]) + " " + Saying(data, g_Branches[dayBranch]);
    return almanac;
}

std::string Show(const DayAlmanac& a)
{
    return GbkForTerminal(a.yi + " | " + a.ji + " | " + a.jianchu + " | " + a.chongsha + " | " +
                          a.pengzu);
}

bool Same(const DayAlmanac& a, const DayAlmanac& b)
{
    return a.yi == b.yi && a.ji == b.ji && a.jianchu == b.jianchu && a.chongsha == b.chongsha &&
           a.pengzu == b.pengzu;
}

} // namespace

TEST(AlmanacData, FilesHoldEveryRowAndSaying)
{
    const Data data = ReadData();
    EXPECT_EQ(data.yiji.size(), 12u * 60u);
    EXPECT_EQ(data.pengzu.size(), 10u + 12u);
}

// From two months before the listed years to a few days after them: the
// month's branch is unknown until the walk meets its first sectional term,
// then moves on at each one (小寒, term 0, starts 丑).
TEST(AlmanacData, EveryDayAgreesWithTheFilesAndRules)
{
    const Data data = ReadData();
    const DayDate first = {kFirstLunarYear, 1, 1}, last = {kLastLunarYear, 12, 31};
    int monthBranch = -1;
    int mismatches = 0, days = 0;
    std::set<std::pair<int, int>> rowsSeen;
    const DayDate walkEnd = {kLastLunarYear + 1, 1, 5};
    for (DayDate d = {kFirstLunarYear - 1, 11, 1};; d = NextDay(d)) {
        const int term = GetTermOfDay(d.nYear, d.nMonth, d.nDay);
        if (term >= 0 && term % 2 == 0)
            monthBranch = (term / 2 + 1) % 12;
        const DayAlmanac almanac = GetDayAlmanac(d.nYear, d.nMonth, d.nDay);
        const bool listed = d.nYear >= first.nYear && d.nYear <= last.nYear;
        DayAlmanac expected;
        if (listed) {
            ASSERT_GE(monthBranch, 0) << "no sectional term before the first listed day";
            const int dayCycle =
                (DaysBetween(d.nYear, d.nMonth, d.nDay, 1900, 1, 31) % 60 + 60 + 40) % 60;
            expected = Expected(data, monthBranch, dayCycle);
            rowsSeen.insert({monthBranch, dayCycle});
            ++days;
        }
        if (!Same(almanac, expected) && ++mismatches <= 10)
            ADD_FAILURE() << d.nYear << "-" << d.nMonth << "-" << d.nDay << "\n  got      "
                          << Show(almanac) << "\n  expected " << Show(expected);
        if (d == walkEnd)
            break;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(
        days,
        DaysBetween(last.nYear, last.nMonth, last.nDay, first.nYear, first.nMonth, first.nDay) + 1);
    // Every row of the table was looked at.
    EXPECT_EQ(rowsSeen.size(), 12u * 60u);
}

// The compiler's GBK against iconv's, for the texts put together in code: the
// full-width blank, the ellipsis and the rules' words.
TEST(AlmanacData, BytesAreGbk)
{
    const DayAlmanac almanac = GetDayAlmanac(2025, 1, 1);
    EXPECT_EQ(GetAlmanacTipLine(almanac), Gbk(U8(u8"破日　冲鼠(甲子)煞北")));
    EXPECT_EQ(almanac.pengzu, Gbk(U8(u8"庚不经络织机虚张 午不苫盖屋主更张")));
    const auto width = [](const std::string& gbk) { return static_cast<int>(gbk.size()); };
    EXPECT_EQ(WrapAlmanacWords(kAlmanacJiLabel, almanac.ji + " " + almanac.yi, width, 8),
              (std::vector<std::string>{Gbk(U8(u8"忌：移徙")), Gbk(U8(u8"入宅 …"))}));
}
