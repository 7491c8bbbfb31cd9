// The almanac's texts on known days and its wrapping for the tip; every day
// against the data files is almanac_data_test.cpp.
#include "almanac.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Half-width units: a GBK character is two, a blank one, as in the tip's font.
int ByteWidth(const std::string& gbk)
{
    return static_cast<int>(gbk.size());
}

} // namespace

// A published almanac page: 2025-01-01, 子月 庚午日.
TEST(Almanac, PublishedDay)
{
    const DayAlmanac almanac = GetDayAlmanac(2025, 1, 1);
    EXPECT_EQ(almanac.yi, "破屋 坏垣 治病 馀事勿取");
    EXPECT_EQ(almanac.ji, "移徙 入宅");
    EXPECT_EQ(almanac.jianchu, "破");
    EXPECT_EQ(almanac.chongsha, "冲鼠(甲子)煞北");
    EXPECT_EQ(almanac.pengzu, "庚不经络织机虚张 午不苫盖屋主更张");
    EXPECT_EQ(GetAlmanacTipLine(almanac), "破日\u3000冲鼠(甲子)煞北");
    EXPECT_EQ(BuildAlmanacTipLines(almanac, ByteWidth, 200),
              (std::vector<std::string>{"宜：破屋 坏垣 治病 馀事勿取", "忌：移徙 入宅",
                                        "破日\u3000冲鼠(甲子)煞北"}));
}

// 建除 by hand from the term days (小寒 1900-01-06, 2025-01-05; 立春
// 2025-02-03; 大雪 2100-12-07): on a sectional term's day the month's branch
// moves on with the day's, so the value of the day before repeats. The ends
// of the listed years lie before the lunar table and after its last new year.
TEST(Almanac, JianchuAndChongshaAroundTermsAndAtTheEnds)
{
    struct Case {
        int year, month, day;
        const char* jianchu;
        const char* chongsha;
    } const cases[] = {
        {1900, 1, 1, "开", "冲龙(戊辰)煞北"},   // 子月 甲戌日
        {1900, 1, 5, "满", "冲猴(壬申)煞北"},   // 子月 戊寅日
        {1900, 1, 6, "满", "冲鸡(癸酉)煞西"},   // 丑月 己卯日
        {2025, 1, 4, "收", "冲兔(丁卯)煞东"},   // 子月 癸酉日
        {2025, 1, 5, "收", "冲龙(戊辰)煞北"},   // 丑月 甲戌日
        {2025, 1, 7, "闭", "冲马(庚午)煞南"},   // 丑月 丙子日
        {2025, 2, 2, "除", "冲猴(丙申)煞北"},   // 丑月 壬寅日
        {2025, 2, 3, "除", "冲鸡(丁酉)煞西"},   // 寅月 癸卯日
        {2100, 12, 31, "危", "冲牛(辛丑)煞西"}, // 子月 丁未日
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const DayAlmanac almanac = GetDayAlmanac(c.year, c.month, c.day);
        EXPECT_EQ(almanac.jianchu, c.jianchu);
        EXPECT_EQ(almanac.chongsha, c.chongsha);
        EXPECT_FALSE(almanac.yi.empty());
        EXPECT_FALSE(almanac.ji.empty());
        EXPECT_FALSE(almanac.pengzu.empty());
    }
}

TEST(Almanac, NoneOutsideTheListedYearsOrForNoDate)
{
    struct Case {
        int year, month, day;
    } const cases[] = {
        {1644, 12, 31},  {2301, 1, 1},       {2025, 13, 1},      {2025, 0, 1},
        {2025, 1, 0},    {2025, 1, 32},      {2009, 2, 29},      {INT_MIN, 1, 1},
        {INT_MAX, 1, 1}, {2025, INT_MIN, 1}, {2025, 1, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const DayAlmanac almanac = GetDayAlmanac(c.year, c.month, c.day);
        EXPECT_EQ(almanac.yi, "");
        EXPECT_EQ(almanac.ji, "");
        EXPECT_EQ(almanac.jianchu, "");
        EXPECT_EQ(almanac.chongsha, "");
        EXPECT_EQ(almanac.pengzu, "");
        EXPECT_EQ(GetAlmanacTipLine(almanac), "");
        EXPECT_TRUE(BuildAlmanacTipLines(almanac, ByteWidth, 200).empty());
    }
}

// Widths in half-width units: "宜：" is 4, "祭祀" 4, a blank 1, "…" 2.
TEST(AlmanacWrap, Cases)
{
    struct Case {
        const char* words;
        int maxWidth;
        std::vector<std::string> lines;
    } const cases[] = {
        {"祭祀 祈福 求嗣", 18, {"宜：祭祀 祈福 求嗣"}}, // just fits
        {"祭祀 祈福 求嗣", 17, {"宜：祭祀 祈福", "求嗣"}},
        {"祭祀 祈福 求嗣 开光 出行", 13, {"宜：祭祀 祈福", "求嗣 开光 …"}},
        // "祈福 求嗣" fits the second line, but not with " …" after it.
        {"祭祀 祈福 求嗣 开光 出行", 11, {"宜：祭祀", "祈福 …"}},
        // A word too wide for the first line, then for the second.
        {"修饰垣墙平治道涂", 12, {"宜：修饰垣…"}},
        {"祭祀 修饰垣墙平治道涂", 12, {"宜：祭祀", "修饰垣墙平…"}},
        // The second line's first word fits, but not with " …".
        {"祭 祈福 求嗣", 6, {"宜：祭", "祈福…"}},
        {"无", 6, {"宜：无"}},
        {"祭祀", 0, {"宜：…"}},
        {"", 100, {}},
        {"  ", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.maxWidth << ", words of "
                                        << std::string(c.words).size() << " bytes");
        EXPECT_EQ(WrapAlmanacWords(kAlmanacYiLabel, c.words, ByteWidth, c.maxWidth), c.lines);
    }
}

// Every width from the label's up, on the longest words of a real day: at
// most two lines within the width, as many words on the first as fit, and
// the words shown are the day's, in order, whole but for a cut last one.
TEST(AlmanacWrap, EveryWidthKeepsTheWordsInOrder)
{
    const std::string label = kAlmanacJiLabel;
    const std::string words = GetDayAlmanac(1900, 1, 1).yi; // 23 words
    ASSERT_GT(words.size(), 60u);
    for (int width = ByteWidth(label) + 2; width <= ByteWidth(label + words) + 1; ++width) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const std::vector<std::string> lines = WrapAlmanacWords(label, words, ByteWidth, width);
        ASSERT_GE(lines.size(), 1u);
        ASSERT_LE(lines.size(), 2u);
        for (const std::string& line : lines)
            EXPECT_LE(ByteWidth(line), width) << line.size();
        ASSERT_EQ(lines[0].compare(0, label.size(), label), 0);
        std::string shown = lines[0].substr(label.size());
        if (lines.size() == 2) {
            // The first line took every word that fit.
            const std::string rest = words.substr(shown.size() + 1);
            const std::string next = rest.substr(0, rest.find(' '));
            EXPECT_GT(ByteWidth(lines[0] + " " + next), width);
            shown += " " + lines[1];
        }
        const bool cut = shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "…") == 0;
        if (!cut) {
            EXPECT_EQ(shown, words);
            continue;
        }
        shown.resize(shown.size() - 2);
        if (!shown.empty() && shown.back() == ' ')
            shown.pop_back(); // after whole words
        EXPECT_EQ(words.compare(0, shown.size(), shown), 0);
        EXPECT_LT(shown.size(), words.size());
    }
}
