#include "holidays.h"

#include "fields.h"
#include "holiday_fields.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace {

std::optional<HolidayKind> KindOf(std::string_view field)
{
    if (field == "休")
        return HolidayKind::Off;
    if (field == "班")
        return HolidayKind::Work;
    if (field == "无")
        return HolidayKind::None;
    return std::nullopt;
}

// The day of a schedule line, or why there is none. A line of kind 无 needs
// no name: it only removes its day.
std::string ReadScheduleLine(const std::vector<std::string_view>& fields, HolidayDay& day)
{
    const int date = ReadScheduleDate(fields[0]);
    if (date < 0)
        return "日期应写作 2027-01-01";
    if (date == 0)
        return "没有这一天";
    const std::optional<HolidayKind> kind = fields.size() < 2 ? std::nullopt : KindOf(fields[1]);
    if (!kind)
        return "类别不是休、班或无";
    const std::string_view name = fields.size() < 3 ? std::string_view() : fields[2];
    if (name.empty() && *kind != HolidayKind::None)
        return "没有节日名称";
    if (fields.size() > 4)
        return "多余的列";
    if (HasControlCharacter(name))
        return "节日名称含有控制字符";
    int holidayDate = date;
    if (fields.size() == 4) {
        holidayDate = ReadScheduleDate(fields[3]);
        if (holidayDate < 0)
            return "节日日期应写作 2027-01-01";
        if (holidayDate == 0)
            return "节日日期没有这一天";
        // A year from the day at most, or a year would exist with nothing in
        // it; yyyymmdd order is date order, so +10000 is the same day a year on.
        constexpr int kYear = 10000;
        if (holidayDate > date + kYear || holidayDate < date - kYear)
            return "节日日期与日期相距超过一年";
    }
    day = {date, *kind, std::string(name), holidayDate};
    return {};
}

std::string LineText(int number)
{
    return "第 " + std::to_string(number) + " 行";
}

// Why a line of a file without a notice is no schedule line: what is wrong
// where it has a date of ours ("2027-01-01 假 元旦节"), else 不是日期.
std::string NoLineReason(std::string_view text)
{
    const std::vector<std::string_view> fields = SplitFields(text, FieldGaps::EmptyFieldPerTab);
    HolidayDay day;
    std::string reason;
    if (!fields.empty() && ReadScheduleDate(fields[0]) >= 0)
        reason = ReadScheduleLine(fields, day);
    return reason.empty() ? "不是日期" : reason;
}

// The lines that are neither comments nor schedule lines: pasted notices, or
// else faults. A line the decoder could not read is a fault of its encoding
// either way, in place of whatever the notice reader says of it.
void ReadNoticeLines(const std::vector<TextLine>& lines, HolidayFile& result)
{
    NoticeReading reading;
    if (LooksLikeNotice(lines))
        reading = ReadHolidayNotices(lines);
    const bool found = !reading.notices.empty() || !reading.faults.empty();
    std::set<int> unreadable;
    for (const TextLine& line : lines) {
        if (line.fault != LineFault::None) {
            unreadable.insert(line.nLine);
            result.faults.push_back({line.nLine, LineFaultReason(line.fault)});
        } else if (!found && !SplitFields(line.text, FieldGaps::EmptyFieldPerTab).empty()) {
            result.faults.push_back({line.nLine, NoLineReason(line.text)});
        }
    }
    for (HolidayFault& fault : reading.faults) {
        if (unreadable.count(fault.nLine) == 0)
            result.faults.push_back(std::move(fault));
    }
    for (HolidayNotice& notice : reading.notices)
        result.notices.push_back(std::move(notice));
}

} // namespace

HolidayFile ReadHolidayFile(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    HolidayFile result;
    std::vector<TextLine> rest;
    std::map<int, std::pair<HolidayKind, int>> seen; // date -> kind, line
    for (TextLine& line : DecodeTextLines(bytes, toGbk)) {
        const std::vector<std::string_view> fields =
            SplitFields(line.text, FieldGaps::EmptyFieldPerTab);
        if (!fields.empty() && fields[0][0] == '#')
            continue;
        if (fields.empty() || !IsScheduleLine(line.text)) {
            rest.push_back(std::move(line));
            continue;
        }
        auto fault = [&](std::string reason) {
            result.faults.push_back({line.nLine, std::move(reason)});
        };
        if (line.fault != LineFault::None) {
            fault(LineFaultReason(line.fault));
            continue;
        }
        HolidayDay day;
        if (std::string reason = ReadScheduleLine(fields, day); !reason.empty()) {
            fault(std::move(reason));
            continue;
        }
        const auto [it, added] = seen.emplace(day.nDate, std::make_pair(day.kind, line.nLine));
        if (!added) {
            if (it->second.first != day.kind)
                fault("与" + LineText(it->second.second) + "同一日期而类别不同");
            continue;
        }
        result.days.push_back(std::move(day));
    }
    ReadNoticeLines(rest, result);
    std::stable_sort(
        result.faults.begin(), result.faults.end(),
        [](const HolidayFault& a, const HolidayFault& b) { return a.nLine < b.nLine; });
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

namespace {

using DayMap = std::map<int, HolidayDay>; // by date

bool IsValidYmd(int date)
{
    return IsValidDate(date / 10000, date / 100 % 100, date % 100);
}

// A day replaces the day of its date; kind None removes it.
void PutDay(DayMap& days, const HolidayDay& day)
{
    if (!IsValidYmd(day.nDate))
        return;
    if (day.kind == HolidayKind::None)
        days.erase(day.nDate);
    else
        days[day.nDate] = day;
}

void ReplaceYear(DayMap& days, const HolidayNotice& notice)
{
    std::erase_if(
        days, [&](const auto& entry) { return entry.second.nHolidayDate / 10000 == notice.nYear; });
    for (const NoticeHoliday& holiday : notice.holidays) {
        for (const HolidayDay& day : holiday.days)
            PutDay(days, day);
    }
}

// The holiday's days off now run from its first day off through nExtendTo:
// every day between is a day off of it, a make-up working day inside too.
// Without a day off the block starts at the holiday's own date.
void ExtendHoliday(DayMap& days, const NoticeHoliday& holiday)
{
    int first = holiday.nHolidayDate;
    std::string name = holiday.name;
    for (const auto& [date, day] : days) {
        if (day.nHolidayDate == holiday.nHolidayDate && day.kind == HolidayKind::Off) {
            first = date;
            name = day.name;
            break;
        }
    }
    const int last = holiday.nExtendTo;
    if (!IsValidYmd(first) || !IsValidYmd(last) || last < first)
        return;
    // A holiday lasts weeks at most; a year bounds the loop for any input.
    constexpr int kMaxDays = 366;
    if (DaysBetween(last / 10000, last / 100 % 100, last % 100, first / 10000, first / 100 % 100,
                    first % 100) > kMaxDays)
        return;
    for (int date = first; date <= last; date = ShiftDate(date, 1))
        days[date] = {date, HolidayKind::Off, name, holiday.nHolidayDate};
}

// An item with days replaces the days of its holiday (added where the
// schedule has none); then an extension grows it.
void AmendHolidays(DayMap& days, const HolidayNotice& notice)
{
    for (const NoticeHoliday& holiday : notice.holidays) {
        if (!holiday.days.empty()) {
            std::erase_if(days, [&](const auto& entry) {
                return entry.second.nHolidayDate == holiday.nHolidayDate;
            });
            for (const HolidayDay& day : holiday.days)
                PutDay(days, day);
        }
        if (holiday.nExtendTo != 0)
            ExtendHoliday(days, holiday);
    }
}

} // namespace

void CHolidaySchedule::Merge(const std::vector<HolidayFile>& files)
{
    DayMap days;
    for (HolidayDay& day : m_days)
        days[day.nDate] = std::move(day);

    // Amendments in order of publication; one without a date keeps its place
    // in the text after the dated notice before it.
    std::vector<std::pair<int, const HolidayNotice*>> amendments;
    int published = 0;
    for (const HolidayFile& file : files) {
        for (const HolidayNotice& notice : file.notices) {
            if (notice.nPublished != 0)
                published = notice.nPublished;
            // A notice read with a fault changes only the holidays it read.
            if (notice.bAmendment || notice.bFaulty)
                amendments.emplace_back(published, &notice);
            else
                ReplaceYear(days, notice);
        }
    }
    std::stable_sort(amendments.begin(), amendments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, notice] : amendments)
        AmendHolidays(days, *notice);
    for (const HolidayFile& file : files) {
        for (const HolidayDay& day : file.days)
            PutDay(days, day);
    }

    m_days.clear();
    for (auto& [date, day] : days)
        m_days.push_back(std::move(day));
}

void CHolidaySchedule::Merge(const std::vector<HolidayDay>& days)
{
    Merge(std::vector<HolidayFile>{{days, {}, {}}});
}

const HolidayDay* CHolidaySchedule::Find(int year, int month, int day) const
{
    constexpr int kLastYear = 9999; // the files' dates have four digits
    if (year < 0 || year > kLastYear || !IsValidDate(year, month, day))
        return nullptr;
    const int date = year * 10000 + month * 100 + day;
    auto it = std::lower_bound(m_days.begin(), m_days.end(), date,
                               [](const HolidayDay& d, int value) { return d.nDate < value; });
    return it != m_days.end() && it->nDate == date ? &*it : nullptr;
}

bool CHolidaySchedule::HasYear(int year) const
{
    return std::any_of(m_days.begin(), m_days.end(),
                       [&](const HolidayDay& day) { return day.nHolidayDate / 10000 == year; });
}

std::vector<HolidayDay> CHolidaySchedule::YearDays(int year) const
{
    std::vector<HolidayDay> days;
    std::copy_if(m_days.begin(), m_days.end(), std::back_inserter(days),
                 [&](const HolidayDay& day) { return day.nHolidayDate / 10000 == year; });
    return days;
}

std::vector<int> CHolidaySchedule::Years() const
{
    std::set<int> years;
    for (const HolidayDay& day : m_days)
        years.insert(day.nHolidayDate / 10000);
    return {years.begin(), years.end()};
}

namespace {

int FirstDay(const HolidaySummary& s)
{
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
        if (!last || last->nOffDays == 0 || holiday.nOffDays == 0 ||
            holiday.nFirstOff > ShiftDate(last->nLastOff, 1)) {
            names.push_back({holiday.name});
            result.push_back(std::move(holiday));
            continue;
        }
        if (std::find(names.back().begin(), names.back().end(), holiday.name) ==
            names.back().end()) {
            names.back().push_back(holiday.name);
            last->name += "、" + holiday.name;
        }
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
    if (!day)
        return "";
    return day->name + (day->kind == HolidayKind::Work ? "调休上班" : "假期");
}

const char* HolidayKindText(HolidayKind kind)
{
    switch (kind) {
    case HolidayKind::Off: return "休";
    case HolidayKind::Work: return "班";
    case HolidayKind::None: break;
    }
    return "无";
}
