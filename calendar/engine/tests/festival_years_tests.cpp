// The festival names' years against their data file: every row read back
// through the engine's lookups on the name's own day, in the first and last
// year of its range and in the years just outside.
#include "calendar_engine.h"

#include "iconv_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The data's own range where a row leaves a year open.
constexpr int kDataFirstYear = 1645;
constexpr int kDataLastYear = 2300;

struct Row {
    int line;
    std::string kind; // solar, lunar, week
    int key;
    std::string name; // GBK, as the lookups return it
    std::optional<int> first, last;

    bool Covers(int year) const { return (!first || *first <= year) && (!last || year <= *last); }
};

std::optional<int> Year(const std::string& text)
{
    std::istringstream in(text);
    int year = 0;
    if (in >> year && in.eof())
        return year;
    return std::nullopt;
}

std::vector<Row> ReadDataFile()
{
    std::ifstream file(ZEL_FESTIVAL_YEARS_DATA);
    EXPECT_TRUE(file) << ZEL_FESTIVAL_YEARS_DATA;
    std::vector<Row> rows;
    std::string line;
    std::getline(file, line); // the header
    for (int number = 2; std::getline(file, line); ++number) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5) {
            ADD_FAILURE() << "line " << number << ": " << fields.size() << " fields";
            continue;
        }
        Row row{number, fields[1], Year(fields[0]).value_or(-1), "", std::nullopt, std::nullopt};
        EXPECT_TRUE(IconvToGbk(fields[2], row.name)) << "line " << number;
        if (fields[3] != U8(u8"—")) {
            row.first = Year(fields[3]);
            EXPECT_TRUE(row.first) << "line " << number;
        }
        if (!fields[4].empty()) {
            row.last = Year(fields[4]);
            EXPECT_TRUE(row.last) << "line " << number;
        }
        rows.push_back(row);
    }
    return rows;
}

bool HasWeekEntry(int key)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04d ", key);
    for (const std::string* entry = g_WeekFestivals; !entry->empty(); ++entry) {
        if (entry->rfind(text, 0) == 0)
            return true;
    }
    return false;
}

// What the lookup of the key's table gives on the key's day of a year; nothing
// where the table's rule names no day that year: 除夕 outside the lunar table,
// a "fifth" weekday in a month with four whose fourth has its own entry.
std::optional<std::string> NamesOnKeyDay(const Row& row, int year)
{
    int month = row.key / 100;
    if (row.kind == "solar") {
        int day = row.key % 100;
        if (!IsValidDate(year, month, day))
            return std::nullopt;
        return GetSolarFestival(year, month, day);
    }
    if (row.kind == "lunar") {
        if (row.key == 100) {
            int last = LunarMonthDays(year, 12);
            if (last == 0)
                return std::nullopt;
            return GetLunarFestival(year, 12, last, false);
        }
        return GetLunarFestival(year, month, row.key % 100, false);
    }
    int n = row.key / 10 % 10;
    int weekday = row.key % 10;
    int day = 1 + (weekday - DayOfWeek(year, month, 1) + 7) % 7 + 7 * (n - 1);
    if (day > SolarMonthDays(year, month)) {
        day -= 7;
        if (n != 5 || HasWeekEntry(row.key - 10))
            return std::nullopt;
    }
    return GetWeekFestival(year, month, day);
}

bool HasName(const std::string& names, const std::string& name)
{
    std::istringstream in(names);
    for (std::string one; std::getline(in, one, ' ');) {
        if (one == name)
            return true;
    }
    return false;
}

struct Probe {
    int year;
    std::string names;
};

// The key's day in the first year from `year` on in the direction `step` where
// the table's rule names one (a few years at most, or the way to the lunar table).
std::optional<Probe> ProbeFrom(const Row& row, int year, int step)
{
    for (int i = 0; i < 400; ++i, year += step) {
        if (std::optional<std::string> names = NamesOnKeyDay(row, year))
            return Probe{year, *names};
    }
    return std::nullopt;
}

} // namespace

TEST(FestivalYears, EveryRowOfTheDataFile)
{
    const std::vector<Row> rows = ReadDataFile();
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "data line " << row.line << " " << GbkForTerminal(row.name));
        // Shown in a year that any row of the name covers.
        auto shown = [&](int year) {
            for (const Row& other : rows) {
                if (other.kind == row.kind && other.key == row.key && other.name == row.name &&
                    other.Covers(year))
                    return true;
            }
            return false;
        };
        struct Check {
            int from, step;
        } checks[] = {
            {row.first.value_or(kDataFirstYear), 1},
            {row.last.value_or(kDataLastYear), -1},
        };
        for (const Check& check : checks) {
            std::optional<Probe> probe = ProbeFrom(row, check.from, check.step);
            ASSERT_TRUE(probe && row.Covers(probe->year)) << "no day of the name in its years";
            EXPECT_TRUE(HasName(probe->names, row.name))
                << probe->year << ": " << GbkForTerminal(probe->names);
        }
        // The years just outside: before the first, after the last.
        std::vector<std::optional<Probe>> outside;
        if (row.first)
            outside.push_back(ProbeFrom(row, *row.first - 1, -1));
        if (row.last)
            outside.push_back(ProbeFrom(row, *row.last + 1, 1));
        for (const std::optional<Probe>& probe : outside) {
            ASSERT_TRUE(probe);
            EXPECT_EQ(HasName(probe->names, row.name), shown(probe->year))
                << probe->year << ": " << GbkForTerminal(probe->names);
        }
    }
}
