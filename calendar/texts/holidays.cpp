/*
 * Reads the text holiday file, one line per day giving its date, 休 or 班, the holiday's name and an
 * optional holiday date, and keeps a schedule of the built-in days with such days merged in.
 * ReadHolidayFile picks UTF-8 or GBK once for the whole file and converts UTF-8 names to GBK.
 * CHolidaySchedule::Merge replaces whole holiday years and leaves m_days in date order, which
 * Find's binary search relies on. SummarizeHolidayYear reads a schedule back as one entry per
 * holiday, joining holidays whose days off run into each other, and HolidayDayText names a single
 * day.
 */
#include "holidays.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf8Off = "\xE4\xBC\x91";  // 休
constexpr std::string_view kUtf8Work = "\xE7\x8F\xAD"; // 班
const std::string kGbkOff = "休";
const std::string kGbkWork = "班";

// "yyyy-mm-dd" as yyyymmdd; -1 for another form, 0 for a day that does not
// exist.
int ParseDate(std::string_view text)
{
    constexpr std::size_t kLength = 10;
    // Only the exact ten-character form is read: "2025-1-1" gives -1, while "2025-02-30" passes
    // the digit checks and gives 0 if IsValidDate rejects it.
    if (text.size() != kLength || text[4] != '-' || text[7] != '-')
        return -1;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t k = 0; k < lengths[p]; ++k) {
            const char c = text[starts[p] + k];
            if (c < '0' || c > '9')
                return -1;
            parts[p] = parts[p] * 10 + (c - '0'); // at most 9999
        }
    }
    if (!IsValidDate(parts[0], parts[1], parts[2]))
        return 0;
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    // Tabs and spaces both separate fields, and a run of them counts as one, so a field never
    // holds either.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == '\t' || line[i] == ' '))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != '\t' && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::string LineText(int number)
{
    return "第 " + std::to_string(number) + " 行";
}

} // namespace

HolidayFile ReadHolidayFile(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    HolidayFile result;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        bytes.remove_prefix(kUtf8Bom.size());
    // One decision for the whole file: UTF-8 bytes have their keywords matched in UTF-8 and their
    // names converted, and any other bytes are matched and kept as GBK.
    const bool utf8 = IsUtf8(bytes);
    const std::string_view off = utf8 ? kUtf8Off : std::string_view(kGbkOff);
    const std::string_view work = utf8 ? kUtf8Work : std::string_view(kGbkWork);

    std::map<int, std::pair<HolidayKind, int>> seen; // date -> kind, line
    int number = 0;
    // Every line, blank or comment included, advances number, so faults name lines as an editor
    // counts them; a last line without '\n' is still read.
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::vector<std::string_view> fields = SplitFields(line);
        // SplitFields never yields an empty field, so its first byte can be tested for the comment
        // mark.
        if (fields.empty() || fields[0][0] == '#')
            continue;
        auto fault = [&](std::string reason) { result.faults.push_back({number, reason}); };

        const int date = ParseDate(fields[0]);
        if (date < 0) {
            fault("不是日期");
            continue;
        }
        if (date == 0) {
            fault("没有这一天");
            continue;
        }
        // Checks run in the order date, kind, name, extra columns, so a line reports only its
        // first fault.
        if (fields.size() < 2 || (fields[1] != off && fields[1] != work)) {
            fault("类别不是休或班");
            continue;
        }
        const HolidayKind kind = fields[1] == off ? HolidayKind::Off : HolidayKind::Work;
        if (fields.size() < 3) {
            fault("没有节日名称");
            continue;
        }
        if (fields.size() > 4) {
            fault("多余的列");
            continue;
        }
        std::string name;
        if (!utf8) {
            name = std::string(fields[2]);
        } else if (!toGbk || !toGbk(fields[2], name) || name.empty()) {
            fault("节日名称无法以 GBK 表示");
            continue;
        }
        // Without a fourth column a day is its own holiday date.
        int holidayDate = date;
        if (fields.size() == 4) {
            holidayDate = ParseDate(fields[3]);
            if (holidayDate < 0) {
                fault("节日日期不是日期");
                continue;
            }
            if (holidayDate == 0) {
                fault("节日日期没有这一天");
                continue;
            }
        }
        // As in the JSON reader, the first line of a date is kept, and a later line of the other
        // kind is reported against it.
        const auto [it, added] = seen.emplace(date, std::make_pair(kind, number));
        if (!added) {
            if (it->second.first != kind)
                fault("与" + LineText(it->second.second) + "同一日期而类别不同");
            continue;
        }
        result.days.push_back({date, kind, std::move(name), holidayDate});
    }
    return result;
}

CHolidaySchedule::CHolidaySchedule()
{
    m_days.reserve(BuiltInHolidayCount());
    for (int i = 0; i < BuiltInHolidayCount(); ++i) {
        const HolidayEntry& entry = BuiltInHolidays()[i];
        m_days.push_back({entry.nDate, entry.kind, entry.name, entry.nHolidayDate});
    }
}

void CHolidaySchedule::Merge(const std::vector<HolidayDay>& days)
{
    // Years are taken from nHolidayDate rather than from each day's own date, so a late-2024
    // working day of a 2025 holiday is removed along with the rest of 2025.
    std::set<int> years;
    for (const HolidayDay& day : days)
        years.insert(day.nHolidayDate / 10000);
    std::erase_if(
        m_days, [&](const HolidayDay& day) { return years.count(day.nHolidayDate / 10000) != 0; });
    // A day of the file replaces a day of the same date left from another year.
    std::map<int, HolidayDay> byDate;
    // Rebuilding through a map keyed by date puts m_days in date order and lets an incoming day
    // replace a remaining day with the same date.
    for (HolidayDay& day : m_days)
        byDate[day.nDate] = std::move(day);
    for (const HolidayDay& day : days)
        byDate[day.nDate] = day;
    m_days.clear();
    for (auto& [date, day] : byDate)
        m_days.push_back(std::move(day));
}

const HolidayDay* CHolidaySchedule::Find(int year, int month, int day) const
{
    constexpr int kLastYear = 9999; // the files' dates have four digits
    if (year < 0 || year > kLastYear || !IsValidDate(year, month, day))
        return nullptr;
    const int date = year * 10000 + month * 100 + day;
    // Binary search, correct only while m_days is in date order.
    auto it = std::lower_bound(m_days.begin(), m_days.end(), date,
                               [](const HolidayDay& d, int value) { return d.nDate < value; });
    return it != m_days.end() && it->nDate == date ? &*it : nullptr;
}

bool CHolidaySchedule::HasYear(int year) const
{
    // A year counts if any day belongs to a holiday of that year, even a day dated in the year
    // before.
    return std::any_of(m_days.begin(), m_days.end(),
                       [&](const HolidayDay& day) { return day.nHolidayDate / 10000 == year; });
}

std::vector<int> CHolidaySchedule::Years() const
{
    std::set<int> years;
    for (const HolidayDay& day : m_days)
        years.insert(day.nHolidayDate / 10000);
    return {years.begin(), years.end()};
}

namespace {

// yyyymmdd of the day after a valid date.
int NextDate(int date)
{
    // 20241231 gives 20250101.
    int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (++day > SolarMonthDays(year, month)) {
        day = 1;
        if (++month > 12)
            month = 1, ++year;
    }
    return year * 10000 + month * 100 + day;
}

int FirstDay(const HolidaySummary& s)
{
    // workDays is never empty when nFirstOff is 0, since each summary starts from a day that is
    // then added either as a day off or as a working day.
    return s.nFirstOff != 0 ? s.nFirstOff : s.workDays.front();
}

} // namespace

std::vector<HolidaySummary> SummarizeHolidayYear(const CHolidaySchedule& schedule, int year)
{
    constexpr int kLastYear = 9999;
    if (year < 1 || year > kLastYear)
        return {};
    // The days by the holiday they belong to, in date order.
    std::vector<HolidaySummary> holidays;
    // The neighbouring years are scanned too, because a holiday of this year can have days in
    // them; scanning in date order keeps each summary's day lists and nFirstOff in date order.
    for (int y : {year - 1, year, year + 1}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= SolarMonthDays(y, m); ++d) {
                const HolidayDay* day = schedule.Find(y, m, d);
                if (!day || day->nHolidayDate / 10000 != year)
                    continue;
                auto it =
                    std::find_if(holidays.begin(), holidays.end(), [&](const HolidaySummary& s) {
                        return s.nHolidayDate == day->nHolidayDate;
                    });
                if (it == holidays.end()) {
                    holidays.push_back({day->name, day->nHolidayDate, 0, 0, 0, {}, {}});
                    it = holidays.end() - 1;
                } else if (day->nDate == day->nHolidayDate) {
                    it->name = day->name;
                }
                if (day->kind == HolidayKind::Work) {
                    it->workDays.push_back(day->nDate);
                } else {
                    if (it->nFirstOff == 0)
                        it->nFirstOff = day->nDate;
                    it->nLastOff = day->nDate;
                    ++it->nOffDays;
                    it->offDays.push_back(day->nDate);
                }
            }
        }
    }
    std::stable_sort(
        holidays.begin(), holidays.end(),
        [](const HolidaySummary& a, const HolidaySummary& b) { return FirstDay(a) < FirstDay(b); });

    // One holiday whose days off begin by the day after the last day off of
    // the one before joins it.
    std::vector<HolidaySummary> result;
    std::vector<std::vector<std::string>> names;
    for (HolidaySummary& holiday : holidays) {
        HolidaySummary* last = result.empty() ? nullptr : &result.back();
        // Joins need days off on both sides, and the later first day off must be no later than the
        // day after the earlier last one: last off 20231006 joins a start of 20231007 but not one
        // of 20231008.
        if (!last || last->nOffDays == 0 || holiday.nOffDays == 0 ||
            holiday.nFirstOff > NextDate(last->nLastOff)) {
            names.push_back({holiday.name});
            result.push_back(std::move(holiday));
            continue;
        }
        // names holds each joined entry's names, so a name already present is not appended again.
        if (std::find(names.back().begin(), names.back().end(), holiday.name) ==
            names.back().end()) {
            names.back().push_back(holiday.name);
            last->name += "、" + holiday.name;
        }
        // The joined holiday's days off may end before those of the entry it joins, so the later
        // end is kept.
        last->nLastOff = std::max(last->nLastOff, holiday.nLastOff);
        last->nOffDays += holiday.nOffDays;
        last->offDays.insert(last->offDays.end(), holiday.offDays.begin(), holiday.offDays.end());
        std::sort(last->offDays.begin(), last->offDays.end());
        last->workDays.insert(last->workDays.end(), holiday.workDays.begin(),
                              holiday.workDays.end());
        std::sort(last->workDays.begin(), last->workDays.end());
    }
    return result;
}

std::string HolidayDayText(const HolidayDay* day)
{
    // A null day, as Find gives for a date with no entry, yields an empty text.
    if (!day)
        return "";
    return day->name + (day->kind == HolidayKind::Work ? "调休上班" : "假期");
}
