// zelcal --ics read back by libical, the parser of several calendar programs,
// and compared with the day texts; the form of its lines; its errors.
#include "almanac.h"
#include "calendar_engine.h"
#include "day_texts.h"
#include "ics_writer.h"
#include "views.h"

#include "gbk_to_utf8.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Every run here is stamped so; 1 800 000 000 s is 2027-01-15 08:00:00 UTC.
const char kEpoch[] = "1800000000";

struct Result {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return text;
}

// zelcal with these arguments; standard error goes to a file, so that a large
// standard output never waits for it.
Result RunZelcal(std::vector<std::string> args)
{
    args.insert(args.begin(), ZELCAL_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    char errPath[] = "/tmp/zelcal_ics_err.XXXXXX";
    int errFd = mkstemp(errPath);
    int out[2];
    if (errFd < 0 || pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Result result;
    if (spawned == 0) {
        result.out = ReadAll(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        lseek(errFd, 0, SEEK_SET);
        result.err = ReadAll(errFd);
    }
    close(out[0]);
    close(errFd);
    unlink(errPath);
    return result;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// ---- The calendar as libical reads it ---------------------------------------

struct Event {
    std::string start; // YYYY-MM-DD
    std::string end;
    bool bAllDay = false;
    std::string stamp; // YYYY-MM-DDTHH:MM:SSZ
    std::string uid;
    std::string summary;
    std::string categories;
    std::string description;
    bool bTransparent = false;
};

struct Calendar {
    std::vector<std::string> errors;
    std::map<std::string, std::string> properties; // of VCALENDAR, by name
    std::vector<Event> events;
};

std::string TimeText(icaltimetype time)
{
    char text[64];
    if (time.is_date) {
        std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d", time.year, time.month, time.day);
    } else {
        std::snprintf(text, sizeof text, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d%s", time.year, time.month,
                      time.day, time.hour, time.minute, time.second,
                      icaltime_is_utc(time) ? "Z" : "");
    }
    return text;
}

std::string Text(const char* text)
{
    return text ? text : "";
}

void CollectErrors(icalcomponent* component, std::vector<std::string>& errors)
{
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
        errors.push_back(Text(icalproperty_get_xlicerror(p)));
}

Calendar ParseWithLibical(const std::string& text)
{
    Calendar calendar;
    icalcomponent* root = icalparser_parse_string(text.c_str());
    if (!root || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        calendar.errors.push_back("no VCALENDAR");
        if (root)
            icalcomponent_free(root);
        return calendar;
    }
    // Adds an error property wherever a component breaks the RFC's rules
    // (a missing or repeated property, a METHOD's demands).
    icalrestriction_check(root);
    CollectErrors(root, calendar.errors);
    for (icalproperty* p = icalcomponent_get_first_property(root, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(root, ICAL_ANY_PROPERTY)) {
        std::string name = icalproperty_isa(p) == ICAL_X_PROPERTY
                               ? Text(icalproperty_get_x_name(p))
                               : Text(icalproperty_get_property_name(p));
        calendar.properties[name] = Text(icalproperty_get_value_as_string(p));
    }
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(c) != ICAL_VEVENT_COMPONENT) {
            calendar.errors.push_back("a component that is no VEVENT");
            continue;
        }
        CollectErrors(c, calendar.errors);
        Event event;
        icaltimetype start = icalcomponent_get_dtstart(c);
        icaltimetype end = icalcomponent_get_dtend(c);
        event.start = TimeText(start);
        event.end = TimeText(end);
        event.bAllDay = start.is_date && end.is_date;
        event.stamp = TimeText(icalcomponent_get_dtstamp(c));
        event.uid = Text(icalcomponent_get_uid(c));
        event.summary = Text(icalcomponent_get_summary(c));
        event.description = Text(icalcomponent_get_description(c));
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY))
            event.categories = Text(icalproperty_get_categories(p));
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY))
            event.bTransparent = icalproperty_get_transp(p) == ICAL_TRANSP_TRANSPARENT;
        calendar.events.push_back(event);
    }
    icalcomponent_free(root);
    return calendar;
}

Calendar RunAndParse(const std::vector<std::string>& args)
{
    setenv("SOURCE_DATE_EPOCH", kEpoch, 1);
    Result result = RunZelcal(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    Calendar calendar = ParseWithLibical(result.out);
    EXPECT_EQ(calendar.errors, std::vector<std::string>());
    return calendar;
}

std::vector<const Event*> EventsOn(const Calendar& calendar, const std::string& date)
{
    std::vector<const Event*> events;
    for (const Event& event : calendar.events) {
        if (event.start == date)
            events.push_back(&event);
    }
    return events;
}

// ---- Tests ------------------------------------------------------------------

// Every day of the years: its events are the names of the notes zel shows in
// its details, in their order, and nothing else.
void ExpectNotesOfYears(const Calendar& calendar, int firstYear, int lastYear, bool lunarDays)
{
    std::map<std::string, std::vector<const Event*>> byDay;
    for (const Event& event : calendar.events)
        byDay[event.start].push_back(&event);

    const std::set<std::string> kinds = {Utf8("节气"), Utf8("节日"), Utf8("纪念日"), Utf8("其他")};
    size_t expectedEvents = 0;
    for (DayDate date{firstYear, 1, 1}; date.nYear <= lastYear; date = NextDay(date)) {
        SCOPED_TRACE(FormatDate(date));
        std::string notes;
        std::string lunarDay;
        std::string lunarLine;
        for (const Event* event : byDay[FormatDate(date)]) {
            EXPECT_EQ(event->end, FormatDate(NextDay(date)));
            EXPECT_TRUE(event->bAllDay);
            EXPECT_TRUE(event->bTransparent);
            EXPECT_EQ(event->stamp, "2027-01-15T08:00:00Z");
            if (event->categories == Utf8("农历")) {
                EXPECT_EQ(lunarDay, "") << "two lunar days";
                lunarDay = event->summary;
                lunarLine = event->description;
                continue;
            }
            EXPECT_EQ(kinds.count(event->categories), 1u) << event->categories;
            EXPECT_EQ(event->summary.find(' '), std::string::npos) << event->summary;
            notes += event->summary + " ";
        }
        std::string expected = GetDayNotes(date.nYear, date.nMonth, date.nDay, true);
        EXPECT_EQ(notes, Utf8(expected));
        expectedEvents += std::count(expected.begin(), expected.end(), ' ');

        // The lunar day, where the table covers the day: the panel's lunar
        // line describes it.
        std::string panelLine = BuildDayPanel(date.nYear, date.nMonth, date.nDay).lines[5].text;
        if (lunarDays && !panelLine.empty()) {
            ++expectedEvents;
            EXPECT_EQ(lunarLine, Utf8(panelLine));
            EXPECT_NE(lunarDay, "");
            EXPECT_NE(lunarLine.find(lunarDay.substr(lunarDay.size() - 6)), std::string::npos);
        } else {
            EXPECT_EQ(lunarDay, "");
        }
    }
    EXPECT_EQ(calendar.events.size(), expectedEvents);
}

TEST(ZelcalIcs, LibicalReadsTheNotesOfEveryDay)
{
    Calendar calendar = RunAndParse({"--ics", "2026..2027"});
    EXPECT_EQ(calendar.properties["VERSION"], "2.0");
    EXPECT_EQ(calendar.properties["CALSCALE"], "GREGORIAN");
    EXPECT_NE(calendar.properties["PRODID"], "");
    EXPECT_NE(calendar.properties["X-WR-CALNAME"], "");
    ExpectNotesOfYears(calendar, 2026, 2027, false);

    // The ends of the lunar table: January 1645 has Gregorian notes but no
    // lunar days before the 28th, and 2300's last lunar month runs into 2301.
    for (int year : {1645, 2300}) {
        SCOPED_TRACE(year);
        ExpectNotesOfYears(RunAndParse({"--ics", std::to_string(year), "--lunar-days"}), year, year,
                           true);
    }
}

TEST(ZelcalIcs, TableOfDays)
{
    struct Case {
        const char* date;
        const char* summary; // GBK
        const char* category;
        const char* description;
    } const cases[] = {
        {"2009-04-04", "清明", "节气", "清明 4月4日 23:33 北京时间"},
        {"2009-02-04", "立春", "节气", "立春 2月4日 00:49 北京时间"},
        {"2009-05-28", "端午节", "节日", ""},             // once: not in the leap fifth month
        {"2009-10-03", "中秋节", "节日", ""},             // lunar 8/15
        {"2009-01-25", "除夕", "节日", ""},               // the 30th of the twelfth month of 2008
        {"2009-05-10", "国际母亲节", "节日", ""},         // the second Sunday of May
        {"2009-11-26", "感恩节", "节日", ""},             // after the fourth Sunday of November
        {"2009-04-12", "复活节", "节日", ""},             //
        {"2009-03-12", "植树节", "节日", ""},             // one table text, two notes
        {"2009-03-12", "孙中山逝世纪念日", "纪念日", ""}, //
        {"2009-02-13", "黑色星期五", "其他", ""},         //
        {"2009-01-26", "正月初一", "农历", "农历　正月大 初一日"},
        {"2009-01-26", "春节", "节日", ""},
        {"2009-01-27", "初二", "农历", "农历　正月大 初二日"}, // and the festival 初二
        {"2009-01-27", "初二", "节日", ""},
        {"2009-06-23", "闰五月初一", "农历", "农历　闰五月小 初一日"},
        {"2009-07-21", "廿九", "农历", "农历　闰五月小 廿九日"},
    };
    Calendar calendar = RunAndParse({"--ics", "2009", "--lunar-days"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.summary);
        int found = 0;
        for (const Event* event : EventsOn(calendar, c.date)) {
            if (event->summary != Utf8(c.summary) || event->categories != Utf8(c.category))
                continue;
            ++found;
            EXPECT_EQ(event->description, Utf8(c.description));
        }
        EXPECT_EQ(found, 1);
    }
}

// A festival is exported only in its years: 1 July has 世界建筑日 until 1995
// and 香港回归纪念日 from 1997, 1 October 国庆节 from 1950.
TEST(ZelcalIcs, FestivalsOnlyInTheirYears)
{
    struct Case {
        const char* date;
        std::vector<const char*> summaries; // GBK, in order
    } const cases[] = {
        {"1995-07-01", {"中共诞辰", "世界建筑日"}},
        {"1996-07-01", {"中共诞辰"}},
        {"1997-07-01", {"香港回归纪念日", "中共诞辰"}},
        {"1949-10-01", {}},
        {"1950-10-01", {"国庆节"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        std::vector<std::string> expected, summaries;
        for (const char* summary : c.summaries)
            expected.push_back(Utf8(summary));
        Calendar calendar = RunAndParse({"--ics", std::string(c.date, 4)});
        for (const Event* event : EventsOn(calendar, c.date))
            summaries.push_back(event->summary);
        EXPECT_EQ(summaries, expected);
    }
}

// A lunar day and an anniversary of the Qing carry its reign year, counted
// by lunar years; the first day of lunar 1912 is a plain lunar day again.
TEST(ZelcalIcs, DaysOfTheQingTellTheirReignYear)
{
    Calendar calendar = RunAndParse({"--ics", "1884..1912", "--lunar-days", "--anniversary", "8",
                                     "3", "name", "--anniversary", "12", "30", "eve"});
    struct Case {
        const char* date;
        const char* summary;
        const char* description;
    } const cases[] = {
        {"1884-09-21", "初三", "光绪十年 八月大 初三"},
        {"1884-09-21", "name", "光绪十年八月初三"},
        {"1912-02-17", "三十", "宣统三年 十二月大 三十"},
        {"1912-02-17", "eve", "宣统三年十二月三十"},
        {"1912-02-18", "正月初一", "农历　正月大 初一日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.summary);
        int found = 0;
        for (const Event* event : EventsOn(calendar, c.date)) {
            if (event->summary != Utf8(c.summary))
                continue;
            ++found;
            EXPECT_EQ(event->description, Utf8(c.description));
        }
        EXPECT_EQ(found, 1);
    }
}

TEST(ZelcalIcs, LunarAnniversaries)
{
    // The date each lunar year gives, where it falls in 2025..2028.
    struct Case {
        std::vector<std::string> option; // after --anniversary
        std::vector<std::string> dates;
        std::vector<std::string> descriptions; // GBK, by date
    } const cases[] = {
        // A 30th: the seventh month of 2026 has 29 days.
        {{"7", "30"},
         {"2025-09-21", "2026-09-10", "2027-08-31", "2028-09-18"},
         {"农历乙巳年七月三十", "农历丙午年七月廿九（七月三十：七月小）", "农历丁未年七月三十",
          "农历戊申年七月三十"}},
        // The leap sixth month: 2025 has it (with 29 days), 2026 to 2028 not.
        {{"6", "30", "--leap"},
         {"2025-08-22", "2026-08-12", "2027-08-01", "2028-08-19"},
         {"农历乙巳年闰六月廿九（闰六月三十：闰六月小）",
          "农历丙午年六月三十（闰六月三十：本年无闰六月）",
          "农历丁未年六月廿九（闰六月三十：本年无闰六月，六月小）",
          "农历戊申年六月廿九（闰六月三十：本年无闰六月，六月小）"}},
        // Without --leap the ordinary month, also in a year with the leap month.
        {{"5", "1"},
         {"2025-05-27", "2026-06-15", "2027-06-05", "2028-05-24"},
         {"农历乙巳年五月初一", "农历丙午年五月初一", "农历丁未年五月初一", "农历戊申年五月初一"}},
        {{"5", "1", "--leap"},
         {"2025-05-27", "2026-06-15", "2027-06-05", "2028-06-23"},
         {"农历乙巳年五月初一（闰五月初一：本年无闰五月）",
          "农历丙午年五月初一（闰五月初一：本年无闰五月）",
          "农历丁未年五月初一（闰五月初一：本年无闰五月）", "农历戊申年闰五月初一"}},
        // The twelfth month of lunar 2024 ends in 2025; that of 2028 in 2029.
        {{"12", "20"},
         {"2025-01-19", "2026-02-07", "2027-01-27", "2028-01-16"},
         {"农历甲辰年十二月二十", "农历乙巳年十二月二十", "农历丙午年十二月二十",
          "农历丁未年十二月二十"}},
    };
    std::vector<std::string> args = {"--ics", "2025..2028", "--only-anniversaries"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        args.push_back("--anniversary");
        args.insert(args.end(), cases[i].option.begin(), cases[i].option.end());
        args.push_back(Utf8("纪念") + std::to_string(i));
    }
    Calendar calendar = RunAndParse(args);
    size_t total = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        std::vector<std::string> dates;
        std::vector<std::string> descriptions;
        for (const Event& event : calendar.events) {
            if (event.summary != Utf8("纪念") + std::to_string(i))
                continue;
            dates.push_back(event.start);
            descriptions.push_back(event.description);
            EXPECT_EQ(event.categories, Utf8("农历纪念日"));
            EXPECT_TRUE(event.bTransparent);
        }
        EXPECT_EQ(dates, c.dates);
        std::vector<std::string> expected;
        for (const std::string& description : c.descriptions)
            expected.push_back(Utf8(description));
        EXPECT_EQ(descriptions, expected);
        total += c.dates.size();
    }
    EXPECT_EQ(calendar.events.size(), total); // --only-anniversaries: no notes

    // The ends of the table: lunar 1644 does not exist, and the 29th of the
    // last month of lunar 2300 is 2301-02-08, after the years asked for.
    struct EndCase {
        const char* year;
        const char* month;
        const char* day;
        std::vector<std::string> dates;
    } const ends[] = {
        {"1645", "1", "1", {"1645-01-28"}},
        {"2300", "12", "29", {"2300-01-20"}},
        {"2299..2300", "12", "30", {"2299-01-31", "2300-01-21"}},
    };
    for (const EndCase& c : ends) {
        SCOPED_TRACE(std::string(c.year) + " " + c.month + " " + c.day);
        Calendar end = RunAndParse(
            {"--ics", c.year, "--anniversary", c.month, c.day, "name", "--only-anniversaries"});
        std::vector<std::string> dates;
        for (const Event& event : end.events)
            dates.push_back(event.start);
        EXPECT_EQ(dates, c.dates);
    }
}

TEST(ZelcalIcs, AnniversariesBesideTheNotes)
{
    // A name that needs escaping and folding, given twice: two events that
    // day, each with a UID of its own; the notes of the day stay as they are.
    std::string name = Utf8("妈妈的生日, 农历;\\ 一二三四五六七八九十一二三四五六七八九十") + "\n!";
    Calendar calendar = RunAndParse(
        {"--ics", "2009", "--anniversary", "8", "15", name, "--anniversary", "8", "15", name});
    std::string notes;
    std::vector<std::string> uids;
    for (const Event* event : EventsOn(calendar, "2009-10-03")) {
        if (event->categories != Utf8("农历纪念日")) {
            notes += event->summary + " ";
            continue;
        }
        EXPECT_EQ(event->summary, name);
        uids.push_back(event->uid);
    }
    EXPECT_EQ(notes, Utf8(GetDayNotes(2009, 10, 3, true))); // 中秋节 国庆节假日
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_NE(uids[0], uids[1]);

    // Many copies: UID, UID-2, UID-3, ... in order, as when the file was made
    // before, so that importing it again updates the same events.
    constexpr int kCopies = 60;
    std::vector<std::string> args = {"--ics", "2009", "--only-anniversaries"};
    for (int i = 0; i < kCopies; ++i)
        args.insert(args.end(), {"--anniversary", "8", "15", "name"});
    std::vector<std::string> copies;
    Calendar many = RunAndParse(args);
    for (const Event* event : EventsOn(many, "2009-10-03"))
        copies.push_back(event->uid);
    ASSERT_EQ(copies.size(), static_cast<size_t>(kCopies));
    std::string base = copies[0].substr(0, copies[0].find('@'));
    for (int i = 1; i < kCopies; ++i)
        EXPECT_EQ(copies[i], base + "-" + std::to_string(i + 1) + "@zelcal");
}

// Years in which nothing falls give no calendar (RFC 5545 wants a component):
// one line on standard error, status 1, and no file written or replaced.
TEST(ZelcalIcs, NoEventsNoFile)
{
    char dir[] = "/tmp/zelcal_ics.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string kept = std::string(dir) + "/kept.ics";
    std::string fresh = std::string(dir) + "/fresh.ics";
    {
        std::ofstream(kept) << "old";
    }
    const std::vector<std::string> cases[] = {
        // Lunar 1644 is outside the table, and 1645's twelfth month is in 1646.
        {"--ics", "1645", "--only-anniversaries", "--anniversary", "12", "1", "name"},
        {"--ics", "1645", "--only-anniversaries", "--anniversary", "12", "30", "--leap", "name"},
    };
    for (const std::vector<std::string>& c : cases) {
        for (const std::string& path : {std::string(), std::string("-"), kept, fresh}) {
            std::vector<std::string> args = c;
            if (!path.empty())
                args.insert(args.end(), {"-o", path});
            SCOPED_TRACE(args[5] + " " + args[6] + " -o " + path);
            Result result = RunZelcal(args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err.rfind("zelcal: no event falls in 1645", 0), 0u) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_EQ(FileText(kept), "old");
            EXPECT_FALSE(FileExists(fresh));
        }
    }
    unlink(kept.c_str());
    rmdir(dir);
}

// A long line in pieces of at most 75 octets, none beginning inside a UTF-8
// character, that give the line back when unfolded.
TEST(ZelcalIcs, FoldingKeepsCharactersWhole)
{
    const std::string pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x8C\x95"};
    for (const char* lead : {"", "x", "xy"}) {
        for (const std::string& piece : pieces) {
            for (size_t length : {0, 1, 73, 74, 75, 76, 150, 151, 400}) {
                std::string line = std::string("SUMMARY:") + lead;
                while (line.size() < length)
                    line += piece;
                SCOPED_TRACE(line);
                std::string folded = FoldIcsLine(line);
                ASSERT_GE(folded.size(), 2u);
                EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n");
                std::string unfolded;
                size_t from = 0;
                while (from < folded.size()) {
                    size_t end = folded.find("\r\n", from);
                    ASSERT_NE(end, std::string::npos);
                    std::string part = folded.substr(from, end - from);
                    EXPECT_LE(part.size(), 75u);
                    if (from > 0) {
                        ASSERT_EQ(part[0], ' ');
                        part.erase(0, 1);
                        ASSERT_FALSE(part.empty());
                        EXPECT_NE(static_cast<unsigned char>(part[0]) & 0xC0, 0x80);
                    }
                    unfolded += part;
                    from = end + 2;
                }
                EXPECT_EQ(unfolded, line);
            }
        }
    }
    EXPECT_EQ(EscapeIcsText("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
    // Control characters go, but the tab and the escaped line end.
    EXPECT_EQ(EscapeIcsText("a\rb\x1B[31mc\x7F\td\x01"), "ab[31mc\td");
}

TEST(ZelcalIcs, LinesAreCrlfAndShort)
{
    setenv("SOURCE_DATE_EPOCH", kEpoch, 1);
    std::string name = Utf8("长") + std::string(100, 'x') + Utf8("名字一二三四五六七八九十");
    Result result = RunZelcal({"--ics", "2027", "--lunar-days", "--anniversary", "3", "3", name});
    ASSERT_EQ(result.status, 0);
    const std::string& text = result.out;
    size_t lines = 0;
    size_t folds = 0;
    for (size_t from = 0; from < text.size(); ++lines) {
        size_t end = text.find('\n', from);
        ASSERT_NE(end, std::string::npos) << "the last line has no end";
        ASSERT_GT(end, from);
        EXPECT_EQ(text[end - 1], '\r') << "line " << lines;
        EXPECT_LE(end - 1 - from, 75u) << "line " << lines;
        EXPECT_EQ(text.find('\r', from), end - 1);
        folds += text[from] == ' ';
        from = end + 1;
    }
    EXPECT_GT(folds, 0u) << "the long name was folded";
    Calendar calendar = ParseWithLibical(text);
    int named = 0;
    for (const Event& event : calendar.events)
        named += event.summary == name;
    EXPECT_EQ(named, 1);
}

TEST(ZelcalIcs, UidsAreUniqueAndStable)
{
    std::vector<std::string> extra = {
        "--lunar-days", "--anniversary", "12", "20", "a", "--anniversary", "1", "1", "b"};
    auto run = [&](const char* years) {
        std::vector<std::string> args = {"--ics", years};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunAndParse(args);
    };
    Calendar first = run("2026..2027");
    Calendar second = run("2027..2028");
    // Events of 2027 by UID: the same in both files.
    auto of2027 = [](const Calendar& calendar) {
        std::map<std::string, std::string> events;
        std::set<std::string> uids;
        for (const Event& event : calendar.events) {
            EXPECT_TRUE(uids.insert(event.uid).second) << "repeated UID " << event.uid;
            if (event.start.rfind("2027-", 0) == 0)
                events[event.uid] = event.start + " " + event.summary + " " + event.description;
        }
        return events;
    };
    std::map<std::string, std::string> a = of2027(first);
    std::map<std::string, std::string> b = of2027(second);
    EXPECT_GT(a.size(), 365u);
    EXPECT_EQ(a, b);
}

TEST(ZelcalIcs, StampAndFile)
{
    char dir[] = "/tmp/zelcal_ics.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/cal.ics";

    // Reproducible with SOURCE_DATE_EPOCH; -o writes the same bytes.
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    Result out = RunZelcal({"--ics", "2027"});
    EXPECT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\r\nDTSTAMP:19700101T000000Z\r\n"), std::string::npos);
    EXPECT_EQ(RunZelcal({"--ics", "2027"}).out, out.out);
    Result file = RunZelcal({"--ics", "2027", "-o", path});
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(FileText(path), out.out);

    // Without it, now in UTC.
    unsetenv("SOURCE_DATE_EPOCH");
    std::time_t before = std::time(nullptr);
    Calendar now = ParseWithLibical(RunZelcal({"--ics", "2027"}).out);
    std::time_t after = std::time(nullptr);
    ASSERT_FALSE(now.events.empty());
    auto stampOf = [](std::time_t t) {
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
        return std::string(text);
    };
    EXPECT_GE(now.events[0].stamp, stampOf(before));
    EXPECT_LE(now.events[0].stamp, stampOf(after));

    // A file that cannot be made: status 1, one line, nothing left behind.
    std::string missing = std::string(dir) + "/no/cal.ics";
    Result failed = RunZelcal({"--ics", "2027", "-o", missing});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    EXPECT_FALSE(FileExists(missing));

    unlink(path.c_str());
    rmdir(dir);
    setenv("SOURCE_DATE_EPOCH", kEpoch, 1);
}

TEST(ZelcalIcs, BadInputGivesOneLineStatus2AndNoFile)
{
    char dir[] = "/tmp/zelcal_ics.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string kept = std::string(dir) + "/kept.ics";
    std::string fresh = std::string(dir) + "/fresh.ics";
    {
        std::ofstream(kept) << "old";
    }
    struct Case {
        std::vector<std::string> args;
        const char* epoch = kEpoch;
    } const cases[] = {
        {{"--ics", "1644"}},
        {{"--ics", "2301"}},
        {{"--ics", "1644..2000"}},
        {{"--ics", "2000..2301"}},
        {{"--ics", "2027..2026"}},
        {{"--ics", "2026.."}},
        {{"--ics", "..2026"}},
        {{"--ics", "2026...2027"}},
        {{"--ics", "two"}},
        {{"--ics"}},
        {{"--ics", "2026", "--anniversary", "13", "1", "name"}},
        {{"--ics", "2026", "--anniversary", "5", "31", "name"}},
        {{"--ics", "2026", "--anniversary", "0", "1", "name"}},
        {{"--ics", "2026", "--anniversary", "5", "0", "--leap", "name"}},
        {{"--ics", "2026", "--anniversary", "five", "1", "name"}},
        {{"--ics", "2026", "--anniversary", "5", "1"}},
        {{"--ics", "2026", "--anniversary", "5", "1", "--leap"}},
        {{"--ics", "2026", "--anniversary", "5", "1", ""}},
        {{"--ics", "2026", "--anniversary", "5", "1", "\xff\xfe"}},
        {{"--ics", "2026", "--anniversary", "5", "1", "a\x01"}},
        {{"--ics", "2026", "--anniversary", "5", "1", "name", "--leap"}},
        {{"--ics", "2026", "--only-anniversaries"}},
        {{"--ics", "2026", "--tsv"}},
        {{"--ics", "2026", "2009", "4"}},
        {{"--ics", "2026", "--lunar", "2009", "5", "1"}},
        {{"--ics", "2026", "-o"}},
        {{"--anniversary", "5", "1", "name"}},
        {{"--lunar-days", "2009", "4"}},
        {{"--almanac", "2009-04-12"}},
        {{"--ics", "2026"}, "yesterday"},
        {{"--ics", "2026"}, "-5"},
    };
    for (const Case& c : cases) {
        for (const std::string& path : {std::string(), kept, fresh}) {
            std::vector<std::string> args = c.args;
            if (!path.empty()) {
                args.push_back("-o");
                args.push_back(path);
            }
            std::string joined;
            for (const std::string& arg : args)
                joined += "'" + arg + "' ";
            SCOPED_TRACE(joined + "SOURCE_DATE_EPOCH=" + c.epoch);
            setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
            Result result = RunZelcal(args);
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err.rfind("zelcal: ", 0), 0u) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_EQ(FileText(kept), "old");
            EXPECT_FALSE(FileExists(fresh));
        }
    }
    unlink(kept.c_str());
    rmdir(dir);
    setenv("SOURCE_DATE_EPOCH", kEpoch, 1);
}

TEST(ZelcalIcs, HelpTellsTheCustom)
{
    Result help = RunZelcal({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--ics YEAR[..YEAR]"), std::string::npos);
    EXPECT_NE(help.out.find("day 29"), std::string::npos);
    EXPECT_NE(help.out.find("a leap month that a year lacks is the ordinary"), std::string::npos);
}

} // namespace

namespace {

// --holidays: one busy event per holiday from its first to its last day off,
// one per make-up working day, with UIDs that stay when the years change.
TEST(ZelcalIcs, Holidays)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1); // no user's file
    Calendar calendar = RunAndParse({"--ics", "2025..2026", "--holidays"});
    struct Case {
        const char* start;
        const char* end;     // DTEND, the day after
        const char* summary; // GBK
    } const cases[] = {
        {"2026-02-14", "2026-02-15", "春节 调休上班"},
        {"2026-02-15", "2026-02-24", "春节 放假"},
        {"2026-02-28", "2026-03-01", "春节 调休上班"},
        {"2025-10-01", "2025-10-09", "国庆节、中秋节 放假"},
        {"2026-10-01", "2026-10-08", "国庆节 放假"},
    };
    std::map<std::string, const Event*> byUid;
    for (const Event& event : calendar.events) {
        if (event.categories == Utf8("节假日")) {
            EXPECT_FALSE(event.bTransparent) << event.summary;
            EXPECT_TRUE(event.bAllDay);
            byUid[event.uid] = &event;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        int found = 0;
        for (const Event* event : EventsOn(calendar, c.start)) {
            if (event->summary == Utf8(c.summary)) {
                ++found;
                EXPECT_EQ(event->end, c.end);
            }
        }
        EXPECT_EQ(found, 1);
    }
    // 2025: six holidays with days off and five working days; 2026: seven and six.
    EXPECT_EQ(byUid.size(), 6u + 5u + 7u + 6u);
    Calendar later = RunAndParse({"--ics", "2026", "--holidays"});
    for (const Event& event : later.events) {
        if (event.categories == Utf8("节假日")) {
            ASSERT_EQ(byUid.count(event.uid), 1u) << event.uid;
            EXPECT_EQ(byUid[event.uid]->start, event.start);
        }
    }
    // 国庆节 with 中秋节 inside its week: one event for the eight days.
    std::vector<std::string> autumn;
    for (const Event& event : RunAndParse({"--ics", "2017", "--holidays"}).events)
        if (event.categories == Utf8("节假日") && event.start >= "2017-09" &&
            event.start < "2017-11")
            autumn.push_back(event.start + " " + event.end + " " + event.summary);
    EXPECT_EQ(autumn, (std::vector<std::string>{
                          "2017-09-30 2017-10-01 " + Utf8("中秋节、国庆节 调休上班"),
                          "2017-10-01 2017-10-09 " + Utf8("中秋节、国庆节 放假"),
                      }));
    // Without --holidays no such event.
    for (const Event& event : RunAndParse({"--ics", "2026"}).events)
        EXPECT_NE(event.categories, Utf8("节假日"));
    unsetenv("XDG_CONFIG_HOME");
}

// --almanac: one free all-day event a day, its 宜 and 忌 in the description,
// with a UID of the day alone; none without the option.
TEST(ZelcalIcs, AlmanacOfEveryDay)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1); // no user's file
    const Calendar calendar = RunAndParse({"--ics", "2024..2025", "--almanac"});
    EXPECT_TRUE(calendar.errors.empty());
    std::set<std::string> days;
    for (const Event& event : calendar.events) {
        if (event.categories != Utf8("黄历"))
            continue;
        EXPECT_TRUE(event.bAllDay && event.bTransparent) << event.start;
        EXPECT_EQ(event.uid, event.start.substr(0, 4) + event.start.substr(5, 2) +
                                 event.start.substr(8, 2) + "-almanac@zelcal");
        const DayAlmanac almanac =
            GetDayAlmanac(std::stoi(event.start.substr(0, 4)), std::stoi(event.start.substr(5, 2)),
                          std::stoi(event.start.substr(8, 2)));
        EXPECT_EQ(event.summary, Utf8("黄历 " + GetAlmanacTipLine(almanac)));
        EXPECT_EQ(event.description, Utf8("宜：" + almanac.yi + "\n忌：" + almanac.ji +
                                          "\n彭祖百忌：" + almanac.pengzu));
        EXPECT_TRUE(days.insert(event.start).second) << event.start;
    }
    EXPECT_EQ(days.size(), 366u + 365u);
    ASSERT_EQ(days.count("2025-01-01"), 1u);
    for (const Event* event : EventsOn(calendar, "2025-01-01")) {
        if (event->categories == Utf8("黄历")) {
            EXPECT_EQ(event->description,
                      Utf8("宜：破屋 坏垣 治病 馀事勿取\n忌：移徙 入宅\n彭祖百忌：庚不经络织机虚张 "
                           "午不苫盖屋主更张"));
        }
    }
    for (const Event& event : RunAndParse({"--ics", "2025"}).events)
        EXPECT_NE(event.categories, Utf8("黄历"));
}

} // namespace

namespace {

// XDG_CONFIG_HOME for one test: a fresh folder whose zel/纪念日.txt holds the
// bytes given (written again by Write); the old value back afterwards.
class COwnDaysFolder {
public:
    explicit COwnDaysFolder(const std::string& bytes)
    {
        char dir[] = "/tmp/zelcal_ics_days.XXXXXX";
        if (mkdtemp(dir))
            m_path = dir;
        mkdir((m_path + "/zel").c_str(), 0700);
        Write(bytes);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_bHadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    ~COwnDaysFolder()
    {
        if (m_bHadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    COwnDaysFolder(const COwnDaysFolder&) = delete;
    COwnDaysFolder& operator=(const COwnDaysFolder&) = delete;

    void Write(const std::string& bytes)
    {
        std::ofstream(m_path + "/zel/" + Utf8("纪念日.txt"), std::ios::binary) << bytes;
    }

private:
    std::string m_path;
    bool m_bHadOld = false;
    std::string m_old;
};

// Lunar 2025 and 2026 have no leap fourth month, and their fourth months 29
// days; 2025 and 2026 are common years.
const char kFamilyDays[] = "农历 8-3 妈妈的生日 1956\n"
                           "农历 闰4-30 爷爷忌日\n"
                           "公历 5-4 结婚纪念日 1998\n"
                           "公历 2-29 小林生日 2004\n"
                           "公历 12-25 小店开业 2030\n";

// The file's days, with no --anniversary: each where it falls, with its count
// in the summary and where it fell in the description.
TEST(ZelcalIcsOwnDays, TheFilesDaysAlone)
{
    COwnDaysFolder folder(Utf8(kFamilyDays));
    struct Case {
        const char* start;
        const char* summary; // GBK
        const char* category;
        const char* description;
    } const cases[] = {
        {"2025-02-28", "小林生日（21岁）", "公历纪念日", "公历2月29日：本年无2月29日"},
        {"2025-05-04", "结婚纪念日（27周年）", "公历纪念日", ""},
        {"2025-05-26", "爷爷忌日", "农历纪念日",
         "农历乙巳年四月廿九（闰四月三十：本年无闰四月，四月小）"},
        {"2025-09-24", "妈妈的生日（69岁）", "农历纪念日", "农历乙巳年八月初三"},
        {"2026-02-28", "小林生日（22岁）", "公历纪念日", "公历2月29日：本年无2月29日"},
        {"2026-05-04", "结婚纪念日（28周年）", "公历纪念日", ""},
        {"2026-06-14", "爷爷忌日", "农历纪念日",
         "农历丙午年四月廿九（闰四月三十：本年无闰四月，四月小）"},
        {"2026-09-13", "妈妈的生日（70岁）", "农历纪念日", "农历丙午年八月初三"},
    };
    Calendar calendar = RunAndParse({"--ics", "2025..2026", "--only-anniversaries"});
    ASSERT_EQ(calendar.events.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Event& event = calendar.events[i];
        SCOPED_TRACE(c.start);
        EXPECT_EQ(event.start, c.start);
        EXPECT_EQ(event.summary, Utf8(c.summary));
        EXPECT_EQ(event.categories, Utf8(c.category));
        EXPECT_EQ(event.description, Utf8(c.description));
        EXPECT_TRUE(event.bAllDay);
        EXPECT_TRUE(event.bTransparent);
    }
    // A leap year's 2-29 on its own day.
    std::vector<std::string> leapYear;
    for (const Event& event : RunAndParse({"--ics", "2024", "--only-anniversaries"}).events)
        leapYear.push_back(event.start + " " + event.summary);
    EXPECT_EQ(leapYear, (std::vector<std::string>{"2024-02-29 " + Utf8("小林生日（20岁）"),
                                                  "2024-05-04 " + Utf8("结婚纪念日（26周年）"),
                                                  "2024-06-05 " + Utf8("爷爷忌日"),
                                                  "2024-09-05 " + Utf8("妈妈的生日（68岁）")}));

    // Beside the notes without --only-anniversaries; the notes stay as they are.
    Calendar full = RunAndParse({"--ics", "2026"});
    std::string notes;
    std::vector<std::string> own;
    for (const Event* event : EventsOn(full, "2026-09-13")) {
        if (event->categories == Utf8("农历纪念日"))
            own.push_back(event->summary);
        else
            notes += event->summary + " ";
    }
    EXPECT_EQ(notes, Utf8(GetDayNotes(2026, 9, 13, true)));
    EXPECT_EQ(own, std::vector<std::string>{Utf8("妈妈的生日（70岁）")});
}

// Each occurrence keeps its UID when the file is made again, for another
// range, and when a start year is added, changed or taken away; a lunar day
// of the file is the same event as the same --anniversary, never a second.
TEST(ZelcalIcsOwnDays, UidsStayAndAnniversariesAreNotDoubled)
{
    COwnDaysFolder folder(Utf8(kFamilyDays));
    // The UID and summary of each event, by date.
    auto byDate = [](const Calendar& calendar, const char* year) {
        std::map<std::string, std::string> events;
        std::set<std::string> uids;
        for (const Event& event : calendar.events) {
            EXPECT_TRUE(uids.insert(event.uid).second) << "repeated UID " << event.uid;
            if (event.start.rfind(year, 0) == 0)
                events[event.start + " " + event.uid] = event.summary;
        }
        return events;
    };
    const std::map<std::string, std::string> first =
        byDate(RunAndParse({"--ics", "2026", "--only-anniversaries"}), "2026");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(byDate(RunAndParse({"--ics", "2024..2028", "--only-anniversaries"}), "2026"), first);

    // Start years changed, taken away and added: the same UIDs, new counts.
    folder.Write(Utf8("农历 8-3 妈妈的生日 1960\n"
                      "农历 闰4-30 爷爷忌日 1990\n"
                      "公历 5-4 结婚纪念日\n"
                      "公历 2-29 小林生日 2000\n"));
    std::map<std::string, std::string> edited =
        byDate(RunAndParse({"--ics", "2026", "--only-anniversaries"}), "2026");
    std::map<std::string, std::string> expected = first;
    for (auto& [key, summary] : expected) {
        const std::string date = key.substr(0, 10);
        summary = date == "2026-02-28"   ? Utf8("小林生日（26岁）")
                  : date == "2026-05-04" ? Utf8("结婚纪念日")
                  : date == "2026-06-14" ? Utf8("爷爷忌日（36周年）")
                                         : Utf8("妈妈的生日（66岁）");
    }
    EXPECT_EQ(edited, expected);

    // The lunar days as --anniversary, without the file: the same UIDs.
    folder.Write("");
    Calendar given =
        RunAndParse({"--ics", "2026", "--only-anniversaries", "--anniversary", "8", "3",
                     Utf8("妈妈的生日"), "--anniversary", "4", "30", "--leap", Utf8("爷爷忌日")});
    std::set<std::string> givenUids;
    for (const Event& event : given.events)
        givenUids.insert(event.start + " " + event.uid);
    std::set<std::string> lunarUids;
    for (const auto& [key, summary] : first) {
        if (key.rfind("2026-06-14", 0) == 0 || key.rfind("2026-09-13", 0) == 0)
            lunarUids.insert(key);
    }
    EXPECT_EQ(givenUids, lunarUids);

    // Both ways at once: one event each, the file's with its count, beside
    // an anniversary of another name on the same day.
    folder.Write(Utf8(kFamilyDays));
    Calendar both = RunAndParse({"--ics", "2026", "--only-anniversaries", "--anniversary", "8", "3",
                                 Utf8("妈妈的生日"), "--anniversary", "8", "3", Utf8("舅舅的生日"),
                                 "--anniversary", "4", "30", "--leap", Utf8("爷爷忌日")});
    std::vector<std::string> summaries;
    for (const Event& event : both.events)
        summaries.push_back(event.start + " " + event.summary);
    EXPECT_EQ(summaries, (std::vector<std::string>{"2026-02-28 " + Utf8("小林生日（22岁）"),
                                                   "2026-05-04 " + Utf8("结婚纪念日（28周年）"),
                                                   "2026-06-14 " + Utf8("爷爷忌日"),
                                                   "2026-09-13 " + Utf8("妈妈的生日（70岁）"),
                                                   "2026-09-13 " + Utf8("舅舅的生日")}));
    EXPECT_EQ(byDate(both, "2026").size(), 5u);
    for (const Event& event : both.events) {
        if (event.summary != Utf8("舅舅的生日")) {
            EXPECT_EQ(first.count(event.start + " " + event.uid), 1u) << event.uid;
        }
    }
}

// --only-anniversaries needs days: an --anniversary or a file's; years where
// none falls give no calendar.
TEST(ZelcalIcsOwnDays, OnlyAnniversariesNeedsDays)
{
    struct Case {
        const char* file; // GBK
        const char* years;
        int status;
        const char* err;
    } const cases[] = {
        {"", "2026", 2,
         "zelcal: --only-anniversaries needs an --anniversary or days in 纪念日.txt\n"},
        {"# 还没有\n", "2026", 2,
         "zelcal: --only-anniversaries needs an --anniversary or days in 纪念日.txt\n"},
        {"公历 12-25 小店开业 2030\n", "2026..2029", 1,
         "zelcal: no event falls in 2026..2029, and an iCalendar file needs one: nothing "
         "written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        COwnDaysFolder folder(Utf8(c.file));
        Result result = RunZelcal({"--ics", c.years, "--only-anniversaries"});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, Utf8(c.err));
    }
}

} // namespace
