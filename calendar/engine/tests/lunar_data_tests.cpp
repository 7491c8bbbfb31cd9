// The lunar table read back against the published months, and the months
// checked against the calendar's rules with the engine's own terms.
#include "calendar_engine.h"
#include "test_dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Month {
    Ymd first;
    int year = 0;
    int month = 0;
    bool leap = false;
    int days = 0;
};

std::vector<std::vector<std::string>> ReadRows(const std::string& name)
{
    std::ifstream in(std::string(ZEL_LUNAR_DATA) + "/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

Ymd ParseDate(const std::string& text)
{
    Ymd d{};
    std::sscanf(text.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day);
    return d;
}

std::vector<Month> ReadMonths()
{
    std::vector<Month> months;
    for (const auto& f : ReadRows("months_1645_2300.tsv")) {
        if (f.size() != 5) {
            ADD_FAILURE() << "row of " << f.size() << " fields";
            continue;
        }
        months.push_back({ParseDate(f[0]), std::stoi(f[1]), std::stoi(f[2]), f[3] == "1",
                          std::stoi(f[4])});
    }
    return months;
}

Ymd AddDaysTo(Ymd d, int days)
{
    AddDays(d.year, d.month, d.day, days);
    return d;
}

int Serial(Ymd d)
{
    return DaysBetween(d.year, d.month, d.day, 1645, 1, 1);
}

} // namespace

// Every month of the data: its first and last day convert to it, the table
// gives its length and leap, and the domain is exactly the data's days.
TEST(LunarData, TableReadsBackEveryMonth)
{
    const std::vector<Month> months = ReadMonths();
    ASSERT_EQ(months.size(), 8114u);
    EXPECT_EQ(months.front().first, kDomainFirst);
    EXPECT_EQ(AddDaysTo(months.back().first, months.back().days - 1), kDomainLast);
    int failures = 0;
    for (const Month& m : months) {
        const LunarDate first = Convert(m.first);
        const LunarDate last = Convert(AddDaysTo(m.first, m.days - 1));
        const int length = m.leap ? LeapMonthDays(m.year) : LunarMonthDays(m.year, m.month);
        const bool ok = first.nYear == m.year && first.nMonth == m.month &&
                        first.bLeap == m.leap && first.nDay == 1 && last.nYear == m.year &&
                        last.nMonth == m.month && last.bLeap == m.leap && last.nDay == m.days &&
                        length == m.days && (!m.leap || LeapMonth(m.year) == m.month);
        if (!ok && ++failures <= 10)
            ADD_FAILURE() << m.year << (m.leap ? " leap " : " month ") << m.month << " from "
                          << m.first.year << "-" << m.first.month << "-" << m.first.day;
    }
    EXPECT_EQ(failures, 0);
}

// 1933: the leap fifth month has 30 days and the sixth begins on 07-23.
TEST(LunarData, The1933SixthMonth)
{
    const LunarDate before = Convert({1933, 7, 22});
    EXPECT_EQ(before.nMonth, 5);
    EXPECT_TRUE(before.bLeap);
    EXPECT_EQ(before.nDay, 30);
    const LunarDate first = Convert({1933, 7, 23});
    EXPECT_EQ(first.nMonth, 6);
    EXPECT_FALSE(first.bLeap);
    EXPECT_EQ(first.nDay, 1);
}

// The rules the calendar is made by, checked with the engine's terms (China
// Standard Time): month 11 holds 冬至; from one 冬至 month to the next, a run
// of 13 months has its leap month at the first month without a principal
// term, and a run of 12 has none. History placed the leap otherwise in the
// runs ending in these years (the calendar was then computed for Beijing's
// local time with the astronomy of its day); the rule must fail there, so
// that the list stays exactly the exceptions.
TEST(LunarData, MonthsFollowTheLeapRule)
{
    const std::set<int> kHistoricalLeaps = {1651, 1661, 1727};

    std::vector<Month> months = ReadMonths();
    ASSERT_FALSE(months.empty());
    std::set<int> principalDays;
    for (int year = 1644; year <= 2301; ++year) {
        for (int term = 1; term < 24; term += 2) {
            const SYSTEMTIME st = GetTermTime(year, term);
            principalDays.insert(Serial({st.wYear, st.wMonth, st.wDay}));
        }
    }
    auto holdsPrincipal = [&](const Month& m) {
        auto it = principalDays.lower_bound(Serial(m.first));
        return it != principalDays.end() && *it < Serial(m.first) + m.days;
    };

    std::vector<std::size_t> elevenths;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const Month& m = months[i];
        if (m.month != 11 || m.leap)
            continue;
        elevenths.push_back(i);
        const SYSTEMTIME solstice = GetTermTime(m.year, 23);
        const int at = Serial({solstice.wYear, solstice.wMonth, solstice.wDay});
        EXPECT_TRUE(at >= Serial(m.first) && at < Serial(m.first) + m.days)
            << m.year << ": 冬至 outside the eleventh month";
    }
    std::set<int> broken;
    for (std::size_t k = 0; k + 1 < elevenths.size(); ++k) {
        const std::size_t from = elevenths[k];
        const std::size_t to = elevenths[k + 1];
        const int endYear = months[to].year;
        std::size_t leapAt = 0;
        std::size_t firstWithout = 0;
        for (std::size_t i = to; i > from; --i) {
            if (months[i - 1].leap)
                leapAt = i - 1;
        }
        for (std::size_t i = to; i > from + 1; --i) {
            if (!holdsPrincipal(months[i - 1]))
                firstWithout = i - 1;
        }
        const bool ok = to - from == 13 ? leapAt != 0 && leapAt == firstWithout
                                        : to - from == 12 && leapAt == 0;
        if (!ok)
            broken.insert(endYear);
    }
    EXPECT_EQ(broken, kHistoricalLeaps);
}

// A fragile month gives its other first day; every other month gives 0.
TEST(LunarData, FragileMonths)
{
    std::set<std::string> fragile;
    for (const auto& f : ReadRows("fragile_months.tsv")) {
        ASSERT_EQ(f.size(), 5u);
        const Ymd other = ParseDate(f[4]);
        EXPECT_EQ(GetFragileMonthOtherStart(std::stoi(f[0]), std::stoi(f[1]), f[2] == "1"),
                  other.year * 10000 + other.month * 100 + other.day)
            << f[0] << " " << f[1];
        fragile.insert(f[0] + " " + f[1] + " " + f[2]);
    }
    EXPECT_EQ(fragile.size(), 24u);
    int marked = 0;
    for (const Month& m : ReadMonths()) {
        const std::string key = std::to_string(m.year) + " " + std::to_string(m.month) + " " +
                                (m.leap ? "1" : "0");
        if (GetFragileMonthOtherStart(m.year, m.month, m.leap) != 0) {
            ++marked;
            EXPECT_TRUE(fragile.count(key)) << key;
        }
    }
    EXPECT_EQ(marked, 24);
    EXPECT_EQ(GetFragileMonthOtherStart(2057, 9, true), 0);
    EXPECT_EQ(GetFragileMonthOtherStart(INT_MIN, INT_MIN, false), 0);
}
