// Festival tables and lookups, and the era names of years.
#include "calendar_engine.h"
#include "festival_years.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

const std::string g_SolarFestivals[] = {
#include "solar_festivals.inc"
    ""};
const std::string g_LunarFestivals[] = {
#include "lunar_festivals.inc"
    ""};
const std::string g_WeekFestivals[] = {
#include "week_festivals.inc"
    ""};

namespace {

// The same entries seen by the compiler, which turns their keys into direct
// indexes; a lookup then costs one array read instead of a table walk.
constexpr std::string_view kSolarTexts[] = {
#include "solar_festivals.inc"
};
constexpr std::string_view kLunarTexts[] = {
#include "lunar_festivals.inc"
};
constexpr std::string_view kWeekTexts[] = {
#include "week_festivals.inc"
};

static_assert(std::size(kSolarTexts) == 101 && std::size(kLunarTexts) == 12 &&
              std::size(kWeekTexts) == 11);

// Every entry is four digits, a space and a text.
constexpr int KeyOf(std::string_view entry)
{
    if (entry.size() < 6 || entry[4] != ' ')
        throw "festival entry without a key";
    int key = 0;
    for (int i = 0; i < 4; ++i) {
        if (entry[i] < '0' || entry[i] > '9')
            throw "festival entry without a key";
        key = key * 10 + (entry[i] - '0');
    }
    return key;
}

// index[month][day] into a table keyed by month and day, -1 for none.
using DayIndex = std::array<std::array<std::int8_t, 32>, 13>;

template <std::size_t N>
constexpr DayIndex MakeDayIndex(const std::string_view (&texts)[N], int skipKey)
{
    DayIndex index{};
    for (auto& row : index)
        row.fill(-1);
    for (std::size_t i = 0; i < N; ++i) {
        int key = KeyOf(texts[i]);
        if (key == skipKey)
            continue;
        int month = key / 100;
        int day = key % 100;
        if (month < 1 || month > 12 || day < 1 || day > 31 || index[month][day] != -1)
            throw "bad or repeated festival key";
        index[month][day] = static_cast<std::int8_t>(i);
    }
    return index;
}

// "0100" names the last day of the twelfth month instead of a key.
constexpr int kNewYearsEveKey = 100;

constexpr int FindKey(std::string_view key)
{
    for (std::size_t i = 0; i < std::size(kLunarTexts); ++i) {
        if (kLunarTexts[i].substr(0, 4) == key)
            return static_cast<int>(i);
    }
    throw "missing entry";
}

constexpr DayIndex kSolarIndex = MakeDayIndex(kSolarTexts, -1);
constexpr DayIndex kLunarIndex = MakeDayIndex(kLunarTexts, kNewYearsEveKey);
constexpr int kNewYearsEve = FindKey("0100");

// index[month][n][weekday], n = ordinal of the weekday in its month (1..5).
using WeekIndex = std::array<std::array<std::array<std::int8_t, 7>, 6>, 13>;

constexpr WeekIndex MakeWeekIndex()
{
    WeekIndex index{};
    for (auto& month : index)
        for (auto& row : month)
            row.fill(-1);
    for (std::size_t i = 0; i < std::size(kWeekTexts); ++i) {
        int key = KeyOf(kWeekTexts[i]);
        int month = key / 100;
        int n = key / 10 % 10;
        int weekday = key % 10;
        if (month < 1 || month > 12 || n < 1 || n > 5 || weekday > 6 ||
            index[month][n][weekday] != -1)
            throw "bad or repeated festival key";
        index[month][n][weekday] = static_cast<std::int8_t>(i);
    }
    return index;
}

constexpr WeekIndex kWeekIndex = MakeWeekIndex();

// Each entry's names, where they stand in its text and the years of each, so
// that a lookup splits nothing: most entries hold one name, none more than 3,
// and no name has more than 2 ranges of years.
constexpr int kMaxNames = 3;
constexpr int kMaxRanges = 2;

struct YearRange {
    int first;
    int last;
};

struct EntryName {
    std::uint8_t from; // offset in the text after the key, 0..255
    std::uint8_t size;
    std::uint8_t rangeCount; // 1..kMaxRanges
    std::array<YearRange, kMaxRanges> ranges;
};

struct EntryNames {
    int count; // 1..kMaxNames
    std::array<EntryName, kMaxNames> names;
};

using zel_engine::FestivalTable;
using zel_engine::kFestivalYears;

template <std::size_t N>
constexpr std::array<EntryNames, N> MakeEntryNames(const std::string_view (&texts)[N],
                                                   FestivalTable table)
{
    std::array<EntryNames, N> entries{};
    for (std::size_t i = 0; i < N; ++i) {
        std::string_view key = texts[i].substr(0, 4);
        std::string_view text = texts[i].substr(5);
        if (text.size() > 255)
            throw "festival text too long";
        EntryNames& entry = entries[i];
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t end = text.find(' ', from);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view name = text.substr(from, end - from);
            if (name.empty() || entry.count == kMaxNames)
                throw "empty name or too many names in a festival entry";
            EntryName& out = entry.names[entry.count++];
            out.from = static_cast<std::uint8_t>(from);
            out.size = static_cast<std::uint8_t>(name.size());
            for (const auto& row : kFestivalYears) {
                if (row.table != table || row.key != key || row.name != name)
                    continue;
                if (out.rangeCount == kMaxRanges)
                    throw "too many ranges of years for a festival name";
                out.ranges[out.rangeCount++] = {row.first, row.last};
            }
            if (out.rangeCount == 0)
                throw "festival name without years";
            from = end + 1;
        }
    }
    return entries;
}

constexpr std::array<EntryNames, std::size(kSolarTexts)> kSolarNames =
    MakeEntryNames(kSolarTexts, FestivalTable::Solar);
constexpr std::array<EntryNames, std::size(kLunarTexts)> kLunarNames =
    MakeEntryNames(kLunarTexts, FestivalTable::Lunar);
constexpr std::array<EntryNames, std::size(kWeekTexts)> kWeekNames =
    MakeEntryNames(kWeekTexts, FestivalTable::Week);

// Every record of the years names a name of the tables: as keys are unique in
// a table and names in an entry, the names together took every record once.
template <std::size_t N> constexpr int RangeCount(const std::array<EntryNames, N>& entries)
{
    int count = 0;
    for (const EntryNames& entry : entries)
        for (int n = 0; n < entry.count; ++n)
            count += entry.names[n].rangeCount;
    return count;
}

static_assert(RangeCount(kSolarNames) + RangeCount(kLunarNames) + RangeCount(kWeekNames) ==
              static_cast<int>(std::size(kFestivalYears)));

constexpr bool Covers(const EntryName& name, int year)
{
    for (int r = 0; r < name.rangeCount; ++r) {
        if (name.ranges[r].first <= year && year <= name.ranges[r].last)
            return true;
    }
    return false;
}

// The entry's names shown in a year, joined by single blanks.
std::string NamesOfYear(std::string_view entry, const EntryNames& names, int year)
{
    std::string_view text = entry.substr(5);
    unsigned shown = 0; // bit n: name n
    for (int n = 0; n < names.count; ++n) {
        if (Covers(names.names[n], year))
            shown |= 1u << n;
    }
    if (shown == (1u << names.count) - 1)
        return std::string(text);
    std::string result;
    for (int n = 0; n < names.count; ++n) {
        if (!(shown & (1u << n)))
            continue;
        if (!result.empty())
            result += ' ';
        result.append(text.substr(names.names[n].from, names.names[n].size));
    }
    return result;
}

} // namespace

std::string GetSolarFestival(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return "";
    int i = kSolarIndex[month][day];
    return i < 0 ? "" : NamesOfYear(kSolarTexts[i], kSolarNames[i], year);
}

// The years of the lunar festivals are Gregorian years too; a lunar date is
// judged by its lunar year, the one that names that day's festival (除夕 of
// lunar 2008 falls on 2009-01-25).
std::string GetLunarFestival(int lunarYear, int lunarMonth, int lunarDay, bool leap)
{
    if (leap || lunarMonth < 1 || lunarMonth > 12 || lunarDay < 1 || lunarDay > 30)
        return "";
    int i = kLunarIndex[lunarMonth][lunarDay];
    if (i >= 0)
        return NamesOfYear(kLunarTexts[i], kLunarNames[i], lunarYear);
    // 除夕 is the last day of the twelfth month, the 29th or the 30th.
    if (lunarMonth == 12 && lunarDay == LunarMonthDays(lunarYear, 12))
        return NamesOfYear(kLunarTexts[kNewYearsEve], kLunarNames[kNewYearsEve], lunarYear);
    return "";
}

std::string GetWeekFestival(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        return "";
    int n = (day - 1) / 7 + 1; // 1..5
    int weekday = DayOfWeek(year, month, day);
    int i = kWeekIndex[month][n][weekday];
    // A "fifth" entry means the last such weekday: shown on the fourth when the month has no fifth.
    if (i < 0 && n == 4 && day + 7 > SolarMonthDays(year, month))
        i = kWeekIndex[month][5][weekday];
    return i < 0 ? "" : NamesOfYear(kWeekTexts[i], kWeekNames[i], year);
}
