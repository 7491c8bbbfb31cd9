// Leave planning (拼假): for a holiday of a schedule, the longest rest that a
// few days of leave can buy. Pure and portable; texts are GBK.
//
// A leave day is a working day: Monday to Friday not 休, or a 班 day. A rest
// is a run of days each of which is a weekend day that is not 班, a 休 day or
// a leave day, and it holds all the holiday's days off. For k days the plan
// is the longest rest with at most k leave days, listed only where it rests
// longer than with k - 1 (so it takes exactly k); ties go to the earlier rest.
#pragma once

#include "holidays.h"

#include <string>
#include <vector>

constexpr int kMaxLeaveDays = 5;

// Days first..last, yyyymmdd.
struct DateRun {
    int nFirst = 0;
    int nLast = 0;
    friend bool operator==(const DateRun&, const DateRun&) = default;
};

struct LeavePlan {
    int nLeaveDays = 0;
    std::vector<DateRun> leave; // the leave days as runs of consecutive days, in date order
    DateRun rest;
    int nRestDays = 0;
};

struct HolidayLeave {
    // The rest without leave; nRestDays 0 where a working day lies among the
    // holiday's days off.
    DateRun rest;
    int nRestDays = 0;
    std::vector<LeavePlan> plans; // k ascending, only the k that gain
};

// Whether a day (yyyymmdd) is a working day of the schedule; false for a
// date that does not exist.
bool IsWorkingDay(const CHolidaySchedule& schedule, int date);

// The plans of one holiday (a line of SummarizeHolidayYear) for k = 1 ..
// maxLeave (at most kMaxLeaveDays); none for a holiday without a day off. A
// rest reaches at most kMaxLeaveReach days beyond the holiday's days off on
// each side, and never past years 1..9999.
constexpr int kMaxLeaveReach = 366;
HolidayLeave PlanHolidayLeave(const CHolidaySchedule& schedule, const HolidaySummary& holiday,
                              int maxLeave = kMaxLeaveDays);

// "4月7日", "4月7日—9日", "4月30日—5月6日".
std::string DateRunText(const DateRun& run);
// "请3天：4月7日—9日，连休9天：4月4日—12日"; runs of leave joined by "、".
std::string LeavePlanText(const LeavePlan& plan);
