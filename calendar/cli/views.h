// zelcal's views: a month (grid or tab-separated lines), a year (grid or
// tab-separated lines), a day (panel, tip and details, or tab-separated), a
// year's holidays with their leave plans, a year's own days. Portable: the day texts
// are GBK and leave as UTF-8 through the converter that main hands in.
#pragma once

#include "day_texts.h"
#include "holidays.h"
#include "ics_writer.h"
#include "own_days.h"

#include <string>

// A year without a holiday schedule: one line on stderr and exit status 1.
struct NoSchedule {
    std::string message;
};

// Columns a UTF-8 text takes in a terminal: East Asian wide characters two,
// everything else (and each byte that is no UTF-8) one.
int DisplayWidth(const std::string& utf8);

// YYYY-MM-DD, as every view and the holiday file write a date.
std::string FormatDate(const DayDate& date);
std::string FormatYmd(int ymd);

// A note colour's name in the tab-separated month.
const char* ColorName(ColorRole role);

// Builds the UTF-8 output; colours as ANSI sequences when enabled.
class COutput {
public:
    COutput(const GbkToUtf8& toUtf8, bool colors, bool trueColor)
        : m_toUtf8(toUtf8), m_bColors(colors), m_bTrueColor(trueColor)
    {}

    std::string Utf8(const std::string& gbk) const { return m_toUtf8(gbk); }

    // Plain text (GBK) in a colour; black stays the terminal's own colour,
    // so that the text shows on dark backgrounds too.
    void Put(const std::string& gbk, ColorRole color = ColorRole::Black, bool selected = false)
    {
        PutUtf8(Utf8(gbk), color, selected);
    }
    void PutUtf8(const std::string& utf8, ColorRole color, bool selected);
    // utf8 centred in width columns (extra column on the right).
    void PutCentred(const std::string& utf8, int width, ColorRole color, bool selected = false);
    // first (selected or not) and second side by side, centred together.
    void PutCentredPair(const std::string& first, ColorRole firstColor, bool selected,
                        const std::string& second, ColorRole secondColor, int width);
    // Ends the line, without the blanks that padded its end.
    void NewLine();
    const std::string& Text() const { return m_text; }

private:
    std::string Sequence(ColorRole color, bool selected) const;

    const GbkToUtf8& m_toUtf8;
    bool m_bColors;
    bool m_bTrueColor;
    std::string m_text;
};

// The header and the 6 x 7 grid, Sunday first; selectedDay 0 for none.
void PrintMonth(COutput& out, int year, int month, int selectedDay,
                const CHolidaySchedule& holidays, const COwnDays& ownDays);
// A header line and one line per cell, the cell's own days last.
void PrintMonthTsv(COutput& out, int year, int month, const CHolidaySchedule& holidays,
                   const COwnDays& ownDays);
// The panel lines, the tip lines, the details and a term's moment; as
// tab-separated lines, the own days last.
void PrintDay(COutput& out, const DayDate& date, const CHolidaySchedule& holidays,
              const COwnDays& ownDays);
void PrintDayTsv(COutput& out, const DayDate& date, const CHolidaySchedule& holidays,
                 const COwnDays& ownDays);
// The whole year in at most 80 columns: the header, then two months side by
// side, each day with its 休 or 班 and under it its lunar day or festival
// where it fits; today marked where it is in the year.
void PrintYear(COutput& out, int year, const DayDate& today, const CHolidaySchedule& holidays,
               const COwnDays& ownDays);
// One line per day of the year, the columns of PrintMonthTsv's cells.
void PrintYearTsv(COutput& out, int year, const CHolidaySchedule& holidays,
                  const COwnDays& ownDays);
// One holiday a line: name, first and last day off, days off, working days;
// with leaveDays (1..kMaxLeaveDays) each followed by its leave plans, one a
// line. Throws NoSchedule for a year the schedule lacks.
void PrintHolidayYear(COutput& out, int year, const CHolidaySchedule& holidays, int leaveDays = 0);
// The own days of a Gregorian year, one a line in date order: the date, the
// text with its count and where it fell (OwnDayPlace). Throws NoSchedule
// when the user's files give no own day at all.
void PrintOwnDaysYear(COutput& out, int year, const COwnDays& ownDays);
