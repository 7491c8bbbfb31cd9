#include "ics_writer.h"

#include "almanac.h"
#include "calendar_engine.h"
#include "date_query.h"
#include "day_texts.h"
#include "format.h"
#include "shown_argument.h"
#include "user_files.h"
#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

struct IcsEvent {
    DayDate date;
    std::string uid; // stable: the same day and text give the same UID in every file
    std::string summary;
    std::string category;
    std::string description; // may be empty
    int nDays = 1;
    bool bBusy = false;
};

// A decimal number without sign; nothing else in the text.
std::optional<long long> ParseCount(const std::string& text)
{
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    return std::stoll(text);
}

int CheckYear(const std::string& text, const std::string& range)
{
    std::optional<long long> year = ParseCount(text);
    if (!year)
        throw IcsBadInput{"'" + ShowArgument(range) + "' is not YEAR or YEAR..YEAR"};
    if (*year < FirstIcsYear() || *year > LastIcsYear()) {
        throw IcsBadInput{"year " + ShowArgument(text) + " is outside " +
                          std::to_string(FirstIcsYear()) + ".." + std::to_string(LastIcsYear())};
    }
    return static_cast<int>(*year);
}

// "YEAR" or "YEAR..YEAR".
void ParseYears(const std::string& text, IcsOptions& options)
{
    size_t dots = text.find("..");
    options.nFirstYear = CheckYear(text.substr(0, dots), text);
    options.nLastYear =
        dots == text.npos ? options.nFirstYear : CheckYear(text.substr(dots + 2), text);
    if (options.nLastYear < options.nFirstYear)
        throw IcsBadInput{"the range " + ShowArgument(text) + " runs backwards"};
}

// Well-formed UTF-8 without control characters but tab and newline.
bool IsNameText(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const std::optional<char32_t> cp = NextUtf8(text, i);
        if (!cp || (*cp < 0x20 && *cp != '\t' && *cp != '\n') || *cp == 0x7F)
            return false;
    }
    return true;
}

void ParseAnniversary(int argc, char** argv, int& i, IcsOptions& options)
{
    const char* usage = "--anniversary needs MONTH DAY [--leap] NAME (zelcal -h shows the usage)";
    if (i + 2 >= argc)
        throw IcsBadInput{usage};
    std::string monthText = argv[i + 1];
    std::string dayText = argv[i + 2];
    std::optional<long long> month = ParseCount(monthText);
    std::optional<long long> day = ParseCount(dayText);
    if (!month || !day)
        throw IcsBadInput{usage};
    i += 2;
    IcsAnniversary anniversary;
    if (i + 1 < argc && std::strcmp(argv[i + 1], "--leap") == 0) {
        anniversary.bLeap = true;
        ++i;
    }
    // Every lunar month has a 29th, and a missing 30th or leap month is
    // stood in for; only numbers no year has are refused.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 30) {
        throw IcsBadInput{std::string("there is no lunar date ") +
                          (anniversary.bLeap ? "leap " : "") + "month " + ShowArgument(monthText) +
                          " day " + ShowArgument(dayText)};
    }
    if (i + 1 >= argc || argv[i + 1][0] == '\0')
        throw IcsBadInput{usage};
    anniversary.nMonth = static_cast<int>(*month);
    anniversary.nDay = static_cast<int>(*day);
    anniversary.name = argv[++i];
    if (!IsNameText(anniversary.name))
        throw IcsBadInput{"the anniversary name is not UTF-8 text"};
    options.anniversaries.push_back(anniversary);
}

// 32-bit FNV-1a as eight hex digits: a short, stable tag of a text for UIDs.
std::string Tag(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return Format("%08x", static_cast<unsigned>(hash));
}

std::string DateValue(const DayDate& date)
{
    return Format("%.4d%.2d%.2d", date.nYear, date.nMonth, date.nDay);
}

// Seconds since 1970 as "YYYYMMDDTHHMMSSZ" (days to civil date after
// H. Hinnant); 0 <= seconds.
std::string UtcValue(long long seconds)
{
    long long days = seconds / 86400;
    int secondOfDay = static_cast<int>(seconds % 86400);
    long long z = days + 719468;
    long long era = z / 146097;
    long long dayOfEra = z - era * 146097; // 0..146096
    long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;        // 0..399
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100); // 0..365
    long long mp = (5 * dayOfYear + 2) / 153; // 0..11, from March
    int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return Format("%.4lld%.2d%.2dT%.2d%.2d%.2dZ", year, month, day, secondOfDay / 3600,
                  secondOfDay / 60 % 60, secondOfDay % 60);
}

// SOURCE_DATE_EPOCH when set (so that the file can be made again byte for
// byte), else now.
std::string StampValue()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch && *epoch) {
        std::optional<long long> seconds = ParseCount(epoch);
        if (!seconds || *seconds > 253402300799LL) // 9999-12-31T23:59:59Z
            throw IcsBadInput{"SOURCE_DATE_EPOCH '" + ShowArgument(epoch) +
                              "' is not a number of seconds"};
        return UtcValue(*seconds);
    }
    long long now = static_cast<long long>(std::time(nullptr));
    return UtcValue(now < 0 ? 0 : now);
}

// Memorial days among the table names are those that say so.
const char* CategoryOf(NoteKind kind, const std::string& name)
{
    switch (kind) {
    case NoteKind::Term: return "节气";
    case NoteKind::BlackFriday: return "其他";
    case NoteKind::LunarFestival:
    case NoteKind::SolarFestival:
    case NoteKind::WeekFestival:
    case NoteKind::Easter: break;
    }
    return name.find("纪念") != std::string::npos ? "纪念日" : "节日";
}

const char* UidKind(NoteKind kind)
{
    switch (kind) {
    case NoteKind::Term: return "term";
    case NoteKind::LunarFestival: return "lunar";
    case NoteKind::SolarFestival: return "solar";
    case NoteKind::WeekFestival: return "week";
    case NoteKind::BlackFriday: return "friday13";
    case NoteKind::Easter: return "easter";
    }
    return "note";
}

// One event per name of the day's notes, as zel shows them: a table's text
// holds its names separated by single blanks.
void AddNoteEvents(const DayDate& date, const GbkToUtf8& toUtf8, std::vector<IcsEvent>& events)
{
    for (const DayNote& part : GetDayNoteParts(date.nYear, date.nMonth, date.nDay, true)) {
        size_t from = 0;
        while (from < part.text.size()) {
            size_t end = std::min(part.text.find(' ', from), part.text.size());
            std::string name = part.text.substr(from, end - from);
            from = end + 1;
            if (name.empty())
                continue;
            IcsEvent event;
            event.date = date;
            event.summary = toUtf8(name);
            event.category = toUtf8(CategoryOf(part.kind, name));
            event.uid = DateValue(date) + "-" + UidKind(part.kind) + "-" + Tag(event.summary);
            if (part.kind == NoteKind::Term)
                event.description = toUtf8(GetTermMomentText(date.nYear, date.nMonth, date.nDay));
            events.push_back(std::move(event));
        }
    }
}

std::string LunarMonthText(int month, bool leap)
{
    return (leap ? "闰" : "") + GetLunarMonthName(month) + "月";
}

void AddLunarDayEvent(const DayDate& date, const GbkToUtf8& toUtf8, std::vector<IcsEvent>& events)
{
    LunarDate lunar;
    lunar.nYear = date.nYear;
    lunar.nMonth = date.nMonth;
    lunar.nDay = date.nDay;
    SolarToLunar(lunar);
    if (lunar.nMonth == 0)
        return; // outside the lunar table
    std::string summary = GetLunarDayName(lunar.nDay);
    if (lunar.nDay == 1)
        summary = LunarMonthText(lunar.nMonth, lunar.bLeap) + summary;
    IcsEvent event;
    event.date = date;
    event.summary = toUtf8(summary);
    event.category = toUtf8("农历");
    // The panel's lunar line, which also tells the month's length.
    event.description = toUtf8(BuildDayPanel(date.nYear, date.nMonth, date.nDay).lines[5].text);
    event.uid = DateValue(date) + "-lunarday";
    events.push_back(std::move(event));
}

// The day's almanac as one free all-day event: its 建除 in the summary, 宜
// and 忌 (then 冲煞 and 彭祖百忌) in the description.
void AddAlmanacEvent(const DayDate& date, const GbkToUtf8& toUtf8, std::vector<IcsEvent>& events)
{
    const DayAlmanac almanac = GetDayAlmanac(date.nYear, date.nMonth, date.nDay);
    if (almanac.yi.empty())
        return;
    IcsEvent event;
    event.date = date;
    event.summary = toUtf8("黄历 " + GetAlmanacTipLine(almanac));
    event.category = toUtf8("黄历");
    event.description = toUtf8(kAlmanacYiLabel + almanac.yi + "\n" + kAlmanacJiLabel + almanac.ji +
                               "\n彭祖百忌：" + almanac.pengzu);
    event.uid = DateValue(date) + "-almanac";
    events.push_back(std::move(event));
}

// The lunar date a day asked for (month, askedDay, askedLeap) fell on in a
// lunar year (day, leap), and where custom moved it, from what and why. A
// year of the Qing is its reign year ("光绪十年八月初三").
std::string LunarPlace(int year, int month, int askedDay, bool askedLeap, int day, bool leap)
{
    LunarDate june{year, 6, 1};
    const std::string reign = GetReignYearName(year);
    std::string text = (reign.empty() ? Format("农历%s年", GetGanZhi(june, 1).c_str()) : reign) +
                       LunarMonthText(month, leap) + GetLunarDayName(day);
    std::string why;
    if (askedLeap && !leap)
        why = "本年无" + LunarMonthText(month, true);
    if (day != askedDay)
        why += (why.empty() ? "" : "，") + LunarMonthText(month, leap) + "小";
    if (!why.empty())
        text +=
            "（" + LunarMonthText(month, askedLeap) + GetLunarDayName(askedDay) + "：" + why + "）";
    return text;
}

// The UID tag of a lunar day by its date and UTF-8 name: the anniversaries'
// and the file's lunar days', so that one given both ways is one event.
std::string AnniversaryTag(int month, int day, bool leap, const std::string& name)
{
    return Tag(Format("%d-%d-%d-", month, day, leap ? 1 : 0) + name);
}

// The anniversary in each lunar year whose day falls in the years asked for,
// but where the user's own days have its event (its UID) already. A date the
// year lacks follows custom: the 30th of a 29-day month falls on the 29th, a
// leap month missing that year on the ordinary month.
void AddAnniversaryEvents(const IcsOptions& options, const IcsAnniversary& anniversary,
                          const std::unordered_set<std::string>& ownUids, const GbkToUtf8& toUtf8,
                          std::vector<IcsEvent>& events)
{
    std::string tag =
        AnniversaryTag(anniversary.nMonth, anniversary.nDay, anniversary.bLeap, anniversary.name);
    // The lunar year before the first one ends in it.
    for (int year = options.nFirstYear - 1; year <= options.nLastYear; ++year) {
        bool leap = anniversary.bLeap && LeapMonth(year) == anniversary.nMonth;
        int length = leap ? LeapMonthDays(year) : LunarMonthDays(year, anniversary.nMonth);
        if (length == 0)
            continue; // a year outside the table
        int day = std::min(anniversary.nDay, length);
        DayDate date;
        if (!FindSolarDate(year, anniversary.nMonth, day, leap, date) ||
            date.nYear < options.nFirstYear || date.nYear > options.nLastYear)
            continue;

        IcsEvent event;
        event.date = date;
        event.uid = DateValue(date) + "-anniversary-" + tag;
        if (ownUids.count(event.uid) != 0)
            continue;
        event.summary = anniversary.name;
        event.category = toUtf8("农历纪念日");
        event.description = toUtf8(
            LunarPlace(year, anniversary.nMonth, anniversary.nDay, anniversary.bLeap, day, leap));
        events.push_back(std::move(event));
    }
}

// The user's own days in the years, each with its count in the summary. A
// lunar day's UID is that of the same --anniversary, so that a day moved from
// the command line into the file stays one event; no UID holds the start
// year, which changes only the count.
void AddOwnDayEvents(const IcsOptions& options, const GbkToUtf8& toUtf8,
                     std::vector<IcsEvent>& events)
{
    for (int year = options.nFirstYear; year <= options.nLastYear; ++year) {
        for (const OwnDayOn& on : options.ownDays->InYear(year)) {
            const OwnDay& day = on.day;
            const bool lunar = day.calendar == OwnCalendar::Lunar;
            const std::string name = toUtf8(day.name);
            IcsEvent event;
            event.date = on.date;
            event.summary = toUtf8(on.text);
            event.category = toUtf8(lunar ? "农历纪念日" : "公历纪念日");
            event.description = toUtf8(OwnDayPlace(on));
            event.uid = lunar ? DateValue(on.date) + "-anniversary-" +
                                    AnniversaryTag(day.nMonth, day.nDay, day.bLeap, name)
                              : DateValue(on.date) + "-ownday-" +
                                    Tag(Format("%d-%d-", day.nMonth, day.nDay) + name);
            events.push_back(std::move(event));
        }
    }
}

// One busy event per run of days off of a holiday ("春节 放假", from the first
// to the last) and one per make-up working day ("春节 调休上班"), where their
// first day falls in the years; a holiday of two festivals ("中秋节、国庆节")
// is one, as zelcal --holidays lists it.
void AddHolidayEvents(const IcsOptions& options, const GbkToUtf8& toUtf8,
                      std::vector<IcsEvent>& events)
{
    auto add = [&](int date, int days, bool off, const std::string& name) {
        IcsEvent event;
        event.date = {date / 10000, date / 100 % 100, date % 100};
        if (event.date.nYear < options.nFirstYear || event.date.nYear > options.nLastYear)
            return;
        event.summary = toUtf8(name + (off ? " 放假" : " 调休上班"));
        event.category = toUtf8("节假日");
        event.uid = DateValue(event.date) + (off ? "-holiday-" : "-workday-") + Tag(event.summary);
        event.nDays = days;
        event.bBusy = true;
        events.push_back(std::move(event));
    };
    // A schedule year reaches into the years beside it.
    for (int year = options.nFirstYear - 1; year <= options.nLastYear + 1; ++year) {
        for (const HolidaySummary& holiday : SummarizeHolidayYear(*options.holidays, year)) {
            const std::vector<int>& off = holiday.offDays;
            for (std::size_t first = 0, next = 0; first < off.size(); first = next) {
                DayDate day{off[first] / 10000, off[first] / 100 % 100, off[first] % 100};
                for (next = first + 1; next < off.size(); ++next) {
                    day = NextDay(day);
                    if (off[next] != day.nYear * 10000 + day.nMonth * 100 + day.nDay)
                        break;
                }
                add(off[first], static_cast<int>(next - first), true, holiday.name);
            }
            for (int work : holiday.workDays)
                add(work, 1, false, holiday.name);
        }
    }
}

void AddLine(std::string& text, const std::string& line)
{
    text += FoldIcsLine(line);
}

} // namespace

std::string OwnDayPlace(const OwnDayOn& on)
{
    const OwnDay& day = on.day;
    if (day.calendar == OwnCalendar::Gregorian) {
        if (on.date.nMonth == day.nMonth && on.date.nDay == day.nDay)
            return {};
        return Format("公历%d月%d日：本年无%d月%d日", day.nMonth, day.nDay, day.nMonth, day.nDay);
    }
    LunarDate lunar;
    lunar.nYear = on.date.nYear;
    lunar.nMonth = on.date.nMonth;
    lunar.nDay = on.date.nDay;
    SolarToLunar(lunar);
    if (lunar.nMonth == 0)
        return {}; // outside the lunar table, where no own day falls
    return LunarPlace(lunar.nYear, day.nMonth, day.nDay, day.bLeap, lunar.nDay, lunar.bLeap);
}

std::string IcsUsage()
{
    // The usage is UTF-8 as it stands (the file name too), while this file's
    // literals are GBK: 宜 and 忌 as their UTF-8 bytes.
    constexpr const char* kYiUtf8 = "\xE5\xAE\x9C";
    constexpr const char* kJiUtf8 = "\xE5\xBF\x8C";
    return Format(
        "\n"
        "iCalendar files (RFC 5545, UTF-8) for calendar programs:\n"
        "       zelcal --ics YEAR[..YEAR] [--lunar-days] [--only-anniversaries] [--holidays]\n"
        "              [--almanac]\n"
        "              [--anniversary MONTH DAY [--leap] NAME]... [-o FILE]\n"
        "  One all-day event (shown as free time) per note of each day of the Gregorian\n"
        "  years: solar terms, festivals, memorial days; and the own days of %s\n"
        "  (above), with their counts. Years %d..%d.\n"
        "  --lunar-days          also each day's lunar date (the month on its 1st)\n"
        "  --anniversary MONTH DAY [--leap] NAME\n"
        "                        NAME on that lunar date (of the leap month with --leap)\n"
        "                        in every lunar year, where it falls in the years given;\n"
        "                        may be repeated. A day 30 that a month lacks falls on\n"
        "                        day 29; a leap month that a year lacks is the ordinary\n"
        "                        month of the same number.\n"
        "  --only-anniversaries  the own days and anniversaries (and lunar days) without\n"
        "                        the notes\n"
        "  --almanac             also each day's almanac: %s and %s in the description\n"
        "  --holidays            also the public holidays, from the first to the last day\n"
        "                        off, and each make-up working day, as busy time\n"
        "  UIDs stay the same when the file is made again, so a second import updates\n"
        "  the events; an own day's also when its start year changes, and a lunar one\n"
        "  that is also given as --anniversary is one event, with the anniversary's UID.\n"
        "  DTSTAMP is SOURCE_DATE_EPOCH when that is set, else now.\n",
        kOwnDaysFileName, FirstIcsYear(), LastIcsYear(), kYiUtf8, kJiUtf8);
}

int FirstIcsYear()
{
    return kFirstLunarYear;
}

int LastIcsYear()
{
    return kLastLunarYear;
}

bool ParseIcsOption(int argc, char** argv, int& i, IcsOptions& options)
{
    std::string arg = argv[i];
    if (arg == "--ics") {
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
            throw IcsBadInput{"--ics needs YEAR or YEAR..YEAR"};
        options.bIcs = true;
        ParseYears(argv[++i], options);
    } else if (arg == "--lunar-days") {
        options.bLunarDays = true;
    } else if (arg == "--almanac") {
        options.bAlmanac = true;
    } else if (arg == "--only-anniversaries") {
        options.bOnlyAnniversaries = true;
    } else if (arg == "--anniversary") {
        ParseAnniversary(argc, argv, i, options);
    } else {
        return false;
    }
    return true;
}

std::string BuildIcs(const IcsOptions& options, const GbkToUtf8& toUtf8)
{
    if (!options.bIcs)
        throw IcsBadInput{
            "--lunar-days, --almanac, --anniversary and --only-anniversaries go with --ics"};
    if (options.bOnlyAnniversaries && options.anniversaries.empty() &&
        (!options.ownDays || options.ownDays->Empty()))
        throw IcsBadInput{std::string("--only-anniversaries needs an --anniversary or days in ") +
                          kOwnDaysFileName};
    std::string stamp = StampValue();

    std::vector<IcsEvent> events;
    DayDate end{options.nLastYear + 1, 1, 1};
    for (DayDate date{options.nFirstYear, 1, 1}; !(date == end); date = NextDay(date)) {
        if (!options.bOnlyAnniversaries)
            AddNoteEvents(date, toUtf8, events);
        if (options.bLunarDays)
            AddLunarDayEvent(date, toUtf8, events);
        if (options.bAlmanac)
            AddAlmanacEvent(date, toUtf8, events);
    }
    std::unordered_set<std::string> ownUids;
    if (options.ownDays) {
        const size_t first = events.size();
        AddOwnDayEvents(options, toUtf8, events);
        for (size_t i = first; i < events.size(); ++i)
            ownUids.insert(events[i].uid);
    }
    for (const IcsAnniversary& anniversary : options.anniversaries)
        AddAnniversaryEvents(options, anniversary, ownUids, toUtf8, events);
    if (options.holidays)
        AddHolidayEvents(options, toUtf8, events);
    std::stable_sort(events.begin(), events.end(), [](const IcsEvent& a, const IcsEvent& b) {
        return std::tie(a.date.nYear, a.date.nMonth, a.date.nDay) <
               std::tie(b.date.nYear, b.date.nMonth, b.date.nDay);
    });

    if (events.empty()) {
        std::string years = std::to_string(options.nFirstYear);
        if (options.nLastYear != options.nFirstYear)
            years += ".." + std::to_string(options.nLastYear);
        throw IcsNoEvents{"no event falls in " + years +
                          ", and an iCalendar file needs one: nothing written"};
    }

    std::string text;
    AddLine(text, "BEGIN:VCALENDAR");
    AddLine(text, "VERSION:2.0");
    AddLine(text, "PRODID:-//zel//zelcal//ZH");
    AddLine(text, "CALSCALE:GREGORIAN");
    AddLine(text, "X-WR-CALNAME:" + EscapeIcsText(toUtf8("中国农历")));
    // The same text twice on one day (an anniversary given twice) still gets a
    // UID of its own: the first free of UID, UID-2, UID-3, ... Each base UID
    // remembers where its search stopped, so n copies cost n steps, not n^2.
    std::unordered_set<std::string> dayUids;         // taken on the current day
    std::unordered_map<std::string, int> nextSuffix; // by base UID, on that day
    for (size_t i = 0; i < events.size(); ++i) {
        const IcsEvent& event = events[i];
        if (i > 0 && !(events[i - 1].date == event.date)) {
            dayUids.clear();
            nextSuffix.clear();
        }
        std::string uid = event.uid;
        if (dayUids.count(uid) != 0) {
            int& n = nextSuffix.try_emplace(event.uid, 2).first->second;
            do
                uid = event.uid + "-" + std::to_string(n++);
            while (dayUids.count(uid) != 0);
        }
        dayUids.insert(uid);
        AddLine(text, "BEGIN:VEVENT");
        AddLine(text, "UID:" + uid + "@zelcal");
        AddLine(text, "DTSTAMP:" + stamp);
        AddLine(text, "DTSTART;VALUE=DATE:" + DateValue(event.date));
        DayDate after = event.date;
        for (int n = 0; n < event.nDays; ++n)
            after = NextDay(after);
        AddLine(text, "DTEND;VALUE=DATE:" + DateValue(after));
        AddLine(text, "SUMMARY:" + EscapeIcsText(event.summary));
        AddLine(text, "CATEGORIES:" + EscapeIcsText(event.category));
        if (!event.description.empty())
            AddLine(text, "DESCRIPTION:" + EscapeIcsText(event.description));
        AddLine(text, event.bBusy ? "TRANSP:OPAQUE" : "TRANSP:TRANSPARENT");
        AddLine(text, "END:VEVENT");
    }
    AddLine(text, "END:VCALENDAR");
    return text;
}

std::string EscapeIcsText(const std::string& utf8)
{
    std::string escaped;
    for (char c : utf8) {
        // A TEXT value holds no control character but the tab: a bare CR
        // would end the line early in many readers.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F)
            continue;
        if (c == '\\' || c == ';' || c == ',')
            escaped += '\\';
        if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::string FoldIcsLine(const std::string& line)
{
    constexpr size_t kMaxOctets = 75; // without CRLF
    std::string folded;
    size_t pos = 0;
    size_t room = kMaxOctets;
    while (line.size() - pos > room) {
        size_t end = pos + room;
        while ((static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end; // back to the start of the character
        folded.append(line, pos, end - pos);
        folded += "\r\n "; // the blank that continues a line takes one octet
        pos = end;
        room = kMaxOctets - 1;
    }
    folded.append(line, pos, line.npos);
    folded += "\r\n";
    return folded;
}
