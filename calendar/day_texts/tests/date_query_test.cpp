/*
 * Tests the date query behind the Gregorian and lunar pickers: year texts with Qing reign years,
 * month lists with a leap item, finding a month by its text, month lengths, and FindSolarDate
 * turning a lunar date into its Gregorian day. Texts reduces a month list to its strings so whole
 * lists compare in one assertion. The sweeps run over every year from kFirstLunarYear to
 * kLastLunarYear and check the query against the engine's LeapMonth and SolarToLunar. The query's
 * month items and day counts must therefore agree with the engine across the whole lunar table.
 */
#include "date_query.h"

#include "calendar_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Keeps each item's text in order and drops nMonth and bLeap, so a list can be compared with a
// vector of plain strings.
std::vector<std::string> Texts(const std::vector<QueryMonthItem>& items)
{
    std::vector<std::string> texts;
    for (const QueryMonthItem& item : items)
        texts.push_back(item.text);
    return texts;
}

// The expected list when no leap item appears: Gregorian mode, or a lunar year without a leap
// month.
const std::vector<std::string> kTwelve = {"1", "2", "3", "4",  "5",  "6",
                                          "7", "8", "9", "10", "11", "12"};

// The window reads the year back as the number its item starts with.
TEST(QueryYears, ReignYearsBesideTheNumber)
{
    struct Case {
        int year;
        const char* text;
    } const cases[] = {
        {1644, "1644 顺治元年"},
        {1645, "1645 顺治二年"},
        {1884, "1884 光绪十年"},
        {1911, "1911 宣统三年"},
        {1912, "1912"},
        {2300, "2300"},
        {1643, "1643"},
        {0, "0"},
        {-5, "-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetQueryYearText(c.year), c.text);
        // std::atoi stops at the first blank, so "1884 光绪十年" reads back as 1884; the non-reign
        // years, including 0 and -5, must read back the same way.
        EXPECT_EQ(std::atoi(GetQueryYearText(c.year).c_str()), c.year);
    }
}

TEST(QueryMonths, LeapItemOnlyInLunarModeRightAfterItsMonth)
{
    std::vector<QueryMonthItem> lunar2009 = GetQueryMonths(2009, true);
    std::vector<std::string> expected = {"1", "2", "3", "4",  "5",  "5(闰)", "6",
                                         "7", "8", "9", "10", "11", "12"};
    EXPECT_EQ(Texts(lunar2009), expected);
    // In 2009 the leap fifth month is index 5, right after the regular fifth at index 4, so from
    // index 6 on each index is one ahead of its month.
    EXPECT_EQ(lunar2009[5].nMonth, 5);
    EXPECT_TRUE(lunar2009[5].bLeap);
    EXPECT_EQ(lunar2009[6].nMonth, 6);
    EXPECT_FALSE(lunar2009[6].bLeap);
    EXPECT_FALSE(lunar2009[4].bLeap);

    EXPECT_EQ(Texts(GetQueryMonths(2009, false)), kTwelve);
    EXPECT_EQ(Texts(GetQueryMonths(2010, true)), kTwelve); // no leap month
    EXPECT_EQ(Texts(GetQueryMonths(1984, true))[10], "10(闰)");
    EXPECT_EQ(Texts(GetQueryMonths(1900, true))[8], "8(闰)");
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        std::vector<QueryMonthItem> items = GetQueryMonths(year, true);
        int leap = LeapMonth(year);
        ASSERT_EQ(items.size(), leap ? 13u : 12u) << year;
        // With leap month L, index i names month i + 1 while i < L and month i from i = L on; for
        // L = 5, index 5 is the leap fifth and index 6 is month 6.
        for (size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(items[i].nMonth,
                      static_cast<int>(i) + 1 - (leap && static_cast<int>(i) >= leap))
                << year;
    }
}

TEST(QueryMonths, FindByExactText)
{
    std::vector<QueryMonthItem> items = GetQueryMonths(2009, true);
    // FindQueryMonth returns an item's index by exact text: "5(闰)" is 5, "5" is 4, and "12" is 12
    // because the leap item pushes it back one place; no match, including an empty text, gives -1.
    EXPECT_EQ(FindQueryMonth(items, "5(闰)"), 5);
    EXPECT_EQ(FindQueryMonth(items, "5"), 4);
    EXPECT_EQ(FindQueryMonth(items, "12"), 12);
    EXPECT_EQ(FindQueryMonth(GetQueryMonths(2009, false), "5(闰)"), -1);
    EXPECT_EQ(FindQueryMonth(items, ""), -1);
}

TEST(QueryDays, LengthOfTheChosenMonth)
{
    struct Case {
        int year, month;
        bool lunar, leap;
        int days;
    } const cases[] = {
        {2009, 2, false, false, 28}, {2008, 2, false, false, 29},
        {1900, 2, false, false, 28}, {2000, 2, false, false, 29},
        {2009, 4, false, false, 30}, {2009, 12, false, false, 31},
        {2009, 5, true, false, 30}, // regular fifth month of lunar 2009
        {2009, 5, true, true, 29},  // its leap month
        {2009, 6, true, false, 29},  {1941, 6, true, true, 30},
        {2009, 4, true, true, 0}, // no leap fourth month in 2009
        {2010, 0, true, true, 0}, // a leap item left over from another year
        {2009, 13, false, false, 0}, {2009, 13, true, false, 0},
    };
    // A month that does not exist gives 0 days: a leap flag for a month that is not leap in that
    // year, month 0, or month 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) +
                     (c.lunar ? " lunar" : "") + (c.leap ? " leap" : ""));
        EXPECT_EQ(GetQueryDayCount(c.year, c.month, c.lunar, c.leap), c.days);
    }
}

TEST(FindSolarDate, KnownLunarDates)
{
    struct Case {
        int year, month, day;
        bool leap;
        DayDate found;
    } const cases[] = {
        {2009, 5, 1, true, {2009, 6, 23}},
        {2009, 5, 1, false, {2009, 5, 24}},
        {2009, 5, 30, false, {2009, 6, 22}},
        {2009, 5, 29, true, {2009, 7, 21}},
        {2009, 1, 1, false, {2009, 1, 26}},
        {1900, 1, 1, false, {1900, 1, 31}},
        {1900, 8, 1, true, {1900, 9, 24}},
        {2023, 2, 1, true, {2023, 3, 22}},
        {2023, 2, 29, true, {2023, 4, 19}},
        {2033, 11, 1, true, {2033, 12, 22}},
        {1941, 6, 30, true, {1941, 8, 22}},
        {2050, 12, 29, false, {2051, 2, 10}},
        {2051, 1, 1, false, {2051, 2, 11}},
        {2090, 8, 1, true, {2090, 9, 24}},
        {2090, 8, 29, true, {2090, 10, 22}},
        {2099, 2, 1, true, {2099, 3, 22}},
        {2100, 12, 29, false, {2101, 1, 28}},
        // The first and last day of the lunar table, 1933's mended sixth
        // month and a leap first month.
        {1645, 1, 1, false, {1645, 1, 28}},
        {2300, 12, 30, false, {2301, 2, 9}},
        {1933, 6, 1, false, {1933, 7, 23}},
        {1933, 5, 30, true, {1933, 7, 22}},
        {2262, 1, 1, true, {2262, 2, 20}},
        // The twelfth month of 2049 runs into January 2050.
        {2049, 12, 1, false, {2049, 12, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day) + (c.leap ? " leap" : ""));
        DayDate found;
        ASSERT_TRUE(FindSolarDate(c.year, c.month, c.day, c.leap, found));
        EXPECT_EQ(found, c.found);
    }
    // The twelfth month of lunar 2049 begins on 2049-12-25, so its 20th day falls in January 2050
    // and the found year is the next Gregorian year.
    DayDate late;
    ASSERT_TRUE(FindSolarDate(2049, 12, 20, false, late));
    EXPECT_EQ(late.nYear, 2050);
    EXPECT_EQ(late.nMonth, 1);
}

TEST(FindSolarDate, DatesThatDoNotExist)
{
    struct Case {
        int year, month, day;
        bool leap;
    } const cases[] = {
        {2009, 5, 30, true},  // the leap fifth month has 29 days
        {2009, 6, 30, false}, // the sixth month has 29
        {2009, 4, 1, true},   // no leap fourth month
        {2010, 5, 1, true},   // no leap month at all
        {2009, 0, 1, false},
        {2009, 13, 1, false},
        {2009, 1, 0, false},
        {2009, 1, 31, false},
        {1644, 12, 1, false}, // outside the lunar table
        {2301, 1, 1, false},
        {2100, 12, 30, false}, // 2100's last month has 29 days
        // 1941: regular sixth month 29 days, leap sixth month 30 days. Day 30
        // exists in the leap month only, so only the leap query finds it.
        {1941, 6, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day) + (c.leap ? " leap" : ""));
        // Filled with a known value first, so the check after the call shows that a failed lookup
        // leaves the output unwritten.
        DayDate found{1, 2, 3};
        EXPECT_FALSE(FindSolarDate(c.year, c.month, c.day, c.leap, found));
        EXPECT_EQ(found, (DayDate{1, 2, 3})); // untouched
    }
    DayDate leap30;
    // The converse of the last failing case: day 30 exists only in 1941's leap sixth month, and
    // SolarToLunar on the found date gives back month 6, day 30, leap.
    ASSERT_TRUE(FindSolarDate(1941, 6, 30, true, leap30));
    LunarDate back{leap30.nYear, leap30.nMonth, leap30.nDay};
    SolarToLunar(back);
    EXPECT_EQ(back.nMonth, 6);
    EXPECT_EQ(back.nDay, 30);
    EXPECT_TRUE(back.bLeap);
}

// The first and last day of every lunar month and leap month of the table
// lead back to themselves.
TEST(FindSolarDate, SweepOfEveryLunarMonth)
{
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        for (const QueryMonthItem& item : GetQueryMonths(year, true)) {
            int length = GetQueryDayCount(year, item.nMonth, true, item.bLeap);
            // Every month of the table has 29 or 30 days; checking its first and last day tests
            // both ends of each month against SolarToLunar.
            ASSERT_TRUE(length == 29 || length == 30);
            for (int day : {1, length}) {
                SCOPED_TRACE(std::to_string(year) + " " + item.text + " " + std::to_string(day));
                DayDate found;
                ASSERT_TRUE(FindSolarDate(year, item.nMonth, day, item.bLeap, found));
                LunarDate back{found.nYear, found.nMonth, found.nDay};
                SolarToLunar(back);
                ASSERT_EQ(back.nYear, year);
                ASSERT_EQ(back.nMonth, item.nMonth);
                ASSERT_EQ(back.nDay, day);
                ASSERT_EQ(back.bLeap, item.bLeap);
            }
        }
    }
}

} // namespace
