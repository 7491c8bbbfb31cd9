#include "holidays.h"

#include "holiday_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

using Json = nlohmann::json;

// Chooses how FestivalDate makes a date: a fixed solar month and day, a lunar month and day found
// by LunarDayInYear, or the day of the 清明 solar term.
enum class FestivalRule { Solar, Lunar, Qingming };

// The festivals whose own day gives a holiday its date, as the notices and
// the community's files name them.
struct KnownFestival {
    const char* name; // GBK
    FestivalRule rule;
    int nMonth; // solar or lunar; unused for 清明
    int nDay;
};

// Both the short and the longer forms are listed because FestivalDate compares whole names, so
// "端午" and "端午节" must each match exactly.
const KnownFestival g_KnownFestivals[] = {
    {"元旦", FestivalRule::Solar, 1, 1},      {"元旦节", FestivalRule::Solar, 1, 1},
    {"春节", FestivalRule::Lunar, 1, 1},      {"清明", FestivalRule::Qingming, 0, 0},
    {"清明节", FestivalRule::Qingming, 0, 0}, {"劳动节", FestivalRule::Solar, 5, 1},
    {"五一", FestivalRule::Solar, 5, 1},      {"端午", FestivalRule::Lunar, 5, 5},
    {"端午节", FestivalRule::Lunar, 5, 5},    {"中秋", FestivalRule::Lunar, 8, 15},
    {"中秋节", FestivalRule::Lunar, 8, 15},   {"国庆", FestivalRule::Solar, 10, 1},
    {"国庆节", FestivalRule::Solar, 10, 1},   {"十一", FestivalRule::Solar, 10, 1},
};

constexpr int kQingmingTerm = 6; // 0 is 小寒

// The festival a holiday's name starts with: the part before "、", without
// quotes (“五一”). Walks whole GBK characters so that a trail byte never
// starts a match.
std::string_view FirstFestival(std::string_view name)
{
    const std::string_view comma = "、";
    // Stops at the first "、", so "国庆节、中秋节" yields "国庆节"; a byte of 0x80 or above is taken as a GBK
    // lead byte, and the extra ++i steps over its trail byte.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, comma.size()) == comma) {
            name = name.substr(0, i);
            break;
        }
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            ++i;
    }
    const std::string_view open = "“", close = "”";
    // The quotes are stripped only when both are present, so a name with just an opening quote is
    // kept as it is.
    if (name.size() >= open.size() + close.size() && name.substr(0, open.size()) == open &&
        name.substr(name.size() - close.size()) == close)
        name = name.substr(open.size(), name.size() - open.size() - close.size());
    return name;
}

// yyyymmdd of a lunar date of an ordinary month within a solar year; 0
// outside the lunar table.
int LunarDayInYear(int year, int month, int day)
{
    // Converts every solar day of the year and compares, since SolarToLunar only goes from solar
    // to lunar; requiring the lunar year to equal the solar year skips January days that still
    // belong to the previous lunar year, and leap months never match.
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= SolarMonthDays(year, m); ++d) {
            LunarDate date;
            date.nYear = year, date.nMonth = m, date.nDay = d;
            SolarToLunar(date);
            if (date.nYear == year && date.nMonth == month && date.nDay == day && !date.bLeap)
                return year * 10000 + m * 100 + d;
        }
    }
    return 0;
}

// The own day in a year of the festival a name starts with; 0 for a name
// that is none of them or a day the engine cannot give.
int FestivalDate(std::string_view name, int year)
{
    const std::string_view festival = FirstFestival(name);
    const auto known = std::find_if(std::begin(g_KnownFestivals), std::end(g_KnownFestivals),
                                    [&](const KnownFestival& f) { return festival == f.name; });
    if (known == std::end(g_KnownFestivals))
        return 0;
    switch (known->rule) {
    case FestivalRule::Solar: return year * 10000 + known->nMonth * 100 + known->nDay;
    case FestivalRule::Lunar: return LunarDayInYear(year, known->nMonth, known->nDay);
    case FestivalRule::Qingming: {
        const SYSTEMTIME moment = GetTermTime(year, kQingmingTerm);
        // A term moment that falls in another year gives 0, which ReadDays treats like an unknown
        // festival.
        return moment.wYear == year ? year * 10000 + moment.wMonth * 100 + moment.wDay : 0;
    }
    }
    return 0;
}

// The line of a parse error's byte (counted from 1).
int LineOfByte(std::string_view bytes, std::size_t byte)
{
    const std::string_view before = bytes.substr(0, byte == 0 ? 0 : byte - 1);
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

// The day of one entry of "days", or why there is none.
std::string ReadEntry(const Json& entry, int year, const Utf8ToGbk& toGbk, HolidayDay& day)
{
    if (!entry.is_object())
        return "不是对象";
    const auto name = entry.find("name");
    const auto date = entry.find("date");
    const auto off = entry.find("isOffDay");
    if (name == entry.end() || !name->is_string())
        return "name 不是文字";
    if (date == entry.end() || !date->is_string())
        return "date 不是文字";
    if (off == entry.end() || !off->is_boolean())
        return "isOffDay 不是 true 或 false";
    const std::string& utf8 = name->get_ref<const std::string&>();
    if (utf8.empty())
        return "没有节日名称";
    // The name must convert to a non-empty GBK string; a missing converter counts as a failed
    // conversion.
    if (!toGbk || !toGbk(utf8, day.name) || day.name.empty())
        return "节日名称无法以 GBK 表示";
    if (HasControlCharacter(day.name))
        return "节日名称含有控制字符";
    day.nDate = ParseHolidayDate(date->get_ref<const std::string&>());
    if (day.nDate < 0)
        return "date 不是日期";
    if (day.nDate == 0)
        return "没有这一天";
    // A holiday's days can cross New Year, so for year 2025 any date from 2024 through 2026 is
    // accepted.
    if (day.nDate / 10000 < year - 1 || day.nDate / 10000 > year + 1)
        return "日期不在 " + std::to_string(year) + " 年的前后一年内";
    day.kind = off->get<bool>() ? HolidayKind::Off : HolidayKind::Work;
    return {};
}

void ReadDays(const Json& root, int lines, const Utf8ToGbk& toGbk, HolidayFile& result)
{
    if (!root.is_object()) {
        result.faults.push_back({0, "不是 JSON 对象"});
        return;
    }
    constexpr int kLastYear = 9999; // dates have four digits
    const auto yearValue = root.find("year");
    const std::int64_t year = yearValue != root.end() && yearValue->is_number_integer()
                                  ? yearValue->get<std::int64_t>()
                                  : 0;
    if (year < 1 || year > kLastYear) {
        result.faults.push_back({0, "year 不是年份"});
        return;
    }
    const auto days = root.find("days");
    if (days == root.end() || !days->is_array()) {
        result.faults.push_back({0, "没有 days 列表"});
        return;
    }

    HolidayNotice notice;
    notice.nYear = static_cast<int>(year);
    notice.nFirstLine = 1;
    notice.nLastLine = lines;
    // Keyed by date: a repeated entry of the same kind is dropped silently, one of the other kind
    // is reported against the first entry's number, and either way only the first entry is kept.
    std::map<int, std::pair<HolidayKind, int>> seen; // date -> kind, entry
    int number = 0;
    for (const Json& entry : *days) {
        ++number;
        const std::string where = "days 第 " + std::to_string(number) + " 项：";
        HolidayDay day;
        if (std::string reason = ReadEntry(entry, notice.nYear, toGbk, day); !reason.empty()) {
            result.faults.push_back({0, where + reason});
            continue;
        }
        const auto [it, added] = seen.emplace(day.nDate, std::make_pair(day.kind, number));
        if (!added) {
            if (it->second.first != day.kind)
                result.faults.push_back({0, where + "与第 " + std::to_string(it->second.second) +
                                                " 项同一日期而类别不同"});
            continue;
        }
        // Entries are grouped by exact GBK name, in order of each name's first appearance.
        auto holiday = std::find_if(notice.holidays.begin(), notice.holidays.end(),
                                    [&](const NoticeHoliday& h) { return h.name == day.name; });
        if (holiday == notice.holidays.end()) {
            notice.holidays.push_back({day.name, 0, {}, 0, 0});
            holiday = notice.holidays.end() - 1;
        }
        holiday->days.push_back(std::move(day));
    }
    if (notice.holidays.empty()) {
        // A year replaced by nothing would lose the built-in one.
        if (result.faults.empty())
            result.faults.push_back({0, "没有任何日期"});
        return;
    }

    for (NoticeHoliday& holiday : notice.holidays) {
        // Sorted so that front() and the first day off found below are the earliest of their kind.
        std::sort(holiday.days.begin(), holiday.days.end(),
                  [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
        holiday.nHolidayDate = FestivalDate(holiday.name, notice.nYear);
        // A name FestivalDate does not know takes its first day off, or its first day if it has
        // none; days 2025-01-26 work and 2025-01-28 off give 20250128.
        if (holiday.nHolidayDate == 0) {
            const auto off =
                std::find_if(holiday.days.begin(), holiday.days.end(),
                             [](const HolidayDay& d) { return d.kind == HolidayKind::Off; });
            holiday.nHolidayDate =
                off != holiday.days.end() ? off->nDate : holiday.days.front().nDate;
        }
        // Every day carries its holiday's date, from which CHolidaySchedule::Merge and
        // SummarizeHolidayYear take its holiday year.
        for (HolidayDay& day : holiday.days)
            day.nHolidayDate = holiday.nHolidayDate;
    }
    result.notices.push_back(std::move(notice));
}

} // namespace

HolidayFile ReadHolidayJson(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    HolidayFile result;
    try {
        const Json root = Json::parse(bytes.begin(), bytes.end());
        ReadDays(root, LineOfByte(bytes, bytes.size() + 1), toGbk, result);
    } catch (const Json::parse_error& error) {
        result.faults.push_back({LineOfByte(bytes, error.byte), "不是有效的 JSON"});
    } catch (const Json::exception&) {
        // Every type is checked before use; this only keeps a library throw in.
        result.faults.clear();
        // Partial notices are dropped so that the fault is the only result of a failed read.
        result.notices.clear();
        result.faults.push_back({0, "不是有效的 JSON"});
    }
    return result;
}
