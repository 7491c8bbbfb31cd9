#include "leave_plan.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999; // the schedule's dates have four digits

bool IsPlannable(int date)
{
    const int year = date / 10000;
    return year >= kFirstYear && year <= kLastYear &&
           IsValidDate(year, date / 100 % 100, date % 100);
}

int DaysFrom(int first, int last)
{
    return DaysBetween(last / 10000, last / 100 % 100, last % 100, first / 10000, first / 100 % 100,
                       first % 100);
}

// One side of the holiday's days off, walked outwards: reach[j] is how many
// days the rest can take on this side with j leave days (0..maxLeave), and
// work the working days met, nearest first.
struct Side {
    std::vector<int> reach;
    std::vector<int> work;
};

// Precondition: from is a plannable date; step is +1 or -1; maxLeave >= 0.
Side WalkSide(const CHolidaySchedule& schedule, int from, int step, int maxLeave)
{
    Side side;
    int days = 0; // 0..kMaxLeaveReach
    for (int date = ShiftDate(from, step); days < kMaxLeaveReach && IsPlannable(date) &&
                                           static_cast<int>(side.reach.size()) <= maxLeave;
         date = ShiftDate(date, step)) {
        if (IsWorkingDay(schedule, date)) {
            side.reach.push_back(days);
            side.work.push_back(date);
        }
        ++days;
    }
    // Past the last working day met, the rest runs to where the walk stopped.
    while (static_cast<int>(side.reach.size()) <= maxLeave)
        side.reach.push_back(days);
    side.work.resize(std::min<size_t>(side.work.size(), static_cast<size_t>(maxLeave)));
    return side;
}

// Consecutive days as runs; days sorted and unique.
std::vector<DateRun> Runs(const std::vector<int>& days)
{
    std::vector<DateRun> runs;
    for (int day : days) {
        if (!runs.empty() && ShiftDate(runs.back().nLast, 1) == day)
            runs.back().nLast = day;
        else
            runs.push_back({day, day});
    }
    return runs;
}

std::string MonthDayText(int date)
{
    return std::to_string(date / 100 % 100) + "月" + std::to_string(date % 100) + "日";
}

} // namespace

bool IsWorkingDay(const CHolidaySchedule& schedule, int date)
{
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (!IsValidDate(year, month, day))
        return false;
    if (const HolidayDay* entry = schedule.Find(year, month, day))
        return entry->kind == HolidayKind::Work;
    const int weekday = DayOfWeek(year, month, day); // 0 = Sunday
    return weekday != 0 && weekday != 6;
}

HolidayLeave PlanHolidayLeave(const CHolidaySchedule& schedule, const HolidaySummary& holiday,
                              int maxLeave)
{
    HolidayLeave result;
    if (holiday.offDays.empty())
        return result;
    const int first = *std::min_element(holiday.offDays.begin(), holiday.offDays.end());
    const int last = *std::max_element(holiday.offDays.begin(), holiday.offDays.end());
    // A holiday lasts weeks at most; a year bounds the walk for any input.
    if (!IsPlannable(first) || !IsPlannable(last) || DaysFrom(first, last) > kMaxLeaveReach)
        return result;
    maxLeave = std::clamp(maxLeave, 0, kMaxLeaveDays);

    std::vector<int> inside; // working days among the days off
    for (int date = first; date <= last; date = ShiftDate(date, 1)) {
        if (IsWorkingDay(schedule, date))
            inside.push_back(date);
    }
    const int core = DaysFrom(first, last) + 1;
    const Side before = WalkSide(schedule, first, -1, maxLeave);
    const Side after = WalkSide(schedule, last, 1, maxLeave);

    struct Best {
        int nDays = 0; // 0: no rest
        int nBefore = 0;
        int nAfter = 0;
        int nLeaveBefore = 0;
        int nLeaveAfter = 0;
    };
    // The longest rest with at most k leave days, the earlier on a tie.
    auto bestFor = [&](int k) {
        Best best;
        const int spare = k - static_cast<int>(inside.size());
        for (int b = 0; b <= spare; ++b) {
            for (int a = 0; a <= spare - b; ++a) {
                const int days = core + before.reach[b] + after.reach[a];
                if (days > best.nDays || (days == best.nDays && before.reach[b] > best.nBefore))
                    best = {days, before.reach[b], after.reach[a], b, a};
            }
        }
        return best;
    };
    auto restOf = [&](const Best& best) {
        return DateRun{ShiftDate(first, -best.nBefore), ShiftDate(last, best.nAfter)};
    };

    const Best none = bestFor(0);
    if (none.nDays > 0) {
        result.rest = restOf(none);
        result.nRestDays = none.nDays;
    }
    int previous = none.nDays;
    for (int k = 1; k <= maxLeave; ++k) {
        const Best best = bestFor(k);
        if (best.nDays <= previous)
            continue;
        previous = best.nDays;
        // Where a walk stopped at its bound, a side has fewer working days.
        auto taken = [](const Side& side, int count) {
            return side.work.begin() + std::min<ptrdiff_t>(count, std::ssize(side.work));
        };
        std::vector<int> leave = inside;
        leave.insert(leave.end(), before.work.begin(), taken(before, best.nLeaveBefore));
        leave.insert(leave.end(), after.work.begin(), taken(after, best.nLeaveAfter));
        std::sort(leave.begin(), leave.end());
        result.plans.push_back(
            {static_cast<int>(leave.size()), Runs(leave), restOf(best), best.nDays});
    }
    return result;
}

std::string DateRunText(const DateRun& run)
{
    std::string text = MonthDayText(run.nFirst);
    if (run.nLast == run.nFirst)
        return text;
    if (run.nLast / 100 == run.nFirst / 100)
        return text + "—" + std::to_string(run.nLast % 100) + "日";
    return text + "—" + MonthDayText(run.nLast);
}

std::string LeavePlanText(const LeavePlan& plan)
{
    std::string leave;
    for (const DateRun& run : plan.leave)
        leave += (leave.empty() ? "" : "、") + DateRunText(run);
    return "请" + std::to_string(plan.nLeaveDays) + "天：" + leave + "，连休" +
           std::to_string(plan.nRestDays) + "天：" + DateRunText(plan.rest);
}
