#include "holidays.h"

#include "holiday_festivals.h"
#include "holiday_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

using Json = nlohmann::json;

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
    if (!toGbk || !toGbk(utf8, day.name) || day.name.empty())
        return "节日名称无法以 GBK 表示";
    if (HasControlCharacter(day.name))
        return "节日名称含有控制字符";
    // ReadEntry treats a negative result as a malformed date and 0 as a day that does not exist.
    day.nDate = ParseHolidayDate(date->get_ref<const std::string&>());
    if (day.nDate < 0)
        return "date 不是日期";
    if (day.nDate == 0)
        return "没有这一天";
    // Dates may fall in the year before or after: for year 2026, anything from 20250101 to
    // 20271231 passes.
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
    // A missing year, or one that is not an integer (2026.0 included), becomes 0 and fails the
    // range check below.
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
        // The first entry of a date wins: a later one of the same kind is dropped silently, and
        // one of another kind is faulted and skipped.
        const auto [it, added] = seen.emplace(day.nDate, std::make_pair(day.kind, number));
        if (!added) {
            if (it->second.first != day.kind)
                result.faults.push_back({0, where + "与第 " + std::to_string(it->second.second) +
                                                " 项同一日期而类别不同"});
            continue;
        }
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
        std::sort(holiday.days.begin(), holiday.days.end(),
                  [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
        const HolidayFestival* festival = HolidayFestivalOfName(holiday.name);
        // A festival name whose date for this year is known gives that date; otherwise the first
        // day off is used, and the first day if there is none.
        holiday.nHolidayDate = festival ? HolidayFestivalDate(*festival, notice.nYear) : 0;
        if (holiday.nHolidayDate == 0) {
            const auto off =
                std::find_if(holiday.days.begin(), holiday.days.end(),
                             [](const HolidayDay& d) { return d.kind == HolidayKind::Off; });
            holiday.nHolidayDate =
                off != holiday.days.end() ? off->nDate : holiday.days.front().nDate;
        }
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
        // Passing one past the end counts every newline, so "a\nb\n" gives 3 as the notice's last
        // line.
        ReadDays(root, LineOfByte(bytes, bytes.size() + 1), toGbk, result);
    } catch (const Json::parse_error& error) {
        result.faults.push_back({LineOfByte(bytes, error.byte), "不是有效的 JSON"});
    } catch (const Json::exception&) {
        // Every type is checked before use; this only keeps a library throw in.
        result.faults.clear();
        result.notices.clear();
        result.faults.push_back({0, "不是有效的 JSON"});
    }
    return result;
}
