#include "calendar_engine.h"
#include "reference_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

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
        {2009, 9, 15, "国际和平日"},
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
