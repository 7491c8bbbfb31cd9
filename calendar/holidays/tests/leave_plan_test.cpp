// Leave planning against a brute force over every window around each holiday
// of every year with a schedule, a few plans checked by hand, and a small
// schedule where ties and k without gain matter.
#include "leave_plan.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- The brute force: its own calendar arithmetic, not the engine's --------

// Days since 1970-01-01 of a yyyymmdd date, and back (the civil-day
// algorithms; <chrono> cannot be compiled for GBK literals).
int Day(int ymd)
{
    int y = ymd / 10000;
    const int m = ymd / 100 % 100, d = ymd % 100;
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;                                   // 0..399
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // 0..365
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // 0..146096
    return era * 146097 + doe - 719468;
}

int Ymd(int day)
{
    const int z = day + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return (yoe + era * 400 + (m <= 2)) * 10000 + m * 100 + d;
}

bool Works(const CHolidaySchedule& schedule, int day)
{
    const int ymd = Ymd(day);
    if (const HolidayDay* entry = schedule.Find(ymd / 10000, ymd / 100 % 100, ymd % 100))
        return entry->kind == HolidayKind::Work;
    const int weekday = ((day + 4) % 7 + 7) % 7; // 1970-01-01 was a Thursday; 0 = Sunday
    return weekday != 0 && weekday != 6;
}

struct Window {
    int nFirst = 0;
    int nLast = 0;
    int nDays = 0; // 0: none
    std::vector<int> leave;
};

// For k = 0..kMaxLeaveDays the longest window holding first..last whose
// working days number at most k, the earliest on a tie; every window between
// 1 December of the year before and 31 January of the year after. A best
// window touching that border would say the border is too near: the test
// fails then.
std::vector<Window> BruteForce(const CHolidaySchedule& schedule, int year, int first, int last)
{
    const int from = Day((year - 1) * 10000 + 1201), to = Day((year + 1) * 10000 + 131);
    std::vector<bool> works;
    for (int day = from; day <= to; ++day)
        works.push_back(Works(schedule, day));
    std::vector<int> count(works.size() + 1, 0); // working days before index i
    for (size_t i = 0; i < works.size(); ++i)
        count[i + 1] = count[i] + (works[i] ? 1 : 0);

    const int f = Day(first) - from, l = Day(last) - from;
    const int n = static_cast<int>(works.size());
    std::vector<Window> best(kMaxLeaveDays + 1);
    std::vector<std::pair<int, int>> where(kMaxLeaveDays + 1, {-1, -1});
    for (int a = 0; a <= f; ++a) {
        for (int b = l; b < n; ++b) {
            const int leave = count[b + 1] - count[a];
            for (int k = leave; k <= kMaxLeaveDays; ++k) {
                if (b - a + 1 > best[k].nDays) {
                    best[k].nDays = b - a + 1;
                    where[k] = {a, b};
                }
            }
        }
    }
    for (int k = 0; k <= kMaxLeaveDays; ++k) {
        if (best[k].nDays == 0)
            continue;
        const auto [a, b] = where[k];
        EXPECT_TRUE(a > 0 && b < n - 1) << "the window reaches the border, k = " << k;
        best[k].nFirst = Ymd(from + a);
        best[k].nLast = Ymd(from + b);
        for (int i = a; i <= b; ++i) {
            if (works[static_cast<size_t>(i)])
                best[k].leave.push_back(Ymd(from + i));
        }
    }
    return best;
}

std::vector<int> Expand(const std::vector<DateRun>& runs)
{
    std::vector<int> days;
    for (const DateRun& run : runs) {
        for (int day = Day(run.nFirst); day <= Day(run.nLast); ++day)
            days.push_back(Ymd(day));
    }
    return days;
}

std::string Utf8Plans(const HolidayLeave& leave)
{
    std::string text;
    for (const LeavePlan& plan : leave.plans)
        text += ToUtf8(LeavePlanText(plan)) + "\n";
    return text;
}

HolidaySummary FindHoliday(const CHolidaySchedule& schedule, int year, const char* name)
{
    for (const HolidaySummary& holiday : SummarizeHolidayYear(schedule, year)) {
        if (holiday.name == name)
            return holiday;
    }
    ADD_FAILURE() << "no such holiday in " << year;
    return {};
}

// ---- Tests -------------------------------------------------------------------

TEST(LeavePlan, EqualsTheBruteForceInEveryYearWithASchedule)
{
    const CHolidaySchedule schedule;
    int plans = 0;
    for (int year : schedule.Years()) {
        for (const HolidaySummary& holiday : SummarizeHolidayYear(schedule, year)) {
            SCOPED_TRACE(std::to_string(year) + " " + ToUtf8(holiday.name));
            if (holiday.offDays.empty()) {
                EXPECT_TRUE(PlanHolidayLeave(schedule, holiday).plans.empty());
                continue;
            }
            const std::vector<Window> best =
                BruteForce(schedule, year, holiday.offDays.front(), holiday.offDays.back());
            const HolidayLeave leave = PlanHolidayLeave(schedule, holiday);
            EXPECT_EQ(leave.nRestDays, best[0].nDays);
            if (best[0].nDays > 0) {
                EXPECT_EQ(leave.rest, (DateRun{best[0].nFirst, best[0].nLast}));
            }
            size_t next = 0;
            for (int k = 1; k <= kMaxLeaveDays; ++k) {
                if (best[k].nDays <= best[k - 1].nDays)
                    continue; // no gain: not listed
                SCOPED_TRACE("k = " + std::to_string(k));
                ASSERT_LT(next, leave.plans.size());
                const LeavePlan& plan = leave.plans[next++];
                EXPECT_EQ(plan.nLeaveDays, k);
                EXPECT_EQ(plan.nRestDays, best[k].nDays);
                EXPECT_EQ(plan.rest, (DateRun{best[k].nFirst, best[k].nLast}));
                EXPECT_EQ(Expand(plan.leave), best[k].leave);
                ++plans;
            }
            EXPECT_EQ(next, leave.plans.size()) << "a plan without gain";
        }
    }
    EXPECT_GT(plans, 0);
}

TEST(LeavePlan, HandCheckedYear2026)
{
    const CHolidaySchedule schedule;
    struct Case {
        const char* name;
        int nRestDays; // without leave
        std::string plans;
    };
    const Case cases[] = {
        // 2月14日 is a Saturday worked for the holiday: one day of leave there.
        {"春节", 9,
         "请1天：2月14日，连休10天：2月14日—23日\n"
         "请2天：2月13日—14日，连休11天：2月13日—23日\n"
         "请3天：2月12日—14日，连休12天：2月12日—23日\n"
         "请4天：2月11日—14日，连休13天：2月11日—23日\n"
         "请5天：2月24日—28日，连休15天：2月15日—3月1日\n"},
        // Three days reach back to 中秋节's days off; then leave on both sides
        // of them.
        {"国庆节", 7,
         "请1天：9月30日，连休8天：9月30日—10月7日\n"
         "请2天：9月29日—30日，连休9天：9月29日—10月7日\n"
         "请3天：9月28日—30日，连休13天：9月25日—10月7日\n"
         "请4天：9月24日、9月28日—30日，连休14天：9月24日—10月7日\n"
         "请5天：9月23日—24日、9月28日—30日，连休15天：9月23日—10月7日\n"},
        // 4 January is a Sunday worked: the rests reach back into 2025.
        {"元旦节", 3,
         "请1天：12月31日，连休4天：12月31日—1月3日\n"
         "请2天：12月30日—31日，连休5天：12月30日—1月3日\n"
         "请3天：12月29日—31日，连休8天：12月27日—1月3日\n"
         "请4天：12月26日、12月29日—31日，连休9天：12月26日—1月3日\n"
         "请5天：12月25日—26日、12月29日—31日，连休10天：12月25日—1月3日\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        const HolidayLeave leave = PlanHolidayLeave(schedule, FindHoliday(schedule, 2026, c.name));
        EXPECT_EQ(leave.nRestDays, c.nRestDays);
        EXPECT_EQ(Utf8Plans(leave), ToUtf8(c.plans));
    }
}

// A small schedule of a year without built-in data: a lone Wednesday off
// (every k ties between the days before and after), and days off around two
// working days, where one day of leave buys nothing.
TEST(LeavePlan, TiesGoToTheEarlierRestAndKWithoutGainIsLeftOut)
{
    CHolidaySchedule schedule;
    auto day = [](int date, HolidayKind kind, const char* name, int own) {
        return HolidayDay{date, kind, name, own};
    };
    const HolidayKind off = HolidayKind::Off, work = HolidayKind::Work;
    schedule.Merge(std::vector<HolidayDay>{
        day(20300313, off, "甲节", 20300313),
        day(20300506, off, "乙节", 20300506),
        day(20300507, work, "乙节", 20300506),
        day(20300508, off, "乙节", 20300506),
        day(20300509, work, "乙节", 20300506),
        day(20300510, off, "乙节", 20300506),
    });
    struct Case {
        const char* name;
        int nMaxLeave;
        int nRestDays; // without leave
        std::string plans;
    };
    const Case cases[] = {
        {"甲节", 5, 1,
         "请1天：3月12日，连休2天：3月12日—13日\n"
         "请2天：3月11日—12日，连休5天：3月9日—13日\n"
         "请3天：3月8日、3月11日—12日，连休6天：3月8日—13日\n"
         "请4天：3月11日—12日、3月14日—15日，连休9天：3月9日—17日\n"
         "请5天：3月8日、3月11日—12日、3月14日—15日，连休10天：3月8日—17日\n"},
        {"甲节", 2, 1,
         "请1天：3月12日，连休2天：3月12日—13日\n"
         "请2天：3月11日—12日，连休5天：3月9日—13日\n"},
        {"甲节", 0, 1, ""},
        {"甲节", -3, 1, ""},
        {"甲节", 99, 1, "(as 5)"},
        {"乙节", 5, 0,
         "请2天：5月7日、5月9日，连休9天：5月4日—12日\n"
         "请3天：5月3日、5月7日、5月9日，连休10天：5月3日—12日\n"
         "请4天：5月2日—3日、5月7日、5月9日，连休11天：5月2日—12日\n"
         "请5天：5月1日—3日、5月7日、5月9日，连休12天：5月1日—12日\n"},
        {"乙节", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name) + " up to " + std::to_string(c.nMaxLeave));
        const HolidaySummary holiday = FindHoliday(schedule, 2030, c.name);
        const HolidayLeave leave = PlanHolidayLeave(schedule, holiday, c.nMaxLeave);
        EXPECT_EQ(leave.nRestDays, c.nRestDays);
        const std::string expected = std::string(c.plans) == "(as 5)"
                                         ? Utf8Plans(PlanHolidayLeave(schedule, holiday, 5))
                                         : ToUtf8(c.plans);
        EXPECT_EQ(Utf8Plans(leave), expected);
    }
}

TEST(LeavePlan, DateTexts)
{
    struct Case {
        DateRun run;
        const char* text;
    };
    const Case cases[] = {
        {{20260407, 20260407}, "4月7日"},
        {{20260407, 20260409}, "4月7日—9日"},
        {{20260430, 20260506}, "4月30日—5月6日"},
        {{20251231, 20260102}, "12月31日—1月2日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToUtf8(DateRunText(c.run)), ToUtf8(c.text));
    }
    const LeavePlan plan{3, {{20260407, 20260409}}, {20260404, 20260412}, 9};
    EXPECT_EQ(ToUtf8(LeavePlanText(plan)), ToUtf8("请3天：4月7日—9日，连休9天：4月4日—12日"));
}

// Any holiday a user's file can make: dates that do not exist, days off a
// year apart, a rest longer than the walk, the first and last days of the
// schedule's years.
TEST(LeavePlan, DefinedForAnyHoliday)
{
    CHolidaySchedule schedule;
    std::vector<HolidayDay> days;
    for (int date = 20310101; date <= 20331231; date = ShiftDate(date, 1))
        days.push_back({date, HolidayKind::Off, "长假", 20310101});
    days.push_back({99991231, HolidayKind::Off, "末日", 99991231});
    days.push_back({10101, HolidayKind::Off, "首日", 10101});
    schedule.Merge(days);

    struct Case {
        const char* what;
        std::vector<int> offDays;
        bool bPlans;
    };
    const Case cases[] = {
        {"no day off", {}, false},
        {"no such date", {20260230}, false},
        {"month 13", {20261301}, false},
        {"year 0", {1231}, false},
        {"year 10000", {100000101}, false},
        {"negative", {-20260101}, false},
        {"two years apart", {20260101, 20280101}, false},
        {"last day of year 9999", {99991231}, true},
        {"first day of year 1", {10101}, true},
        {"a year off", {20310101, 20311231}, true},
        {"inside three years off", {20320701}, false},
        {"at the end of three years off", {20331231}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HolidaySummary holiday;
        holiday.offDays = c.offDays;
        holiday.nOffDays = static_cast<int>(c.offDays.size());
        const HolidayLeave leave = PlanHolidayLeave(schedule, holiday);
        EXPECT_EQ(!leave.plans.empty(), c.bPlans);
        EXPECT_LE(leave.nRestDays, 2 * kMaxLeaveReach + 366);
        for (const LeavePlan& plan : leave.plans) {
            EXPECT_GE(plan.rest.nFirst, 10101);
            EXPECT_LE(plan.rest.nLast, 99991231);
            EXPECT_LE(plan.nRestDays, 2 * kMaxLeaveReach + 366);
            EXPECT_LE(plan.nLeaveDays, kMaxLeaveDays);
        }
    }
}

} // namespace
