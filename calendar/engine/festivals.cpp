// Festival tables and lookups, and the era names of years.
#include "calendar_engine.h"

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

// The entry's text after its key and space.
std::string EntryText(const std::string& entry)
{
    return entry.substr(5);
}

} // namespace

std::string GetSolarFestival(int year, int month, int day)
{
    (void)year;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return "";
    int i = kSolarIndex[month][day];
    return i < 0 ? "" : EntryText(g_SolarFestivals[i]);
}

std::string GetLunarFestival(int lunarYear, int lunarMonth, int lunarDay, bool leap)
{
    if (leap || lunarMonth < 1 || lunarMonth > 12 || lunarDay < 1 || lunarDay > 30)
        return "";
    int i = kLunarIndex[lunarMonth][lunarDay];
    if (i >= 0)
        return EntryText(g_LunarFestivals[i]);
    // 除夕 is the last day of the twelfth month, the 29th or the 30th.
    if (lunarMonth == 12 && lunarDay == LunarMonthDays(lunarYear, 12))
        return EntryText(g_LunarFestivals[kNewYearsEve]);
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
    return i < 0 ? "" : EntryText(g_WeekFestivals[i]);
}
