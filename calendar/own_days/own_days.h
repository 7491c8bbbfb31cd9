// The user's own days (纪念日.txt): birthdays and memorial days on a lunar or
// Gregorian date, every year, counted from the year they began where the line
// gives it. Reading is pure, bytes in and days and faults out; the front ends
// read the files. Texts are GBK.
//
// This folder is the own days: the file and the days of a year (own_days.*)
// and the own days' dialog's edits of the file (own_days_edit.*).
#pragma once

#include "day_texts.h"
#include "holiday_day.h"
#include "text_lines.h"

#include <string>
#include <string_view>
#include <vector>

enum class OwnCalendar { Lunar, Gregorian };

// A line of the file: "农历 8-3 妈妈的生日 1956", "农历 闰4-30 爷爷忌日",
// "公历 2-29 小林生日 2004".
struct OwnDay {
    OwnCalendar calendar = OwnCalendar::Lunar;
    int nMonth = 0;     // 1..12
    int nDay = 0;       // lunar 1..30; Gregorian 1..the month's most (2-29 too)
    bool bLeap = false; // lunar only: the leap month after nMonth
    std::string name;   // not empty
    int nStartYear = 0; // of its own calendar (the lunar year for lunar days); 0: none
    int nLine = 0;      // its line in its file, from 1; 0 for a day not read from one
    friend bool operator==(const OwnDay&, const OwnDay&) = default;
};

struct OwnDaysFile {
    std::vector<OwnDay> days; // the good lines, in file order
    std::vector<HolidayFault> faults;
};

// A file's bytes as DecodeTextLines reads them; '#' starts a comment line,
// blank lines are skipped. Fields are separated by blanks or tabs: the
// calendar (农历 or 公历), the date (M-D or M/D, 闰 before a lunar month), the
// name (which may hold blanks) and, last, optionally the start year (1 to 4
// digits). A bad line is a fault with its reason; the rest is used.
OwnDaysFile ReadOwnDaysFile(std::string_view bytes, const Utf8ToGbk& toGbk);

// Why no year has this day, in GBK ("农历没有13月", "公历2月没有30日", "没有
// 名称"…); empty for a day that some year has. Checks what a line or the
// dialog's form gives: calendar, month, day, leap, name, start year.
std::string OwnDayFault(const OwnDay& day);

// The date as the file writes it ("8-3", "闰4-30") and the whole line
// ("农历 8-3 妈妈的生日 1956"), which ReadOwnDaysFile reads back as day.
std::string OwnDayDateText(const OwnDay& day);
std::string OwnDayLine(const OwnDay& day);

// An own day where it falls.
struct OwnDayOn {
    OwnDay day;
    DayDate date;   // Gregorian
    int nYear = 0;  // the year of its own calendar that it falls in
    int nCount = 0; // years since its start year; 0 without one or in that year
    std::string text; // "妈妈的生日（70岁）", "结婚纪念日（28周年）"; the name without a count
};

// Where a day falls in a year of its own calendar, by custom where that year
// lacks its date: lunar day 30 of a 29-day month on day 29, a leap month that
// the year lacks on the ordinary month of that number, Gregorian 2-29 on
// 2-28 in common years. False for a year before its start year, a lunar year
// outside the table or a Gregorian year outside the table's years
// (kFirstLunarYear..kLastLunarYear), and any year for a
// day that OwnDayFault refuses.
bool FindOwnDay(const OwnDay& day, int year, OwnDayOn& on);

// The days of the user's files as the calendar asks for them.
class COwnDays {
public:
    COwnDays() = default;
    // Days that OwnDayFault refuses are left out; a day given twice counts once.
    explicit COwnDays(std::vector<OwnDay> days);

    bool Empty() const { return m_days.empty(); }
    const std::vector<OwnDay>& Days() const { return m_days; }

    // The days that fall on a Gregorian date, in the order given; none for a
    // date that does not exist (any integer input).
    std::vector<OwnDayOn> On(int year, int month, int day) const;
    // Those of a Gregorian year, in date order (then in the order given).
    std::vector<OwnDayOn> InYear(int year) const;
    // The days of the nearest date after today within the next `days` days
    // (not today's own), in the order given; none when no day falls there.
    std::vector<OwnDayOn> Coming(DayDate today, int days) const;

private:
    std::vector<OwnDay> m_days;
};

// The next date of a day on or after from; false when none falls before the
// end of the calendar's range.
bool NextOwnDay(const OwnDay& day, DayDate from, OwnDayOn& next);
