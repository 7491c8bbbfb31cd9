// The own days' dialog without its windows: the rows its list shows, what
// its form reads, and the file's new bytes once the user is done. Pure;
// texts are GBK.
#pragma once

#include "day_texts.h"
#include "file_lines.h"
#include "own_days.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// ---- The list -----------------------------------------------------------------

// The date as a person says it: "农历八月初三", "农历闰四月三十", "公历5月4日";
// empty for a month outside 1..12 or a day outside 1..31.
std::string OwnDayDateName(const OwnDay& day);

struct OwnDayRow {
    std::size_t nIndex = 0; // of the day in the list given
    std::string name;
    std::string date;      // OwnDayDateName
    std::string startYear; // "1956"; empty without one
    std::string next;      // "2026年9月14日 星期一"; empty when no date comes
    std::string remaining; // "今天", "12 天"; empty when no date comes
    int nDaysLeft = -1;    // 0 for today; -1 when no date comes
};

// One row a day, by the next date on or after today, then in the order
// given; the days that no date comes for (past the calendar's range) last.
std::vector<OwnDayRow> OwnDayRows(const std::vector<OwnDay>& days, DayDate today);

// ---- The form -----------------------------------------------------------------

// The items of the form's month and day lists: lunar "正月".."十二月" and
// "初一".."三十", Gregorian "1月".."12月" and "1日".."31日". Item i is
// number i + 1.
std::vector<std::string> OwnDayMonthItems(OwnCalendar calendar);
std::vector<std::string> OwnDayDayItems(OwnCalendar calendar);

// What the form's fields hold, as GBK (the month and day lists are
// editable: their text is an item or what was typed).
struct OwnDayForm {
    OwnCalendar calendar = OwnCalendar::Lunar;
    std::string month;
    bool bLeap = false; // lunar only; ignored for Gregorian
    std::string day;
    std::string name;
    bool bNameFitsGbk = true; // false when the name had a character GBK cannot hold
    std::string startYear;    // empty for none
};

// The day the form gives, or why none: empty and day set, or the reason
// (GBK) the form is refused: a month or day that is neither an item nor a
// number, a name GBK cannot hold, and every reason of OwnDayFault (a 13th
// month, lunar day 31, 2-30, no name, a start year that is no year…).
// The name and the numbers are taken without blanks around them.
std::string ReadOwnDayForm(const OwnDayForm& form, OwnDay& day);

// What the form says beside its start year. A lunar day's start year is a
// lunar year, and counts are lunar years since it: for a form that reads,
// the Gregorian date the day fell on in that year ("即公历2027年2月5日"), so
// that a birth year typed from an ID card shows where it lands; else which
// year to give ("农历年份，可不填", or for a Gregorian day
// "可不填；填了便算岁数或周年").
std::string OwnDayStartYearHint(const OwnDayForm& form);

// The form's fields for a day (the items for its month and day).
OwnDayForm OwnDayFormOf(const OwnDay& day);

// The form switched to another calendar: a month or day that reads as a
// number becomes that calendar's item of the number (or the number, where
// it has none), anything else stays as typed; a Gregorian day has no leap
// month.
OwnDayForm SwitchOwnDayForm(const OwnDayForm& form, OwnCalendar calendar);

// ---- The file -----------------------------------------------------------------

// The own days' file with the dialog's list: each day with nLine of the good
// line it was read from (as ReadOwnDaysFile gives it), 0 for a new one.
// oldBytes: the file as it is, empty for a new one. The lines of days no
// longer in the list go, those of changed days are rewritten (OwnDayLine) in
// their place with their own line ends; every other line (unchanged days,
// comments, blank and faulty lines) stays byte for byte; new days are
// appended in list order. The file keeps its encoding and line ends (see
// file_lines.h); a new file is UTF-8 with its mark and CRLF. A day whose
// nLine names no good line of the file counts as new. Returns empty with
// newBytes set, or why the file cannot be rewritten (GBK; FileLines::
// unwritable) with newBytes untouched.
std::string EditOwnDaysFile(std::string_view oldBytes, const std::vector<OwnDay>& edited,
                            const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8, std::string& newBytes);
