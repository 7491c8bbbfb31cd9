/*
 * Tests the reign-era functions against each other. GetReignYearName gives the name of a lunar
 * year from 1644 to 1911 and an empty string for any other year. ReignEras lists ten consecutive
 * eras. GetEraName builds the header's era text, writing digits after 元年 and continuing with 民国
 * and 建国 counts after 1911. ReadEraYear parses an era plus a year back to a lunar year, or reports
 * a fault kind, and the tests feed it every generated name to close the loop.
 */
#include "calendar_engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(Eras, ReignYearNames)
{
    // An empty name means no reign year: just before 1644, just after 1911, zero and both int
    // extremes.
    struct Case {
        int lunarYear;
        const char* name;
    } cases[] = {
        {1644, "顺治元年"},
        {1645, "顺治二年"},
        {1661, "顺治十八年"},
        {1662, "康熙元年"},
        {1672, "康熙十一年"},
        {1722, "康熙六十一年"},
        {1723, "雍正元年"},
        {1735, "雍正十三年"},
        {1736, "乾隆元年"},
        {1795, "乾隆六十年"},
        {1796, "嘉庆元年"},
        {1820, "嘉庆二十五年"},
        {1821, "道光元年"},
        {1850, "道光三十年"},
        {1851, "咸丰元年"},
        {1861, "咸丰十一年"},
        {1862, "同治元年"},
        {1874, "同治十三年"},
        {1875, "光绪元年"},
        {1884, "光绪十年"},
        {1894, "光绪二十年"},
        {1908, "光绪三十四年"},
        {1909, "宣统元年"},
        {1911, "宣统三年"},
        {1912, ""},
        {1643, ""},
        {0, ""},
        {INT_MIN, ""},
        {INT_MAX, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetReignYearName(c.lunarYear), c.name) << c.lunarYear;
}

// The era's table: one era after the other, no lunar year without one.
TEST(Eras, ReignErasFollowOneAnother)
{
    // ASSERT rather than EXPECT, because the reads of eras[0] and eras[9] below stay inside the
    // table only if it has ten entries.
    ASSERT_EQ(ReignEraCount(), 10);
    const ReignEra* eras = ReignEras();
    EXPECT_STREQ(eras[0].name, "顺治");
    EXPECT_EQ(eras[0].nFirstYear, 1644);
    EXPECT_STREQ(eras[9].name, "宣统");
    EXPECT_EQ(eras[9].nLastYear, 1911);
    // With the first year pinned at 1644 and the last at 1911, each era starting the year after
    // its predecessor ends means every year in between belongs to exactly one era.
    for (int i = 1; i < ReignEraCount(); ++i)
        EXPECT_EQ(eras[i].nFirstYear, eras[i - 1].nLastYear + 1) << eras[i].name;
}

// The header counts each Gregorian year as the lunar year of its number up to
// 1911, and from 1912 by the Gregorian count, as it always did.
TEST(Eras, HeaderEra)
{
    // 民国 counts 1912 as 元年 and 1913 as 2, while the 建国 number is the year minus 1949 (1950 gives
    // 1, 2009 gives 60).
    struct Case {
        int year;
        const char* name;
    } cases[] = {
        {1643, ""},         {1644, "顺治元年"}, {1645, "顺治2年"},
        {1722, "康熙61年"}, {1874, "同治13年"}, {1875, "光绪元年"},
        {1876, "光绪2年"},  {1908, "光绪34年"}, {1909, "宣统元年"},
        {1910, "宣统2年"},  {1911, "宣统3年"},  {1912, "民国元年"},
        {1913, "民国2年"},  {1948, "民国37年"}, {1949, "建国元年"},
        {1950, "建国1年"},  {2009, "建国60年"}, {0, ""},
        {-5000, ""},        {INT_MIN, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetEraName(c.year), c.name) << c.year;
    // The expected number is computed, not written out: INT_MAX − 1949, the same rule that turns
    // 2009 into 60.
    EXPECT_EQ(GetEraName(INT_MAX), "建国" + std::to_string(INT_MAX - 1949LL) + "年");

    // The header's era is the reign year's, only in digits.
    for (int year = 1645; year <= 1911; ++year) {
        const std::string header = GetEraName(year);
        const std::string reign = GetReignYearName(year);
        // The first four bytes are the two-character era name, since the engine's names take two
        // bytes per character (GetAnimal's one character has size 2).
        ASSERT_EQ(header.substr(0, 4), reign.substr(0, 4)) << year;
        // The header's digit form must parse back to the same year, so ReadEraYear has to accept
        // digits followed by 年 as well as Chinese numerals.
        const EraYearReading again = ReadEraYear(header);
        EXPECT_EQ(again.nLunarYear, year) << year;
    }
}

// Every reign year read back from its name and from its digits.
TEST(Eras, ReadBackEveryReignYear)
{
    for (int year = 1644; year <= 1911; ++year) {
        const std::string name = GetReignYearName(year);
        const EraYearReading reading = ReadEraYear(name);
        ASSERT_EQ(reading.fault, EraYearFault::None) << year;
        EXPECT_EQ(reading.nLunarYear, year) << year;
        const std::string era = name.substr(0, 4);
        // The digits are the year within its era, for example 1884 − 1875 + 1 = 10 for 光绪, so
        // "光绪10" and "光绪10年" must both read back 1884.
        const std::string digits = std::to_string(year - reading.pEra->nFirstYear + 1);
        EXPECT_EQ(ReadEraYear(era + digits).nLunarYear, year) << year;
        EXPECT_EQ(ReadEraYear(era + digits + "年").nLunarYear, year) << year;
    }
}

TEST(Eras, ReadEraYear)
{
    // lunarYear is 0 whenever a fault is expected. The faults split as follows: BeyondEra is a
    // known era with a year past its end; NoYear is a year part that is missing, zero, negative,
    // malformed or followed by extra bytes; UnknownEra is a text not starting with a reign era,
    // full-width digits included; NotEraYear is an empty text or one starting with ASCII digits or
    // '-'.
    struct Case {
        const char* text;
        EraYearFault fault;
        int lunarYear; // with no fault
        const char* era;
    } cases[] = {
        {"光绪10", EraYearFault::None, 1884, "光绪"},
        {"光绪十年", EraYearFault::None, 1884, "光绪"},
        {"光绪10年", EraYearFault::None, 1884, "光绪"},
        {"光绪元年", EraYearFault::None, 1875, "光绪"},
        {"光绪元", EraYearFault::None, 1875, "光绪"},
        {"光绪１０", EraYearFault::None, 1884, "光绪"},
        {"光绪010", EraYearFault::None, 1884, "光绪"},
        {"光绪一十", EraYearFault::None, 1884, "光绪"},
        {"康熙六十一年", EraYearFault::None, 1722, "康熙"},
        {"顺治1", EraYearFault::None, 1644, "顺治"},
        {"宣统3", EraYearFault::None, 1911, "宣统"},
        {"宣统4", EraYearFault::BeyondEra, 0, "宣统"},
        {"康熙62", EraYearFault::BeyondEra, 0, "康熙"},
        {"光绪99999999999", EraYearFault::BeyondEra, 0, "光绪"},
        {"光绪0", EraYearFault::NoYear, 0, "光绪"},
        {"光绪", EraYearFault::NoYear, 0, "光绪"},
        {"光绪年", EraYearFault::NoYear, 0, "光绪"},
        {"光绪十年年", EraYearFault::NoYear, 0, "光绪"},
        {"光绪1十", EraYearFault::NoYear, 0, "光绪"},
        {"光绪十十", EraYearFault::NoYear, 0, "光绪"},
        {"光绪一百", EraYearFault::NoYear, 0, "光绪"},
        {"光绪-1", EraYearFault::NoYear, 0, "光绪"},
        {"光绪 10", EraYearFault::NoYear, 0, "光绪"},
        {"光绪10x", EraYearFault::NoYear, 0, "光绪"},
        {"光绪十年\x81", EraYearFault::NoYear, 0, "光绪"},
        {"民国10", EraYearFault::UnknownEra, 0, nullptr},
        {"大清10", EraYearFault::UnknownEra, 0, nullptr},
        {"光", EraYearFault::UnknownEra, 0, nullptr},
        {"\x81", EraYearFault::UnknownEra, 0, nullptr},
        {"１８８４", EraYearFault::UnknownEra, 0, nullptr},
        {"1884", EraYearFault::NotEraYear, 0, nullptr},
        {"-5", EraYearFault::NotEraYear, 0, nullptr},
        {"", EraYearFault::NotEraYear, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EraYearReading reading = ReadEraYear(c.text);
        EXPECT_EQ(reading.fault, c.fault);
        EXPECT_EQ(reading.nLunarYear, c.lunarYear);
        // pEra is set even for BeyondEra and NoYear, so the recognised era can be named; it is
        // null only when no era matched.
        if (c.era) {
            ASSERT_NE(reading.pEra, nullptr);
            EXPECT_STREQ(reading.pEra->name, c.era);
        } else {
            EXPECT_EQ(reading.pEra, nullptr);
        }
    }
}
