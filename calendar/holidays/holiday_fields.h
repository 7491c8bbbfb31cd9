// Field checks that the holiday file reader and the yearly JSON reader share,
// so that both refuse the same dates and names; and which lines of a holiday
// file are its own, for the file reader and the notice reader alike.
#pragma once

#include <string_view>

// "yyyy-mm-dd" as yyyymmdd; -1 for another form, 0 for a day that does not
// exist. The JSON files are written by programs: only this form.
int ParseHolidayDate(std::string_view text);

// A date of a schedule line as people type it (GBK): "2027-01-01",
// "2027-1-1", "2027/1/1", "2027.1.1", "2027年1月1日", with full-width digits
// and separators too ("２０２７－１－１", "2027。1。1"); a four-digit year,
// months and days of one or two digits, one separator throughout. yyyymmdd;
// -1 for another form, 0 for a day that does not exist.
int ReadScheduleDate(std::string_view gbk);

// Whether a GBK line is one of the holiday file's own lines, right or
// mistyped, rather than a line of a notice or prose around one: blanks aside
// and full-width forms read as ASCII, it starts with a date as typed (a
// four-digit year, then '-', '/', '.' or 年 and the rest of the date's
// digits, separators, 月 and 日; or eight digits) followed at once by 休, 班
// or 无. So "2027.1.1 休 元旦" and "2027年1月1日 休" are, a notice's
// "2027年1月1日至3日放假调休" and a page's "2025-11-04 17:00 来源" are not.
bool IsScheduleLine(std::string_view gbk);

// A byte below 0x20 or 0x7F: CR, ESC and the like would reach the terminal
// and the iCalendar file. GBK trail bytes are 0x40 and above, so this holds
// for GBK text as for ASCII.
bool HasControlCharacter(std::string_view text);
