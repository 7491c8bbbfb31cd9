/*
 * Reads the own-days file into OwnDay records and places each record on Gregorian dates.
 * ReadOwnDaysFile splits every decoded line into fields, and ReadOwnDayLine takes the calendar,
 * date, name and optional start year from them. OwnDayFault is the last check on every line, so
 * each line becomes either a day or a fault carrying its line number. FindOwnDay holds the
 * placement rule: Gregorian days fall in their own year, and lunar days go through LunarPlace and
 * FindSolarDate, after which Count adds the years since the start. COwnDays keeps the checked,
 * distinct days and answers for a date, a year or the days ahead, and NextOwnDay scans years
 * forward for one day.
 */
#include "own_days.h"

#include "calendar_engine.h"
#include "date_query.h"
#include "fields.h"
#include "format.h"
#include "text_bytes.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace {

// The Gregorian years in which the calendar shows days.
constexpr int kFirstOwnYear = kFirstLunarYear;
constexpr int kLastOwnYear = kLastLunarYear;

// The largest start year OwnDayFault lets through, which is the most that a line's four-digit year
// field can write.
constexpr int kMaxStartYear = 9999;

// A name may hold blanks, and tabs may line the lines up: any run of
// separators is one gap.
std::vector<std::string_view> OwnFields(std::string_view text)
{
    return SplitFields(text, FieldGaps::OnePerRun);
}

// A GBK text holds another, aligned on whole characters.
bool HoldsText(std::string_view text, std::string_view part)
{
    // A match is tried only at the positions GbkCharLength steps to, so it starts where a
    // character starts. An empty part matches at the first position.
    for (size_t pos = 0; pos + part.size() <= text.size(); pos += GbkCharLength(text, pos)) {
        if (text.substr(pos, part.size()) == part)
            return true;
    }
    return false;
}

std::optional<OwnCalendar> CalendarOf(std::string_view field)
{
    // 阴历 and 阳历 are read as the same calendars as 农历 and 公历, but OwnDayLine writes only the latter
    // pair.
    if (field == "农历" || field == "阴历")
        return OwnCalendar::Lunar;
    if (field == "公历" || field == "阳历")
        return OwnCalendar::Gregorian;
    return std::nullopt;
}

// "8-3", "8/3", "闰4-30": month and day of up to two digits each.
bool ReadDate(std::string_view field, OwnDay& day)
{
    constexpr std::string_view kLeap = "闰";
    // The leap mark is taken here for either calendar, and OwnDayFault later refuses it on a
    // Gregorian day.
    if (field.substr(0, kLeap.size()) == kLeap) {
        day.bLeap = true;
        field.remove_prefix(kLeap.size());
    }
    // Only the first separator splits, so "8-3-1" leaves "3-1" as the day text, which the digit
    // check refuses.
    const size_t separator = field.find_first_of("-/");
    if (separator == std::string_view::npos)
        return false;
    const std::string_view month = field.substr(0, separator);
    const std::string_view dayText = field.substr(separator + 1);
    // Only the digits are checked here: "13-1" is read as month 13 and refused later by
    // OwnDayFault.
    if (!IsDigits(month, 2) || !IsDigits(dayText, 2))
        return false;
    day.nMonth = DigitsValue(month);
    day.nDay = DigitsValue(dayText);
    return true;
}

// The line's day, or why it is none.
std::string ReadOwnDayLine(std::string_view text, OwnDay& day)
{
    const std::vector<std::string_view> fields = OwnFields(text);
    const std::optional<OwnCalendar> calendar =
        fields.empty() ? std::nullopt : CalendarOf(fields[0]);
    // An empty line and an unknown first word both end here.
    if (!calendar)
        return "应以“农历”或“公历”开头，如“农历 8-3 妈妈的生日 1956”";
    day.calendar = *calendar;
    if (fields.size() < 2 || !ReadDate(fields[1], day))
        return "日期应写作“月-日”，如 8-3 或 闰4-30";
    if (fields.size() < 3)
        return "缺少名称";
    std::string_view last = fields.back();
    // A year is taken only when there are at least four fields, so in "农历 8-3 1956" the 1956 stays
    // the name.
    if (fields.size() >= 4 && IsDigits(last, 4)) {
        // A written 0 is no year: -1 keeps it from meaning "none".
        day.nStartYear = DigitsValue(last);
        if (day.nStartYear == 0)
            day.nStartYear = -1;
        // The year field drops out of the name's span, which then ends at the field before it.
        last = fields[fields.size() - 2];
    }
    // The name runs from its first field through its last, blanks and all.
    day.name = std::string(fields[2].data(), last.data() + last.size());
    // The fields are views into text, so the name covers the original bytes between them, tabs
    // included: "农历 8-3 妈妈 的生日" names the day "妈妈 的生日". OwnDayFault is the final check, and the
    // caller treats its empty result as success.
    return OwnDayFault(day);
}

// The lunar month a day falls in, in a year of the table, and its day there.
// False outside the table.
bool LunarPlace(const OwnDay& day, int lunarYear, bool& leap, int& lunarDay)
{
    // The leap flag holds only when this year's leap month is nMonth; otherwise the ordinary month
    // of that number is used.
    leap = day.bLeap && LeapMonth(lunarYear) == day.nMonth;
    const int length = leap ? LeapMonthDays(lunarYear) : LunarMonthDays(lunarYear, day.nMonth);
    if (length == 0)
        return false;
    // A day past the month's end falls on its last day, so lunar 30 in a 29-day month gives 29.
    lunarDay = std::min(day.nDay, length);
    return true;
}

bool IsBirthday(const std::string& name)
{
    // Chooses the count's unit in Count: 岁 for a name holding 生日 or 寿, and 周年 for any other name.
    return HoldsText(name, "生日") || HoldsText(name, "寿");
}

// The day's text in a year of its calendar: its name, and the count of years
// since its start year after that year.
void Count(const OwnDay& day, int year, OwnDayOn& on)
{
    on.day = day;
    on.nYear = year;
    // With start year 1956, year 2026 gives a count of 70 and the text "妈妈的生日（70岁）". In the start
    // year itself the count is 0, and the name stands alone.
    on.nCount = day.nStartYear != 0 ? year - day.nStartYear : 0;
    on.text = day.name;
    if (on.nCount > 0)
        on.text += Format(IsBirthday(day.name) ? "（%d岁）" : "（%d周年）", on.nCount);
}

bool Before(const DayDate& a, const DayDate& b)
{
    return std::tie(a.nYear, a.nMonth, a.nDay) < std::tie(b.nYear, b.nMonth, b.nDay);
}

} // namespace

std::string OwnDayFault(const OwnDay& day)
{
    const bool lunar = day.calendar == OwnCalendar::Lunar;
    const char* calendar = lunar ? "农历" : "公历";
    // A leap mark on a Gregorian day is refused before the month and day are checked.
    if (day.bLeap && !lunar)
        return "公历没有闰月";
    if (day.nMonth < 1 || day.nMonth > 12)
        return Format("%s没有%d月", calendar, day.nMonth);
    // A leap year's months are the longest any year has.
    const int most = lunar ? 30 : SolarMonthDays(2000, day.nMonth);
    // 2000 is a Gregorian leap year, so 2-29 passes and 2-30 is refused.
    if (day.nDay < 1 || day.nDay > most)
        return lunar ? Format("农历没有%d日", day.nDay)
                     : Format("公历%d月没有%d日", day.nMonth, day.nDay);
    if (day.name.empty())
        return "缺少名称";
    // Bytes below 0x20, and 0x7F, are refused. The cast keeps GBK's high bytes, which are negative
    // as char, out of the first test.
    for (char c : day.name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "名称含有控制字符";
    }
    const std::string_view name = day.name;
    const std::vector<std::string_view> words = OwnFields(name);
    // The first word must start where the name starts and the last word must end where it ends.
    // This refuses leading or trailing blanks, and a name made only of blanks.
    if (words.empty() || words.front().data() != name.data() ||
        words.back().data() + words.back().size() != name.data() + name.size())
        return "名称的首尾不能是空格";
    // Written into a line, it would be read back as the start year.
    if (words.size() > 1 && IsDigits(words.back(), 4))
        return "名称不能以空格和数字结尾";
    // Catches the -1 that the readers store for a written 0 or for a year that does not read.
    if (day.nStartYear < 0 || day.nStartYear > kMaxStartYear)
        return Format("起始年份应在 1 到 %d 之间", kMaxStartYear);
    return {};
}

std::string OwnDayDateText(const OwnDay& day)
{
    return Format("%s%d-%d", day.bLeap ? "闰" : "", day.nMonth, day.nDay);
}

std::string OwnDayLine(const OwnDay& day)
{
    std::string line = (day.calendar == OwnCalendar::Lunar ? "农历 " : "公历 ") +
                       OwnDayDateText(day) + " " + day.name;
    if (day.nStartYear != 0)
        line += Format(" %d", day.nStartYear);
    return line;
}

OwnDaysFile ReadOwnDaysFile(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    OwnDaysFile file;
    for (const TextLine& line : DecodeTextLines(bytes, toGbk)) {
        if (line.fault != LineFault::None) {
            file.faults.push_back({line.nLine, LineFaultReason(line.fault)});
            continue;
        }
        const std::vector<std::string_view> fields = OwnFields(line.text);
        // Blank lines, and lines whose first field starts with #, are skipped without a fault.
        if (fields.empty() || fields.front()[0] == '#')
            continue;
        OwnDay day;
        day.nLine = line.nLine;
        const std::string_view text = line.text;
        // The line is passed on from its first field, so leading blanks are not part of it.
        const std::string fault = ReadOwnDayLine(
            text.substr(static_cast<size_t>(fields.front().data() - text.data())), day);
        if (fault.empty())
            file.days.push_back(std::move(day));
        else
            file.faults.push_back({line.nLine, fault});
    }
    return file;
}

bool FindOwnDay(const OwnDay& day, int year, OwnDayOn& on)
{
    // A refused day, or a year before the day's start year, has no date. For a lunar day, year is
    // a lunar year.
    if (!OwnDayFault(day).empty() || (day.nStartYear != 0 && year < day.nStartYear))
        return false;
    if (day.calendar == OwnCalendar::Gregorian) {
        if (year < kFirstOwnYear || year > kLastOwnYear)
            return false;
        // Gregorian 2-29 falls on 2-28 in a common year such as 2023.
        const bool missing = day.nMonth == 2 && day.nDay == 29 && !IsLeapYear(year);
        on.date = {year, day.nMonth, missing ? 28 : day.nDay};
    } else {
        bool leap = false;
        int lunarDay = 0;
        // A lunar day takes its month and clamped day from LunarPlace, and FindSolarDate turns
        // these into the Gregorian date; if either fails, there is no date.
        if (!LunarPlace(day, year, leap, lunarDay) ||
            !FindSolarDate(year, day.nMonth, lunarDay, leap, on.date))
            return false;
    }
    Count(day, year, on);
    return true;
}

COwnDays::COwnDays(std::vector<OwnDay> days)
{
    // Tens of thousands of lines fit under the file's cap: the days kept are
    // looked up in a set, not compared with each other.
    auto before = [](const OwnDay* a, const OwnDay* b) {
        // Orders by every field but nLine, so two lines that differ only in their position count
        // as one, and the first of them is kept.
        return std::tie(a->calendar, a->nMonth, a->nDay, a->bLeap, a->name, a->nStartYear) <
               std::tie(b->calendar, b->nMonth, b->nDay, b->bLeap, b->name, b->nStartYear);
    };
    std::set<const OwnDay*, decltype(before)> kept(before);
    std::vector<bool> keep(days.size(), false);
    for (std::size_t i = 0; i < days.size(); ++i)
        keep[i] = OwnDayFault(days[i]).empty() && kept.insert(&days[i]).second;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (keep[i])
            m_days.push_back(std::move(days[i]));
    }
}

std::vector<OwnDayOn> COwnDays::On(int year, int month, int day) const
{
    std::vector<OwnDayOn> found;
    // An empty store, a year outside the range or an impossible date such as 2-30 returns nothing.
    if (m_days.empty() || year < kFirstOwnYear || year > kLastOwnYear ||
        !IsValidDate(year, month, day))
        return found;
    const DayDate date{year, month, day};
    LunarDate lunar;
    lunar.nYear = year;
    lunar.nMonth = month;
    lunar.nDay = day;
    SolarToLunar(lunar); // month 0 outside the table
    for (const OwnDay& own : m_days) {
        // The start year is compared in the day's own calendar, so a lunar day is measured against
        // lunar.nYear and not against year.
        if (own.nStartYear != 0 &&
            (own.calendar == OwnCalendar::Lunar ? lunar.nYear : year) < own.nStartYear)
            continue;
        OwnDayOn on;
        if (own.calendar == OwnCalendar::Gregorian) {
            // Gregorian days go through FindOwnDay, so a 2-29 day is found on 2-28 of a common
            // year.
            if (!FindOwnDay(own, year, on) || !(on.date == date))
                continue;
        } else {
            bool leap = false;
            int lunarDay = 0;
            // A lunar day matches on its month, then on the leap flag and the clamped day from
            // LunarPlace. Outside the table lunar.nMonth is 0, which no kept day has.
            if (lunar.nMonth != own.nMonth || !LunarPlace(own, lunar.nYear, leap, lunarDay) ||
                lunar.bLeap != leap || lunar.nDay != lunarDay)
                continue;
            on.date = date;
            Count(own, lunar.nYear, on);
        }
        found.push_back(std::move(on));
    }
    return found;
}

std::vector<OwnDayOn> COwnDays::InYear(int year) const
{
    std::vector<OwnDayOn> found;
    if (year < kFirstOwnYear || year > kLastOwnYear)
        return found;
    for (const OwnDay& own : m_days) {
        // A lunar year's last months reach into the next Gregorian year.
        const int first = own.calendar == OwnCalendar::Lunar ? year - 1 : year;
        for (int ownYear = first; ownYear <= year; ++ownYear) {
            OwnDayOn on;
            // Only dates inside year are kept, whichever of the two lunar years produces them.
            if (FindOwnDay(own, ownYear, on) && on.date.nYear == year)
                found.push_back(std::move(on));
        }
    }
    // The sort is stable, so days on the same date stay in the order of m_days.
    std::stable_sort(found.begin(), found.end(),
                     [](const OwnDayOn& a, const OwnDayOn& b) { return Before(a.date, b.date); });
    return found;
}

std::vector<OwnDayOn> COwnDays::Coming(DayDate today, int days) const
{
    if (m_days.empty() || !IsValidDate(today.nYear, today.nMonth, today.nDay))
        return {};
    DayDate date = today;
    // The search starts tomorrow, and zero or negative days gives nothing.
    for (int ahead = 1; ahead <= days; ++ahead) {
        date = NextDay(date);
        std::vector<OwnDayOn> found = On(date.nYear, date.nMonth, date.nDay);
        // Only the nearest date that has any days is returned.
        if (!found.empty())
            return found;
    }
    return {};
}

bool NextOwnDay(const OwnDay& day, DayDate from, OwnDayOn& next)
{
    if (!OwnDayFault(day).empty() || !IsValidDate(from.nYear, from.nMonth, from.nDay))
        return false;
    const int last = day.calendar == OwnCalendar::Lunar ? kLastLunarYear : kLastOwnYear;
    // Lunar days start one Gregorian year early, since their dates can fall in the next Gregorian
    // year. A start year moves the scan forward.
    int year =
        std::max(day.calendar == OwnCalendar::Lunar ? from.nYear - 1 : from.nYear, day.nStartYear);
    // The scan begins no earlier than kFirstOwnYear - 1, and years where FindOwnDay fails are
    // passed over.
    for (year = std::max(year, kFirstOwnYear - 1); year <= last; ++year) {
        // The first date on or after from is the result, so from itself counts.
        if (FindOwnDay(day, year, next) && !Before(next.date, from))
            return true;
    }
    return false;
}
