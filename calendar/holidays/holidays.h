// Holiday schedules as the calendar uses them: the built-in table merged with
// a user's files (lines of the data's format: date, 休 or 班, holiday, and the
// holiday's own date; '#' lines are comments; pasted notices; yearly JSON
// files). Reading is pure, bytes in and days and faults out; the front ends
// read the files. Texts are GBK.
//
// This folder is the holiday schedule: the stacking and the file reader
// (holidays.*), the State Council's notices (holiday_notice.*: a notice's
// shape; notice_items.* an item's rules, notice_dates.* its dates,
// holiday_chars.* the characters of a line), the community's yearly JSON (holiday_json.cpp), the festivals a schedule names
// (holiday_festivals.*), the fields both file readers check and which lines
// are the file's own (holiday_fields.*), which days a source decides (holiday_scope.*), the
// import's edits of the user's file (holiday_import.*), and leave planning (leave_plan.*).
#pragma once

#include "holiday_day.h"
#include "holiday_notice.h"
#include "text_lines.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct HolidayFile {
    std::vector<HolidayDay> days;       // the good lines, in file order; 无 as kind None
    std::vector<HolidayNotice> notices; // pasted notices; a yearly file is one year's notice
    std::vector<HolidayFault> faults;
};

// A file's bytes as DecodeTextLines reads them. A line that IsScheduleLine
// takes (holiday_fields.h) is a schedule line, read or a fault: fields
// separated by tabs or blanks (two tabs in a row leave an empty field), the
// date in a form of ReadScheduleDate, kind 休, 班 or 无 (无 removes the day
// from the schedule and needs no name), the name, and the holiday's own date
// (in the same forms), which may be left out (the schedule's year is then
// the day's). A date named twice with the same kind counts once. The other
// lines, where they hold a notice, are read as notices (prose around it is no
// fault); else each is a fault.
HolidayFile ReadHolidayFile(std::string_view bytes, const Utf8ToGbk& toGbk);

// A yearly file of the community's JSON format ({"year":2027,"days":[{"name":
// "元旦","date":"2027-01-01","isOffDay":true},…]}) as one year's notice: one
// holiday per name, whose own date is the festival's day in that year where
// the name (its first part before "、") is one of the seven festivals, else
// its first day off. Faults carry line 0 but for a syntax error.
HolidayFile ReadHolidayJson(std::string_view bytes, const Utf8ToGbk& toGbk);

// The built-in schedules with the user's files stacked on them.
class CHolidaySchedule {
public:
    CHolidaySchedule();
    // The files in the order they apply. Sources stack: the built-in data,
    // then the years of notices and yearly files (a year replaced whole),
    // then amendments (their holidays replaced, an extension grown) in order
    // of publication, then single lines (their day replaced; 无 removes it).
    void Merge(const std::vector<HolidayFile>& files);
    // One file of lines; goes once the front ends use Merge(files).
    void Merge(const std::vector<HolidayDay>& days);

    // nullptr for a day without one (any integer input).
    const HolidayDay* Find(int year, int month, int day) const;
    bool HasYear(int year) const;
    std::vector<int> Years() const;
    // The days of a schedule year (whose holiday is in that year), in date
    // order; none for any other integer.
    std::vector<HolidayDay> YearDays(int year) const;

private:
    std::vector<HolidayDay> m_days; // in date order, dates unique
};

// One holiday of a year's schedule: its days off and make-up working days.
// Holidays whose days off touch or interleave (国庆节 with 中秋节) are one,
// named "中秋节、国庆节" in the order of their days, as the notices name them.
struct HolidaySummary {
    std::string name;
    int nHolidayDate = 0; // of the first holiday
    int nFirstOff = 0;    // 0 when the schedule gives no day off
    int nLastOff = 0;
    int nOffDays = 0;
    std::vector<int> offDays; // in date order
    std::vector<int> workDays;
};

// The holidays of a schedule year in the order of their first day. The days
// of one holiday share its own date; their name is that of the holiday's own
// day where the schedule has it.
std::vector<HolidaySummary> SummarizeHolidayYear(const CHolidaySchedule& schedule, int year);

// What a day of a schedule is called: "春节假期", "春节调休上班"; empty for
// nullptr.
std::string HolidayDayText(const HolidayDay* day);
// A day's kind as the holiday file writes it: 休, 班, or 无 for a day that a
// line removes.
const char* HolidayKindText(HolidayKind kind);
