// A day of a holiday schedule and a fault of a file or notice, shared by the
// holiday file reader and the notice reader. Texts are GBK.
#pragma once

#include "calendar_engine.h"

#include <string>

// A day of a schedule; dates as yyyymmdd. The schedule's year is that of
// nHolidayDate. In a user's file, kind None (a line of kind 无) removes the
// day from the schedule.
struct HolidayDay {
    int nDate = 0;
    HolidayKind kind = HolidayKind::None;
    std::string name;
    int nHolidayDate = 0;
    friend bool operator==(const HolidayDay&, const HolidayDay&) = default;
};

// The yyyymmdd date days after (or before) a valid yyyymmdd date; 0 for
// another number. Schedules count their dates so; the engine steps them.
inline int ShiftDate(int date, int days)
{
    int year = date / 10000, month = date / 100 % 100, day = date % 100;
    AddDays(year, month, day, days);
    return year * 10000 + month * 100 + day;
}

// A bad line of a file or a notice: its number (from 1) and why, in GBK.
struct HolidayFault {
    int nLine = 0;
    std::string reason;
    friend bool operator==(const HolidayFault&, const HolidayFault&) = default;
};
