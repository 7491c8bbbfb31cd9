// What the main window shows for a day, as texts and colour roles: the notes
// of a day, the month view's header and 42 cells, the selected-day panel and
// the hover details. Portable; the window only draws these, zelcal prints them.
// Texts are GBK bytes, like the engine's.
//
// This folder is what a day shows: these texts, the colour roles
// (zel_colors.h), the Gregorian and lunar date query (date_query.h) and the
// month grid's keys (grid_keys.h). It reads the schedule, the own days and
// the almanac from their folders and decides nothing about them.
#pragma once

#include "holidays.h"
#include "zel_colors.h"

#include <array>
#include <string>
#include <vector>

class COwnDays; // own_days.h

// A Gregorian date as plain numbers (CSolarDate reads the clock when built).
struct DayDate {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    friend bool operator==(const DayDate&, const DayDate&) = default;
};

// The day after a valid date (31 December goes to the next year).
DayDate NextDay(DayDate date);

// ---- Notes of a day ---------------------------------------------------------

// Western Easter Sunday of a Gregorian year (March or April), by the
// anonymous Gregorian computus; any year, proleptic.
DayDate GetEasterSunday(int year);
bool IsEasterSunday(int year, int month, int day);

// Where a part of a day's notes comes from.
enum class NoteKind { Term, LunarFestival, SolarFestival, WeekFestival, BlackFriday, Easter };

// One part of the notes: a table's text may hold several names separated by
// single blanks.
struct DayNote {
    NoteKind kind = NoteKind::Term;
    std::string text;
};

// The non-empty parts of the notes, in this order: (only when full) solar term
// and lunar festival, then Gregorian festival, weekday-rule festival,
// "黑色星期五", "复活节".
std::vector<DayNote> GetDayNoteParts(int year, int month, int day, bool full);

// The parts of GetDayNoteParts, each followed by one blank; empty when nothing
// applies.
std::string GetDayNotes(int year, int month, int day, bool full);

// The moment of the term that falls on a day, China Standard Time to the
// minute ("冬至 12月22日 04:50 北京时间"); empty on other days.
std::string GetTermMomentText(int year, int month, int day);

// A cell note longer than 12 bytes: its first four characters and "…".
std::string ShortenCellNote(const std::string& note);
// Panel notes longer than 20 bytes: cut at byte 20 (or 21, to keep a GBK
// character whole) and "……".
std::string ShortenPanelNotes(const std::string& notes);

// ---- Month view -------------------------------------------------------------

constexpr int kGridRows = 6;
constexpr int kGridColumns = 7; // Sunday first
constexpr int kGridCells = kGridRows * kGridColumns;

// The date shown in a cell of the month's grid; cell = row * 7 + column,
// 0 <= cell < 42. Cells before the 1st hold the previous month's tail,
// cells after the last day the next month's head.
DayDate GetGridCellDate(int year, int month, int cell);

// The cell of a day of the month (year, month) in that month's grid, 0..41;
// 0 for a date that does not exist.
int GetGridCellOf(int year, int month, int day);

struct MonthCell {
    DayDate date;
    bool bInMonth = false;  // a day of the shown month (else drawn grey)
    bool bSelected = false; // carries the selection mark
    std::string number;     // "%d"
    ColorRole numberColor = ColorRole::Black;
    std::string note; // as drawn: already shortened
    ColorRole noteColor = ColorRole::Black;
    HolidayKind holiday = HolidayKind::None; // 休 or 班 of the schedule given
};

// The small mark in the corner of a day of a holiday schedule: 休 in the
// festivals' red, 班 in dark grey; no text for other days.
struct HolidayMark {
    std::string text;
    ColorRole color = ColorRole::Black;
};
HolidayMark GetHolidayMark(HolidayKind kind);

struct MonthView {
    std::string header;         // "%s 农历%s年 【%s】"
    std::string watermarkYear;  // "%d"
    std::string watermarkMonth; // "%.2d"
    std::array<MonthCell, kGridCells> cells;
};

// The header strip's text for a Gregorian year: era, stem-branch year (taken
// at 1 June) and the year's animal.
std::string GetHeaderText(int year);

// The month (year, month) with selectedDay marked when it is a day of it
// (0 marks nothing). month 1..12; years as far as the grid can go. With a
// holiday schedule, its days carry their kind. With the user's own days, a
// day of one has its name as the note (the first and "等" for two or more),
// in their colour (ColorRole::Orange), before festivals and terms.
MonthView BuildMonthView(int year, int month, int selectedDay,
                         const CHolidaySchedule* holidays = nullptr,
                         const COwnDays* ownDays = nullptr);

// ---- Selected-day panel -----------------------------------------------------

struct TextRun {
    std::string text;
    ColorRole color = ColorRole::Black;
};

// One panel line. The window draws text centred in its rectangle in color,
// then, when overlay is not empty, overlay centred into the same rectangle in
// overlayColor. runs: what the eye then sees, left to right (the texts joined
// give text); empty for an empty line.
struct PanelLine {
    std::string text;
    ColorRole color = ColorRole::Blue;
    std::string overlay;
    ColorRole overlayColor = ColorRole::Grey;
    std::vector<TextRun> runs;
};

constexpr int kPanelLines = 8;
// The panel's width in the notes' font, in GBK bytes (a character is two).
constexpr size_t kPanelLineBytes = 26;
// How far ahead today's panel looks for the user's own days.
constexpr int kOwnDaysAhead = 7;
constexpr int kPanelDayLine = 2;  // lines[2], the day number in the big font
constexpr int kPanelTermLine = 4; // lines[4], the two-colour term distance

struct DayPanel {
    std::array<PanelLine, kPanelLines> lines; // lines[0] is line 1
};

// With a holiday schedule, a day of it is named first in the notes line
// ("春节假期", "春节调休上班"); other days are as without. today is today's
// date by the caller's clock (zeros: not given): a day of a year after the
// schedule's last, up to next year, has in place of its notes, in dark grey,
// "2027年放假安排未载入", since its days off are still to be imported. With
// the user's own days, the notes line of a day of theirs names them with
// their counts, in their colour; today's, where today has none, names those
// of the nearest day of the next seven ("3天后：妈妈的生日"). Else a day of a
// month whose first day is uncertain (GetFragileMonthOtherStart) has, in dark
// grey, that day's other date ("本月初一或为2057年9月28日"). The lunar line of a
// day of the Qing starts with its reign year ("光绪十年 八月大 初三").
DayPanel BuildDayPanel(int year, int month, int day, const CHolidaySchedule* holidays = nullptr,
                       const COwnDays* ownDays = nullptr, DayDate today = {});

// What the panel says of a year whose schedule is not loaded, and the year
// window and the printed year of a year without one: "2027年放假安排未载入".
std::string ScheduleNotLoadedText(int year);

// ---- Hover details ----------------------------------------------------------

struct DayTip {
    std::array<std::string, 4> lines;
    std::string details; // the notes told in full (BuildDayTip), may be empty
};

// With a holiday schedule, a day of it is named first in the details; the
// user's own days of the day, with their counts, come before the notes. A
// day of a month whose first day is uncertain has the other first day last
// ("本月初一或为2057年9月28日（朔在午夜前后） "). The lunar line of a day of the
// Qing names its reign year ("光绪十年8月3日").
DayTip BuildDayTip(int year, int month, int day, const CHolidaySchedule* holidays = nullptr,
                   const COwnDays* ownDays = nullptr);

// ---- The day told in full ---------------------------------------------------

// One line in the words of the panel and the tip, for a screen reader:
// "%d年%d月%d日", the weekday, "农历" (for a day of the Qing its reign year)
// with the lunar month's and day's names (left out outside the lunar table),
// the stem-branch year, month and day, then
// the tip's details (the user's own days, the schedule's name of the day and
// the full notes), then the almanac's "宜：…" and "忌：…", all separated by
// single blanks.
std::string BuildDayName(int year, int month, int day, const CHolidaySchedule* holidays = nullptr,
                         const COwnDays* ownDays = nullptr);
