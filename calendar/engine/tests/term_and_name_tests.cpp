/*
 * Checks the engine's solar-term moments, near-term lookups, stem-branch names and short date
 * names against fixed cases, against the published moments of 1900..1949, and against the
 * reference forms over whole ranges of days. Moments are compared as second counts built from
 * DaysBetween, so a time is accepted within a minute of a published moment, or within one second
 * of the reference, instead of field by field. The sweeps walk every day with ForEachDay and
 * report each failing date through ADD_FAILURE without stopping, so one run lists every bad day.
 */
#include "calendar_engine.h"
#include "reference_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

namespace {

// Plain int fields, so that SYSTEMTIME's unsigned WORD fields and hand-written cases compare
// alike.
struct Moment {
    int year, month, day, hour, minute, second;
};

// Seconds from 1900-01-01 00:00 of the wall clock.
long long Seconds(const Moment& m)
{
    // The 86400LL literal makes the day term 64-bit before the hours are added. The tests use only
    // the difference of two such values, through llabs.
    return DaysBetween(m.year, m.month, m.day, 1900, 1, 1) * 86400LL + m.hour * 3600 +
           m.minute * 60 + m.second;
}

// Drops milliseconds and the weekday; the callers check those on the SYSTEMTIME itself.
Moment MomentOf(const SYSTEMTIME& st)
{
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

// The moments published for 1900..1949, China Standard Time, to the second.
struct ReferenceTerm {
    // term is the index into g_TermNames (0 is 小寒 in the cases below); the other fields are the
    // published date and time.
    int year, term, month, day, hour, minute, second;
};
const ReferenceTerm kReferenceTerms[] = {
#include "reference_terms.inc"
};
// There is one row per term for each of the 50 years 1900..1949, so the included table can neither
// miss a row nor add one.
static_assert(std::size(kReferenceTerms) == 50 * 24);

} // namespace

// Moments known from elsewhere, China Standard Time: within a minute, on
// their day, with the weekday of that day and whole seconds.
TEST(SolarTerms, KnownMoments)
{
    // weekday counts from 0 for Sunday, as SYSTEMTIME does. 2009-02-04 was a Wednesday, so its
    // case has 3.
    struct Case {
        int year, term;
        Moment moment;
        int weekday;
    } cases[] = {
        {2009, 2, {2009, 2, 4, 0, 49, 0}, 3},      // 立春 2009, 00:49
        {2026, 10, {2026, 6, 5, 23, 48, 0}, 5},    // 芒种 2026, 23:48
        {1900, 0, {1900, 1, 6, 2, 3, 57}, 6},      // 小寒 1900
        {1949, 23, {1949, 12, 22, 12, 22, 51}, 4}, // 冬至 1949
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << " " << g_TermNames[c.term]);
        SYSTEMTIME st = GetTermTime(c.year, c.term);
        EXPECT_EQ(st.wYear, c.moment.year);
        EXPECT_EQ(st.wMonth, c.moment.month);
        EXPECT_EQ(st.wDay, c.moment.day);
        EXPECT_EQ(st.wDayOfWeek, c.weekday);
        EXPECT_EQ(st.wMilliseconds, 0);
        // The date fields must match exactly, but the time only within 60 seconds, because the
        // cases are given to the minute or to the second.
        EXPECT_LE(std::llabs(Seconds(MomentOf(st)) - Seconds(c.moment)), 60);
    }
}

// Every term of 1900..1949 within a minute of the published moment and on its
// day. Two published moments lie within that minute of midnight (1911's 立夏
// at 00:00:18, 1923's 雨水 at 23:59:40): there either day is right.
TEST(SolarTerms, PublishedMomentsOf1900To1949)
{
    // The largest deviation in seconds over all 1200 terms. It is recorded as a test property, so
    // a run shows how close the computation comes, not just that it passes.
    long long worst = 0;
    for (const ReferenceTerm& r : kReferenceTerms) {
        SCOPED_TRACE(::testing::Message() << r.year << " " << g_TermNames[r.term]);
        Moment published{r.year, r.month, r.day, r.hour, r.minute, r.second};
        SYSTEMTIME st = GetTermTime(r.year, r.term);
        long long off = std::llabs(Seconds(MomentOf(st)) - Seconds(published));
        worst = std::max(worst, off);
        EXPECT_LE(off, 60);
        // Seconds since the published day began. 1911's 立夏 at 00:00:18 gives 18, under 60, and
        // 1923's 雨水 at 23:59:40 gives 86380, at least 86340. Both therefore skip the day checks.
        long long fromMidnight = r.hour * 3600 + r.minute * 60 + r.second;
        bool nearMidnight = fromMidnight < 60 || fromMidnight >= 86400 - 60;
        if (!nearMidnight) {
            EXPECT_EQ(st.wMonth, r.month);
            EXPECT_EQ(st.wDay, r.day);
            EXPECT_EQ(GetTermName(r.year, r.month, r.day), g_TermNames[r.term]);
        }
    }
    RecordProperty("worst_seconds", static_cast<int>(worst));
}

TEST(SolarTerms, DaysOf2009)
{
    const int days[24][2] = {
        {1, 5}, {1, 20}, {2, 4},  {2, 18},  {3, 5},  {3, 20},  {4, 4},  {4, 20},
        {5, 5}, {5, 21}, {6, 5},  {6, 21},  {7, 7},  {7, 23},  {8, 7},  {8, 23},
        {9, 7}, {9, 23}, {10, 8}, {10, 23}, {11, 7}, {11, 22}, {12, 7}, {12, 22},
    };
    for (int term = 0; term < 24; ++term) {
        SCOPED_TRACE(g_TermNames[term]);
        SYSTEMTIME st = GetTermTime(2009, term);
        EXPECT_EQ(st.wMonth, days[term][0]);
        EXPECT_EQ(st.wDay, days[term][1]);
        EXPECT_EQ(GetTermName(2009, days[term][0], days[term][1]), g_TermNames[term]);
    }
    EXPECT_EQ(GetTermName(2009, 2, 4), "立春");
    EXPECT_EQ(GetTermName(2009, 2, 3), "");
}

// Every term of the table's years in its own month, at the moment of the
// straightforward computation (which halves the month instead of Newton's
// steps, so the two may round to neighbouring seconds), and a term name on
// exactly the days it gives.
TEST(SolarTerms, SweepOfTheTableYears)
{
    // The keys are (year, month, day). The later day sweep checks GetTermName against this set.
    std::set<std::tuple<int, int, int>> termDays; // the straightforward computation's
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        for (int term = 0; term < 24; ++term) {
            SYSTEMTIME st = GetTermTime(year, term);
            SYSTEMTIME ref = reference::GetTermTime(year, term);
            termDays.insert({ref.wYear, ref.wMonth, ref.wDay});
            // Each term must fall in month term / 2 + 1 of its own year (term 5 in March), on the
            // reference's day, and within a second of the reference's moment.
            if (st.wYear != year || st.wMonth != term / 2 + 1 || st.wDay != ref.wDay ||
                std::llabs(Seconds(MomentOf(st)) - Seconds(MomentOf(ref))) > 1)
                ADD_FAILURE() << year << " term " << term << ": " << st.wMonth << "-" << st.wDay
                              << " " << st.wHour << ":" << st.wMinute << ":" << st.wSecond;
        }
    }
    int named = 0;
    ForEachDay({kFirstLunarYear, 1, 1}, {kLastLunarYear, 12, 31}, [&](Ymd d) {
        std::string name = GetTermName(d.year, d.month, d.day);
        if (!name.empty())
            ++named;
        // This fails both when a day has a name that the reference gives no term to and when a
        // reference term day has no name.
        if (name.empty() == termDays.contains({d.year, d.month, d.day}))
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    });
    // With 24 names in each table year, this count also shows that no two terms share a day.
    EXPECT_EQ(named, kLunarYearCount * 24);
}

// Direction 1 looks back and direction 2 looks ahead to the nearest sectional term, counting whole
// days. Both skip a term that falls on the date itself: from 2009-02-04, the day of 立春, looking
// back gives 小寒 30 days earlier and looking ahead gives 惊蛰 29 days later. Any other direction
// gives an empty name and 0 days.
TEST(SolarTerms, NearTerms)
{
    struct Case {
        Ymd date;
        int direction;
        const char* name;
        int days;
    } cases[] = {
        {{2009, 2, 10}, 1, "立春", 6}, {{2009, 2, 10}, 2, "惊蛰", 23},
        {{2009, 2, 4}, 1, "小寒", 30}, {{2009, 2, 4}, 2, "惊蛰", 29},
        {{2009, 2, 3}, 1, "小寒", 29}, {{2009, 2, 3}, 2, "立春", 1},
        {{2009, 1, 3}, 1, "大雪", 27}, {{2009, 12, 20}, 2, "小寒", 16},
        {{2009, 2, 10}, 0, "", 0},     {{2009, 2, 10}, 3, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day
                                          << " " << c.direction);
        // Starts at -1, so the check shows that the call also writes 0 for a direction it rejects.
        int days = -1;
        EXPECT_EQ(GetNearTerm(c.date.year, c.date.month, c.date.day, c.direction, days), c.name);
        EXPECT_EQ(days, c.days);
    }
}

// Counting the answer's days back (or on) from the date lands on that term.
TEST(SolarTerms, NearTermsLandOnTheirTerm)
{
    ForEachDay({1901, 1, 1}, {2100, 12, 31}, [](Ymd d) {
        int back = 0;
        int ahead = 0;
        std::string last = GetNearTerm(d.year, d.month, d.day, 1, back);
        std::string next = GetNearTerm(d.year, d.month, d.day, 2, ahead);
        Ymd was = d;
        for (int i = 0; i < back; ++i)
            was = PrevDay(was);
        Ymd will = d;
        for (int i = 0; i < ahead; ++i)
            will = NextDay(will);
        // Both counts must fall in 1..32, and 1 rather than 0 is the minimum because the date's
        // own term is never the answer.
        bool ok = back >= 1 && back <= 32 && ahead >= 1 && ahead <= 32 && IsSectionalTerm(last) &&
                  IsSectionalTerm(next) && GetTermName(was.year, was.month, was.day) == last &&
                  GetTermName(will.year, will.month, will.day) == next;
        if (!ok)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    });
}

TEST(SolarTerms, SectionalTerms)
{
    // The sectional terms are the even indices of g_TermNames. The name must match as a whole, so
    // a trailing space or a prefix is not one.
    for (int term = 0; term < 24; ++term)
        EXPECT_EQ(IsSectionalTerm(g_TermNames[term]), term % 2 == 0) << term;
    EXPECT_FALSE(IsSectionalTerm(""));
    EXPECT_FALSE(IsSectionalTerm("立春 "));
    EXPECT_FALSE(IsSectionalTerm("立"));
}

TEST(Cycle, Names)
{
    struct Case {
        int index;
        const char* name;
    } cases[] = {
        {0, "甲子"},  {40, "甲辰"}, {36, "庚子"}, {14, "戊寅"},  {13, "丁丑"},
        {59, "癸亥"}, {60, "甲子"}, {-1, "癸亥"}, {-60, "甲子"}, {-61, "癸亥"},
    };
    // The index is taken modulo 60, with negatives wrapped upward. 60 gives 甲子 like 0, and both -1
    // and -61 give 癸亥 like 59.
    for (const Case& c : cases)
        EXPECT_EQ(GanZhiName(c.index), c.name) << c.index;
}

TEST(Cycle, YearMonthAndDayOfDates)
{
    // which selects the year (1), the month (2) or the day (3); 0 and 4 give an empty name. The
    // year and the month change on 立春, 2009-02-04, not on 1 January.
    struct Case {
        Ymd date;
        int which;
        const char* name;
    } cases[] = {
        {{2009, 2, 3}, 1, "戊子"},  {{2009, 2, 4}, 1, "己丑"},  {{2009, 2, 3}, 2, "乙丑"},
        {{2009, 2, 4}, 2, "丙寅"},  {{1900, 1, 31}, 3, "甲辰"}, {{2000, 1, 1}, 3, "戊午"},
        {{1900, 1, 31}, 2, "丁丑"}, {{1900, 2, 4}, 2, "戊寅"},  {{1899, 12, 31}, 3, "癸酉"},
        {{2009, 2, 3}, 0, ""},      {{2009, 2, 3}, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.which);
        LunarDate date;
        date.nYear = c.date.year;
        date.nMonth = c.date.month;
        date.nDay = c.date.day;
        EXPECT_EQ(GetGanZhi(date, c.which), c.name);
    }
}

// The stem-branch year is the cycle year of the lunar year holding 1 June of
// the Gregorian year it falls in; the month changes on its sectional term;
// the day follows the conversion's day index.
TEST(Cycle, SweepOfTheDomain)
{
    ForEachDay({1901, 1, 1}, {2100, 12, 31}, [](Ymd d) {
        LunarDate date;
        date.nYear = d.year;
        date.nMonth = d.month;
        date.nDay = d.day;
        // Term 2 is 立春, where the stem-branch year begins.
        SYSTEMTIME spring = GetTermTime(d.year, 2);
        bool beforeSpring =
            d.month < spring.wMonth || (d.month == spring.wMonth && d.day < spring.wDay);
        // Before 立春 the date takes the cycle year of the previous Gregorian year, read from 1 June
        // of that year.
        int cycleYear = Convert({d.year - (beforeSpring ? 1 : 0), 6, 1}).nYearCyl;
        // Term 2 * month - 2 is this month's sectional term: 小寒 (0) in January, 立春 (2) in
        // February.
        int monthStart = GetTermTime(d.year, 2 * d.month - 2).wDay;
        // A running month count. For 2009-02-04, on 立春, 12 * 2009 + 2 - 22788 = 1322, and 1322
        // modulo 60 is 2, 丙寅. A day earlier, the extra 1 gives 1321, 乙丑, which matches the cases
        // above.
        int cycleMonth = 12 * d.year + d.month - (d.day < monthStart ? 22789 : 22788);
        LunarDate ref;
        ref.nYear = d.year;
        ref.nMonth = d.month;
        ref.nDay = d.day;
        // The day's cycle index comes from the reference conversion, so the sweep also holds the
        // engine's day index against it.
        reference::SolarToLunar(ref);
        bool ok = GetGanZhi(date, 1) == GanZhiName(cycleYear) &&
                  GetGanZhi(date, 2) == GanZhiName(cycleMonth) &&
                  GetGanZhi(date, 3) == GanZhiName(ref.nDayCyl);
        if (!ok)
            ADD_FAILURE() << d.year << "-" << d.month << "-" << d.day;
    });
}

TEST(Names, ShortNamesOfADate)
{
    // Years outside the usual range still wrap by twelve: 2008, 1900 and -8 all give 鼠.
    EXPECT_EQ(GetAnimal(2008), "鼠");
    EXPECT_EQ(GetAnimal(2009), "牛");
    EXPECT_EQ(GetAnimal(1900), "鼠");
    EXPECT_EQ(GetAnimal(3), "猪");
    EXPECT_EQ(GetAnimal(-8), "鼠");

    // In both tables below, index 0 maps to an empty name.
    const char* months[13] = {"",   "正", "二", "三", "四",   "五",  "六",
                              "七", "八", "九", "十", "十一", "十二"};
    for (int m = 0; m <= 12; ++m)
        EXPECT_EQ(GetLunarMonthName(m), months[m]) << m;

    const char* days[31] = {"",     "初一", "初二", "初三", "初四", "初五", "初六", "初七",
                            "初八", "初九", "初十", "十一", "十二", "十三", "十四", "十五",
                            "十六", "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三",
                            "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    for (int d = 0; d <= 30; ++d)
        EXPECT_EQ(GetLunarDayName(d), days[d]) << d;

    // 1 February 2009 was a Sunday, and the other two dates follow from it.
    EXPECT_EQ(GetWeekdayName(2009, 2, 1), "星期日");
    EXPECT_EQ(GetWeekdayName(2009, 2, 3), "星期二");
    EXPECT_EQ(GetWeekdayName(2009, 2, 7), "星期六");
}

TEST(Names, Constellations)
{
    // Cases sit on both sides of every sign boundary. 魔羯座 is checked at both ends of the year,
    // since it runs from 22 December to 20 January.
    struct Case {
        int month, day;
        const char* sign;
    } cases[] = {
        {1, 1, "魔羯座"},   {1, 20, "魔羯座"},  {1, 21, "水瓶座"},  {2, 19, "水瓶座"},
        {2, 20, "双鱼座"},  {3, 20, "双鱼座"},  {3, 21, "白羊座"},  {4, 20, "白羊座"},
        {4, 21, "金牛座"},  {5, 21, "金牛座"},  {5, 22, "双子座"},  {6, 21, "双子座"},
        {6, 22, "巨蟹座"},  {7, 22, "巨蟹座"},  {7, 23, "狮子座"},  {8, 23, "狮子座"},
        {8, 24, "处女座"},  {9, 23, "处女座"},  {9, 24, "天秤座"},  {10, 23, "天秤座"},
        {10, 24, "天蝎座"}, {11, 22, "天蝎座"}, {11, 23, "射手座"}, {12, 21, "射手座"},
        {12, 22, "魔羯座"}, {12, 31, "魔羯座"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetConstellation(2009, c.month, c.day), c.sign) << c.month << "-" << c.day;
}
