#include "calendar_engine.h"
#include "reference_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>

namespace {

int EntryCount(const std::string* table)
{
    int n = 0;
    while (!table[n].empty())
        ++n;
    return n;
}

} // namespace

TEST(Festivals, Tables)
{
    EXPECT_EQ(EntryCount(g_SolarFestivals), 101);
    EXPECT_EQ(EntryCount(g_LunarFestivals), 12);
    EXPECT_EQ(EntryCount(g_WeekFestivals), 11);
    EXPECT_EQ(g_SolarFestivals[0], "0101 元旦节");
    EXPECT_EQ(g_SolarFestivals[100], "1226 毛泽东诞辰纪念");
    EXPECT_EQ(g_LunarFestivals[10], "1223 小年");
    EXPECT_EQ(g_LunarFestivals[11], "0100 除夕");
    EXPECT_EQ(g_WeekFestivals[10], "1144 感恩节");
}

TEST(Festivals, SolarAndLunar)
{
    struct Case {
        int year, month, day;
        const char* solar;
    } solar[] = {
        {2009, 3, 12, "植树节 孙中山逝世纪念日"},
        {1950, 3, 12, "植树节 孙中山逝世纪念日"},
        {2009, 2, 29, ""},
        {2009, 1, 1, "元旦节"},
        {2009, 1, 2, ""},
        {2009, 12, 13, "南京大屠杀(1937年)纪念日！紧记血泪史！"},
        {2009, 9, 18, "九·一八事变纪念日"},
        {2009, 12, 26, "毛泽东诞辰纪念"},
    };
    for (const Case& c : solar)
        EXPECT_EQ(GetSolarFestival(c.year, c.month, c.day), c.solar) << c.month << "-" << c.day;

    EXPECT_EQ(GetLunarFestival(2009, 8, 15, false), "中秋节");
    EXPECT_EQ(GetLunarFestival(1900, 8, 15, false), "中秋节");
    EXPECT_EQ(GetLunarFestival(2009, 1, 1, false), "春节");
    EXPECT_EQ(GetLunarFestival(2009, 12, 23, false), "小年");
    EXPECT_EQ(GetLunarFestival(2009, 12, 22, false), "");
    // A leap month keeps none of its ordinary month's festivals.
    EXPECT_EQ(GetLunarFestival(2009, 5, 5, true), "");
    EXPECT_EQ(GetLunarFestival(1900, 8, 15, true), "");
    EXPECT_EQ(GetLunarFestival(2014, 9, 9, true), "");
    EXPECT_EQ(GetLunarFestival(2006, 7, 7, true), "");
}

// Every lunar festival once in every lunar year of the table, on the day of
// its ordinary month: 端午节 2009 on 28 May, not again in the leap fifth month.
TEST(Festivals, LunarFestivalsOnceAYear)
{
    std::map<std::pair<int, std::string>, int> seen;
    ForEachDay(kDomainFirst, kDomainLast, [&](Ymd d) {
        LunarDate lunar = Convert(d);
        std::string text = GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap);
        if (!text.empty())
            ++seen[{lunar.nYear, text}];
        if (text == "端午节" && lunar.nYear == 2009) {
            EXPECT_TRUE(d == (Ymd{2009, 5, 28})) << d.month << "-" << d.day;
        }
    });
    EXPECT_EQ(seen.size(), static_cast<size_t>(12 * kLunarYearCount));
    for (const auto& [key, count] : seen)
        EXPECT_EQ(count, 1) << key.first << " " << key.second;
}

// 除夕 is the last day of the twelfth month, whichever length it has.
TEST(Festivals, NewYearsEve)
{
    EXPECT_EQ(LunarMonthDays(2008, 12), 30);
    EXPECT_EQ(GetLunarFestival(2008, 12, 30, false), "除夕");
    EXPECT_EQ(GetLunarFestival(2008, 12, 29, false), "");
    EXPECT_EQ(LunarMonthDays(2011, 12), 29);
    EXPECT_EQ(GetLunarFestival(2011, 12, 29, false), "除夕");
    EXPECT_EQ(GetLunarFestival(2011, 12, 30, false), "");
    EXPECT_EQ(GetLunarFestival(2009, 11, 29, false), "");
    EXPECT_EQ(GetLunarFestival(0, 12, 30, false), "");
    // The eve of every new year in the table, found from the Gregorian side.
    for (int year = 1901; year <= 2100; ++year) {
        Ymd newYear{};
        for (Ymd d{year, 1, 19}; d.month < 3; d = NextDay(d)) {
            LunarDate lunar = Convert(d);
            if (lunar.nMonth == 1 && lunar.nDay == 1) {
                newYear = d;
                break;
            }
        }
        ASSERT_NE(newYear.year, 0) << year;
        LunarDate eve = Convert(PrevDay(newYear));
        EXPECT_EQ(GetLunarFestival(eve.nYear, eve.nMonth, eve.nDay, eve.bLeap), "除夕") << year;
    }
}

TEST(Festivals, WeekRules)
{
    struct Case {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2009, 5, 10, "国际母亲节"},
        {2009, 11, 26, "感恩节"},
        // Thanksgiving is the fourth Thursday even when 1 November is a Thursday.
        {2012, 11, 22, "感恩节"},
        {2012, 11, 29, ""},
        // The leprosy day is on the last Sunday of January only.
        {2009, 1, 25, "世界麻风日"},
        {2012, 1, 22, ""},
        {2012, 1, 29, "世界麻风日"},
        {2009, 9, 27, "国际聋人节 世界儿童日"},
        {2009, 10, 5, "国际住房日"},
        {2009, 10, 7, "国际减轻自然灾害日(减灾日)"},
        {2009, 6, 21, "父亲节"},
        // The third Tuesday of September was 国际和平日 until 2001.
        {1998, 9, 15, "国际和平日"},
        // September 2013 has five Sundays; 2009 has four, and the fourth one
        // already has its own entry.
        {2013, 9, 29, "世界海事日"},
        {2013, 9, 22, "国际聋人节 世界儿童日"},
        {2009, 9, 20, ""},
        {2009, 5, 11, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWeekFestival(c.year, c.month, c.day), c.text)
            << c.year << "-" << c.month << "-" << c.day;
}

// A name is shown from its first year to its last: the rest of its entry
// stays, joined by single blanks.
TEST(Festivals, NamesOnlyInTheirYears)
{
    enum Table { Solar, Week, Lunar };
    struct Case {
        Table table;
        int year, month, day;
        const char* text;
    } cases[] = {
        // 香港回归纪念日 from 1997, 中共诞辰 from 1921, 世界建筑日 1985..1995.
        {Solar, 1920, 7, 1, ""},
        {Solar, 1933, 7, 1, "中共诞辰"},
        {Solar, 1990, 7, 1, "中共诞辰 世界建筑日"},
        {Solar, 1995, 7, 1, "中共诞辰 世界建筑日"},
        {Solar, 1996, 7, 1, "中共诞辰"},
        {Solar, 1997, 7, 1, "香港回归纪念日 中共诞辰"},
        // The May Day days off: 2000..2007 and again from 2025.
        {Solar, 1999, 5, 2, ""},
        {Solar, 2000, 5, 2, "劳动节假日"},
        {Solar, 2007, 5, 2, "劳动节假日"},
        {Solar, 2008, 5, 2, ""},
        {Solar, 2024, 5, 2, ""},
        {Solar, 2025, 5, 2, "劳动节假日"},
        {Solar, 2025, 5, 3, ""},
        {Solar, 1700, 10, 1, ""},
        {Solar, 1949, 10, 1, ""},
        {Solar, 1950, 10, 1, "国庆节"},
        {Solar, 1990, 10, 1, "国庆节 世界音乐日"},
        {Solar, 2009, 10, 1, "国庆节 世界音乐日 国际老人节"},
        {Solar, 1983, 10, 9, "世界邮政日 万国邮联日"},
        {Solar, 1984, 10, 9, "世界邮政日"},
        {Solar, 1968, 10, 9, ""},
        // What has been kept since before 1645, and holds in any year.
        {Solar, 1645, 12, 25, "圣诞节"},
        {Solar, 1645, 2, 14, "情人节"},
        {Solar, 1645, 9, 28, "孔子诞辰"},
        {Solar, 1645, 1, 1, ""},
        {Solar, INT_MIN, 12, 24, "平安夜"},
        {Solar, INT_MAX, 4, 1, "愚人节 全国爱国卫生运动月(四月) 税收宣传月(四月)"},
        {Solar, INT_MIN, 4, 1, "愚人节"},
        {Lunar, 1645, 1, 1, "春节"},
        {Lunar, 1645, 8, 15, "中秋节"},
        {Lunar, 1645, 12, 23, "小年"},
        {Lunar, INT_MIN, 5, 5, "端午节"},
        {Lunar, INT_MAX, 9, 9, "重阳节"},
        // The fourth Sunday of September: 世界儿童日 from 1954, 国际聋人节 from 1958.
        {Week, 1953, 9, 27, ""},
        {Week, 1955, 9, 25, "世界儿童日"},
        {Week, 1958, 9, 28, "国际聋人节 世界儿童日"},
        // The last Sunday of September, 世界海事日 from 1980: 1979 had five.
        {Week, 1979, 9, 30, ""},
        {Week, 1984, 9, 30, "世界海事日"},
        // The first Wednesday of October, 减灾日 1990..2009.
        {Week, 1989, 10, 4, ""},
        {Week, 2009, 10, 7, "国际减轻自然灾害日(减灾日)"},
        {Week, 2010, 10, 6, ""},
        {Week, 1941, 11, 27, ""},
        {Week, 1942, 11, 26, "感恩节"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        switch (c.table) {
        case Solar: EXPECT_EQ(GetSolarFestival(c.year, c.month, c.day), c.text); break;
        case Week: EXPECT_EQ(GetWeekFestival(c.year, c.month, c.day), c.text); break;
        case Lunar: EXPECT_EQ(GetLunarFestival(c.year, c.month, c.day, false), c.text); break;
        }
    }
    // 除夕 as far back as the lunar table reaches.
    EXPECT_EQ(GetLunarFestival(kFirstLunarYear, 12, LunarMonthDays(kFirstLunarYear, 12), false),
              "除夕");
}

// Every day of the domain, looked up directly and by walking the tables.
TEST(Festivals, DirectLookupsMatchTableSearch)
{
    int failures = 0;
    ForEachDay(kDomainFirst, kDomainLast, [&](Ymd d) {
        LunarDate lunar = Convert(d);
        bool ok =
            GetSolarFestival(d.year, d.month, d.day) ==
                reference::GetSolarFestival(d.year, d.month, d.day) &&
            GetWeekFestival(d.year, d.month, d.day) ==
                reference::GetWeekFestival(d.year, d.month, d.day) &&
            GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap) ==
                reference::GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap);
        if (!ok && ++failures <= 10)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    });
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 30; ++day)
                for (bool leap : {false, true})
                    if (GetLunarFestival(year, month, day, leap) !=
                            reference::GetLunarFestival(year, month, day, leap) &&
                        ++failures <= 10)
                        ADD_FAILURE() << "lunar " << year << "/" << month << "/" << day;
    EXPECT_EQ(failures, 0);
}
