// Which days a source of holidays (a file, a pasted text) decides: the years
// its notices replace whole, the holidays its notices name, and the dates it
// gives one by one. zelcal's --check-holidays lists a file's days by it; the
// import finds by it the lines of the user's file that a pasted text
// replaces. Texts are GBK.
#pragma once

#include "holidays.h"

#include <set>
#include <string>
#include <vector>

// A holiday a notice names: by its own date, or by its name in the year of
// the notice.
struct NamedHoliday {
    int nYear = 0; // the notice's
    int nHolidayDate = 0;
    std::string name;
};

class CHolidayScope {
public:
    explicit CHolidayScope(const HolidayFile& source);

    // The days of merged (the schedule with the source on top) that the
    // source decides: every day of a year its notices replace, every day of
    // a holiday its amendments change (an extension's whole grown block) and
    // the days it names; a 无 line's day, gone from the schedule, as the line
    // itself. In date order. A notice read with a fault decides only the
    // holidays it read.
    std::vector<HolidayDay> DaysIn(const CHolidaySchedule& merged) const;

    // The import's questions, of a source without fault.
    // A day the source gives anew: a line of it goes before the schedules
    // are made. A year's notice decides the holidays it names, not the
    // user's other lines of its year.
    bool Replaces(const HolidayDay& day) const
    {
        return m_dates.count(day.nDate) || Names(m_named, day);
    }
    // A day of the holidays the source names, written out in full.
    bool Covers(const HolidayDay& day) const { return Replaces(day) || Extends(day) != nullptr; }
    // The holiday that an extension grows, if the day is one of it.
    const NamedHoliday* Extends(const HolidayDay& day) const;
    const std::vector<NamedHoliday>& Extended() const { return m_extended; }
    // Every year whose days the source may change; a holiday's days lie
    // within a year of its own date.
    std::set<int> Years() const;

private:
    static bool Names(const NamedHoliday& holiday, const HolidayDay& day);
    static bool Names(const std::vector<NamedHoliday>& holidays, const HolidayDay& day);

    std::set<int> m_noticeYears; // of every year's notice
    std::set<int> m_wholeYears;  // replaced whole: of the year's notices read without fault
    // What the other notices (amendments, and notices read with a fault)
    // change: holidays by their own date, and their days with the lines'.
    std::set<int> m_amendedDates;
    std::set<int> m_amendedDays;
    std::vector<NamedHoliday> m_named;    // with their days: replaced whole
    std::vector<NamedHoliday> m_extended; // grown by an amendment without days
    std::set<int> m_dates;                // every day the source names, lines' too
    std::vector<HolidayDay> m_removals;   // the 无 lines
};
