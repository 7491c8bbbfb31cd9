/*
 * Lays the calendar's views out as terminal text in a COutput buffer: a month grid, a
 * two-months-a-row year grid, a day's panel, tip and almanac, a year's holidays and a year's own
 * days, most with a tab-separated form for scripts. Each Print function takes a ready view from
 * the engine (BuildMonthView, BuildDayPanel, BuildDayTip, GetDayAlmanac) and only arranges its GBK
 * texts in columns. COutput turns every piece into UTF-8, wraps coloured pieces in ANSI sequences
 * and, at NewLine, drops the blanks that padded the line's end. Widths are measured on the UTF-8
 * form, so a text is converted before it is measured. Nothing reaches a stream here: the caller
 * takes Text() once the view is complete.
 */
#include "views.h"

#include "almanac.h"
#include "calendar_engine.h"
#include "format.h"
#include "leave_plan.h"
#include "text_bytes.h"
#include "user_files.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

std::string TrimTrailingBlanks(std::string_view text)
{
    // Only blanks are cut, not tabs, so a note that ends in a tab keeps it.
    return std::string(TrimEnd(text, " "));
}

bool IsWide(char32_t cp)
{
    // A code point in any of these closed ranges counts two columns in DisplayWidth; every other
    // one counts one.
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

// The user's days of a date, each with its count, as one field of --tsv:
// joined by "、" in the order given; empty for none. (Names hold no tab: the
// file's fields are split at blanks and tabs.)
std::string OwnDaysField(const COwnDays& ownDays, const DayDate& date)
{
    std::string field;
    // Each date's entries are appended with the separator only between them, so one entry gives
    // its text alone and none gives an empty field.
    for (const OwnDayOn& on : ownDays.On(date.nYear, date.nMonth, date.nDay))
        field += (field.empty() ? "" : "、") + on.text;
    return field;
}

// Indexed by grid column, Sunday first, as the month view's cells are.
const char* const g_Weekdays[kGridColumns] = {"日", "一", "二", "三", "四", "五", "六"};

// A weekday's name centred in width columns: Sunday red, Saturday green, the
// others blue.
void PutWeekday(COutput& out, int column, int width)
{
    // Column 0 is Sunday and 6 Saturday, matching g_Weekdays.
    const ColorRole color = column == 0   ? ColorRole::Red
                            : column == 6 ? ColorRole::Green
                                          : ColorRole::Blue;
    out.PutCentred(out.Utf8(g_Weekdays[column]), width, color);
}

// A cell of the tab-separated month: date, 1 or 0 (of the shown month), note
// colour, note, 休 or 班, own days.
void PutTsvCell(COutput& out, const MonthCell& cell, const COwnDays& ownDays)
{
    // Six fields, always in this order, so a script can split at tabs: date, in-month flag, colour
    // name, note without its trailing blanks, holiday mark, own days.
    out.Put(FormatDate(cell.date) + "\t" + (cell.bInMonth ? "1" : "0") + "\t" +
            ColorName(cell.noteColor) + "\t" + TrimTrailingBlanks(cell.note) + "\t" +
            GetHolidayMark(cell.holiday).text + "\t" + OwnDaysField(ownDays, cell.date));
    out.NewLine();
}

} // namespace

int DisplayWidth(const std::string& utf8)
{
    int width = 0;
    // NextUtf8 advances i itself; a byte sequence it cannot decode still adds one column, so a
    // non-UTF-8 byte never makes the width shrink.
    for (size_t i = 0; i < utf8.size();) {
        std::optional<char32_t> cp = NextUtf8(utf8, i);
        width += cp && IsWide(*cp) ? 2 : 1;
    }
    return width;
}

std::string FormatDate(const DayDate& date)
{
    char text[48];
    // The %.4d and %.2d precisions pad with zeros, so year 5, month 3, day 7 gives 0005-03-07; the
    // buffer leaves room for any int.
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d", date.nYear, date.nMonth, date.nDay);
    return text;
}

const char* ColorName(ColorRole role)
{
    // Grey and DarkGrey share one name, and Black, like any value outside the cases, falls through
    // to "black".
    switch (role) {
    case ColorRole::Red: return "red";
    case ColorRole::Green: return "green";
    case ColorRole::Blue: return "blue";
    case ColorRole::Grey:
    case ColorRole::DarkGrey: return "grey";
    case ColorRole::Orange: return "orange";
    case ColorRole::Black: break;
    }
    return "black";
}

std::string FormatYmd(int ymd)
{
    // The date is packed as year*10000 + month*100 + day: 20270101 splits into 2027, 1 and 1 and
    // prints 2027-01-01.
    return FormatDate({ymd / 10000, ymd / 100 % 100, ymd % 100});
}

void COutput::PutUtf8(const std::string& utf8, ColorRole color, bool selected)
{
    // Colour is spent only where it shows: never with colours off, never on empty text, and plain
    // black text gets no sequence unless it is selected.
    bool styled = m_bColors && (color != ColorRole::Black || selected) && !utf8.empty();
    if (styled)
        m_text += Sequence(color, selected);
    m_text += utf8;
    if (styled)
        m_text += "\x1b[0m";
}

void COutput::PutCentred(const std::string& utf8, int width, ColorRole color, bool selected)
{
    // Wider text than the cell gets no padding and is not cut, so the line simply grows; with
    // width 11 and a text of four columns, pad 7 puts 3 blanks left and 4 right.
    int pad = width - DisplayWidth(utf8);
    int left = pad > 0 ? pad / 2 : 0;
    int right = pad > 0 ? pad - left : 0;
    m_text.append(static_cast<size_t>(left), ' ');
    PutUtf8(utf8, color, selected);
    m_text.append(static_cast<size_t>(right), ' ');
}

void COutput::PutCentredPair(const std::string& first, ColorRole firstColor, bool selected,
                             const std::string& second, ColorRole secondColor, int width)
{
    // Both texts are measured together and centred as one: "12" and 休 take four columns, so in
    // eleven they get 3 blanks before and 4 after.
    int pad = width - DisplayWidth(first) - DisplayWidth(second);
    int left = pad > 0 ? pad / 2 : 0;
    int right = pad > 0 ? pad - left : 0;
    m_text.append(static_cast<size_t>(left), ' ');
    PutUtf8(first, firstColor, selected);
    // Only the first text carries the selection's reverse video; the second keeps its own colour
    // plain.
    PutUtf8(second, secondColor, false);
    m_text.append(static_cast<size_t>(right), ' ');
}

void COutput::NewLine()
{
    // Only blanks at the very end of the buffer are removed, so centring padding never leaves
    // trailing spaces on a line.
    while (!m_text.empty() && m_text.back() == ' ')
        m_text.pop_back();
    m_text += '\n';
}

std::string COutput::Sequence(ColorRole color, bool selected) const
{
    std::string sequence = "\x1b[";
    // 7 is reverse video, which marks the selected day in any colour.
    if (selected)
        sequence += "7;";
    if (color == ColorRole::Black) {
        // 39 restores the terminal's default foreground, so black text stays readable on dark
        // backgrounds.
        sequence += "39";
    } else if (m_bTrueColor) {
        ZelColor c = ColorOf(color);
        char rgb[32];
        // Where 24-bit colour is on, the role's exact RGB from ColorOf goes into a 38;2;r;g;b
        // sequence.
        std::snprintf(rgb, sizeof rgb, "38;2;%d;%d;%d", ZelRed(c), ZelGreen(c), ZelBlue(c));
        sequence += rgb;
    } else {
        // Orange as the 16 colours' yellow, which terminals draw brown or orange.
        static const char* const kCodes[] = {"39", "31", "32", "34",
                                             "90", "90", "33"}; // by ColorRole
        // The table is indexed by the enum's value, so its size must be Orange's value plus one;
        // adding a role after Orange breaks this check rather than reading past the end.
        static_assert(std::size(kCodes) == static_cast<size_t>(ColorRole::Orange) + 1);
        sequence += kCodes[static_cast<int>(color)];
    }
    // A selected red cell in 16 colours thus becomes ESC[7;31m.
    return sequence + "m";
}

void PrintMonth(COutput& out, int year, int month, int selectedDay,
                const CHolidaySchedule& holidays, const COwnDays& ownDays)
{
    // The engine builds the grid, the header and each cell's number, note, mark and colours;
    // selectedDay 0 leaves no cell selected.
    MonthView view = BuildMonthView(year, month, selectedDay, &holidays, &ownDays);
    char strip[64];
    std::snprintf(strip, sizeof strip, "公元 %d 年 %d 月  ", year, month);
    out.Put(strip);
    out.Put(view.header);
    out.NewLine();
    out.NewLine();

    // Seven cells of eleven columns take 77 columns, within an 80-column terminal.
    constexpr int kWidth = 11; // a note is at most ten columns wide, and a blank between
    for (int column = 0; column < kGridColumns; ++column)
        PutWeekday(out, column, kWidth);
    out.NewLine();

    // Each week takes two lines: numbers with their 休 or 班, then the notes under them.
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // Cells are stored row-major, seven per row.
            const MonthCell& cell = view.cells[row * kGridColumns + column];
            // Days of the neighbouring months in parentheses, as they are grey.
            std::string number = cell.bInMonth ? cell.number : "(" + cell.number + ")";
            const HolidayMark mark = GetHolidayMark(cell.holiday);
            out.PutCentredPair(number, cell.numberColor, cell.bSelected, out.Utf8(mark.text),
                               mark.color, kWidth);
        }
        out.NewLine();
        for (int column = 0; column < kGridColumns; ++column) {
            const MonthCell& cell = view.cells[row * kGridColumns + column];
            out.PutCentred(out.Utf8(TrimTrailingBlanks(cell.note)), kWidth, cell.noteColor);
        }
        out.NewLine();
    }
}

void PrintMonthTsv(COutput& out, int year, int month, const CHolidaySchedule& holidays,
                   const COwnDays& ownDays)
{
    // The tab-separated form selects no day, and it lists every cell of the grid, the neighbouring
    // months' days too, flagged 0.
    MonthView view = BuildMonthView(year, month, 0, &holidays, &ownDays);
    out.Put("header\t" + TrimTrailingBlanks(view.header));
    out.NewLine();
    for (const MonthCell& cell : view.cells)
        PutTsvCell(out, cell, ownDays);
}

namespace {

// The year view: two months side by side, each day a cell of a blank and
// four columns, the number (right-aligned in two) with its 休 or 班, and
// under it two characters of note. Three months a row would leave each day
// three columns (26 a month), room for its number but not for a lunar day.
constexpr int kYearMonthsPerRow = 2;
constexpr int kYearCellWidth = 5;
constexpr int kYearGap = 4; // between the months of a row
// Seven cells of five columns: 35 columns a month, so two months and the gap take 74.
constexpr int kYearMonthWidth = kGridColumns * kYearCellWidth;
static_assert(kYearMonthsPerRow * kYearMonthWidth + (kYearMonthsPerRow - 1) * kYearGap <= 80);
// The loop in PrintYear steps by kYearMonthsPerRow from 1, so this keeps every row within months 1
// to 12.
static_assert(12 % kYearMonthsPerRow == 0);

// What goes under a day of the year: the month view's note (its first name)
// where it fits in four columns, a festival of three characters ending in 节
// without the 节 (国庆, 中秋), else the lunar day; nothing outside the lunar
// table.
TextRun YearCellNote(const COutput& out, const MonthCell& cell)
{
    // Four columns: the cell's first column is the blank before the number.
    constexpr int kColumns = kYearCellWidth - 1;
    std::string note = TrimTrailingBlanks(cell.note);
    // Only the first of several blank-separated names is kept.
    note = note.substr(0, note.find(' '));
    if (DisplayWidth(out.Utf8(note)) <= kColumns)
        return {note, cell.noteColor};
    const std::string_view jie = "节";
    // A byte from 0x81 up opens a two-byte GBK character, so this checks that the note is three
    // such characters with leads at bytes 0, 2 and 4.
    auto lead = [&](size_t i) { return static_cast<unsigned char>(note[i]) >= 0x81; };
    if (note.size() == 3 * jie.size() && lead(0) && lead(2) && lead(4) && note.ends_with(jie))
        return {note.substr(0, 2 * jie.size()), cell.noteColor};
    LunarDate lunar{cell.date.nYear, cell.date.nMonth, cell.date.nDay};
    SolarToLunar(lunar);
    // A lunar day below 1 means the date lies outside the lunar table, and the cell shows nothing.
    if (lunar.nDay < 1)
        return {};
    // The lunar day is drawn in the default colour, unlike a note.
    return {GetLunarDayName(lunar.nDay), ColorRole::Black};
}

// The rows of a month's grid that hold a day of it.
int UsedRows(const MonthView& view)
{
    int rows = 0;
    for (int cell = 0; cell < kGridCells; ++cell) {
        // The last row holding a day of the month sets the count: a 31-day month starting on
        // Saturday reaches row index 5 and uses six rows, a 28-day February starting on Sunday
        // four.
        if (view.cells[cell].bInMonth)
            rows = cell / kGridColumns + 1;
    }
    return rows;
}

void PutYearDay(COutput& out, const MonthCell& cell)
{
    if (!cell.bInMonth) {
        // Days of other months are five blanks, keeping the columns of the next cells aligned.
        out.Put(std::string(kYearCellWidth, ' '));
        return;
    }
    const HolidayMark mark = GetHolidayMark(cell.holiday);
    // One-digit numbers get two blanks and two-digit numbers one, so every number ends in the
    // cell's third column.
    out.Put(cell.number.size() < 2 ? "  " : " ");
    out.Put(cell.number, cell.numberColor, cell.bSelected);
    // A day without 休 or 班 gets two blanks in their place, keeping each cell five columns wide.
    out.Put(mark.text.empty() ? "  " : mark.text, mark.color);
}

// The notes of a row, month by month; all empty outside the lunar table.
using YearRowNotes = std::array<std::array<TextRun, kGridColumns>, kYearMonthsPerRow>;
YearRowNotes GetYearRowNotes(const COutput& out,
                             const std::array<MonthView, kYearMonthsPerRow>& views, int row)
{
    YearRowNotes notes;
    for (int m = 0; m < kYearMonthsPerRow; ++m) {
        for (int column = 0; column < kGridColumns; ++column) {
            const MonthCell& cell = views[m].cells[row * kGridColumns + column];
            // Days of other months keep an empty TextRun, so their place under the grid stays
            // blank.
            if (cell.bInMonth)
                notes[m][column] = YearCellNote(out, cell);
        }
    }
    return notes;
}

} // namespace

void PrintYear(COutput& out, int year, const DayDate& today, const CHolidaySchedule& holidays,
               const COwnDays& ownDays)
{
    out.Put("公元 " + std::to_string(year) + " 年  " + GetHeaderText(year));
    out.NewLine();
    // Each pass prints one row of months: their titles, the weekday line, then the weeks.
    for (int first = 1; first <= 12; first += kYearMonthsPerRow) {
        out.NewLine();
        std::array<MonthView, kYearMonthsPerRow> views;
        int rows = 0;
        for (int m = 0; m < kYearMonthsPerRow; ++m) {
            const int month = first + m;
            // Only the month holding today gets a selected day; in every other month nothing is
            // marked.
            const int selected = today.nYear == year && today.nMonth == month ? today.nDay : 0;
            views[m] = BuildMonthView(year, month, selected, &holidays, &ownDays);
            // Both months of a row print the larger of their row counts, so the shorter one is
            // filled with blank cells.
            rows = std::max(rows, UsedRows(views[m]));
            if (m > 0)
                out.Put(std::string(kYearGap, ' '));
            out.PutCentred(out.Utf8(std::to_string(month) + " 月"), kYearMonthWidth,
                           ColorRole::Black);
        }
        out.NewLine();
        for (int m = 0; m < kYearMonthsPerRow; ++m) {
            if (m > 0)
                out.Put(std::string(kYearGap, ' '));
            for (int column = 0; column < kGridColumns; ++column) {
                out.Put(" ");
                // Each weekday is centred in the four columns after the cell's blank, over the day
                // numbers.
                PutWeekday(out, column, kYearCellWidth - 1);
            }
        }
        out.NewLine();
        for (int row = 0; row < rows; ++row) {
            for (int m = 0; m < kYearMonthsPerRow; ++m) {
                if (m > 0)
                    out.Put(std::string(kYearGap, ' '));
                for (int column = 0; column < kGridColumns; ++column)
                    PutYearDay(out, views[m].cells[row * kGridColumns + column]);
            }
            out.NewLine();
            const YearRowNotes notes = GetYearRowNotes(out, views, row);
            // Checks every note of both months in the row for any text.
            const bool any = std::any_of(notes.begin(), notes.end(), [](const auto& month) {
                return std::any_of(month.begin(), month.end(),
                                   [](const TextRun& note) { return !note.text.empty(); });
            });
            if (!any)
                continue; // outside the lunar table: no empty line
            for (int m = 0; m < kYearMonthsPerRow; ++m) {
                if (m > 0)
                    out.Put(std::string(kYearGap, ' '));
                for (const TextRun& note : notes[m]) {
                    out.Put(" ");
                    // Each note sits under its day, after the same blank that opens the day cell.
                    out.PutCentred(out.Utf8(note.text), kYearCellWidth - 1, note.color);
                }
            }
            out.NewLine();
        }
    }
}

void PrintYearTsv(COutput& out, int year, const CHolidaySchedule& holidays, const COwnDays& ownDays)
{
    for (int month = 1; month <= 12; ++month) {
        // Selected day 0: the tab-separated year marks no day.
        const MonthView view = BuildMonthView(year, month, 0, &holidays, &ownDays);
        for (const MonthCell& cell : view.cells) {
            // Only days of the shown month, so each day of the year gives exactly one line, in
            // date order.
            if (cell.bInMonth)
                PutTsvCell(out, cell, ownDays);
        }
    }
}

namespace {

// The almanac after a blank line: 宜 and 忌 in full, 建除 with 冲煞, 彭祖百忌;
// nothing for a day without one.
void PrintDayAlmanac(COutput& out, const DayDate& date)
{
    const DayAlmanac almanac = GetDayAlmanac(date.nYear, date.nMonth, date.nDay);
    // An empty 宜 is taken to mean the day has no almanac, and nothing is printed, not even the
    // blank line.
    if (almanac.yi.empty())
        return;
    out.NewLine();
    for (const std::string& line : {kAlmanacYiLabel + almanac.yi, kAlmanacJiLabel + almanac.ji,
                                    GetAlmanacTipLine(almanac), "彭祖百忌：" + almanac.pengzu}) {
        out.Put(line);
        out.NewLine();
    }
}

} // namespace

void PrintDay(COutput& out, const DayDate& date, const CHolidaySchedule& holidays,
              const COwnDays& ownDays)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay, &holidays, &ownDays);
    for (const PanelLine& line : panel.lines) {
        for (size_t i = 0; i < line.runs.size(); ++i) {
            // Only the last run of a line loses its trailing blanks; the blanks ending inner runs
            // separate them from the next run.
            bool last = i + 1 == line.runs.size();
            out.Put(last ? TrimTrailingBlanks(line.runs[i].text) : line.runs[i].text,
                    line.runs[i].color);
        }
        out.NewLine();
    }
    out.NewLine();
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay, &holidays, &ownDays);
    for (const std::string& line : tip.lines) {
        out.Put(TrimTrailingBlanks(line));
        out.NewLine();
    }
    out.Put(TrimTrailingBlanks(tip.details));
    out.NewLine();
    // An empty text means the day is not a solar term's day, and no line is printed.
    std::string moment = GetTermMomentText(date.nYear, date.nMonth, date.nDay);
    if (!moment.empty()) {
        out.Put(moment);
        out.NewLine();
    }
    PrintDayAlmanac(out, date);
}

void PrintDayTsv(COutput& out, const DayDate& date, const CHolidaySchedule& holidays,
                 const COwnDays& ownDays)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay, &holidays, &ownDays);
    // Keys are numbered from 1: panel1 to panel followed by kPanelLines.
    for (int i = 0; i < kPanelLines; ++i) {
        out.Put(Format("panel%d\t", i + 1) + TrimTrailingBlanks(panel.lines[i].text));
        out.NewLine();
    }
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay, &holidays, &ownDays);
    // Four tip lines, tip1 to tip4, as the usage text lists them.
    for (int i = 0; i < 4; ++i) {
        out.Put(Format("tip%d\t", i + 1) + TrimTrailingBlanks(tip.lines[i]));
        out.NewLine();
    }
    out.Put("details\t" + TrimTrailingBlanks(tip.details));
    out.NewLine();
    // Present for every day, empty where the day has no almanac.
    const DayAlmanac almanac = GetDayAlmanac(date.nYear, date.nMonth, date.nDay);
    // Pointers into the local almanac, which lives until the loop below is done.
    const std::pair<const char*, const std::string*> fields[] = {
        {"almanac_yi", &almanac.yi},           {"almanac_ji", &almanac.ji},
        {"almanac_jianchu", &almanac.jianchu}, {"almanac_chongsha", &almanac.chongsha},
        {"almanac_pengzu", &almanac.pengzu},
    };
    for (const auto& [key, value] : fields) {
        out.Put(std::string(key) + "\t" + *value);
        out.NewLine();
    }
    out.Put("days\t" + OwnDaysField(ownDays, date));
    out.NewLine();
}

namespace {

// A holiday's plans, indented under its line; where no leave up to leaveDays
// rests longer, one line says so.
void PutLeavePlans(COutput& out, const HolidayLeave& leave, int leaveDays)
{
    constexpr const char* kIndent = "    ";
    for (const LeavePlan& plan : leave.plans) {
        // One indented line for each plan the planner found, in its order.
        out.Put(kIndent + LeavePlanText(plan));
        out.NewLine();
    }
    // The planner returns no plans when no leave of up to leaveDays days gives a longer rest.
    if (leave.plans.empty()) {
        out.Put(kIndent + ("请" + std::to_string(leaveDays) + "天以内的假不能连休更久"));
        out.NewLine();
    }
}

} // namespace

void PrintHolidayYear(COutput& out, int year, const CHolidaySchedule& holidays, int leaveDays)
{
    // The check comes before any output, so a missing year leaves the buffer empty for main's
    // error line.
    if (!holidays.HasYear(year)) {
        throw NoSchedule{"no holiday schedule for " + std::to_string(year) +
                         " (built in: " + std::to_string(FirstBuiltInHolidayYear()) + ".." +
                         std::to_string(LastBuiltInHolidayYear()) + "; another year goes in " +
                         kHolidayFileName + ", see zelcal -h)"};
    }
    const std::vector<HolidaySummary> summary = SummarizeHolidayYear(holidays, year);
    // The names in one column: 抗战胜利日 takes ten, 中秋节、国庆节 fourteen.
    int nameWidth = 12;
    for (const HolidaySummary& holiday : summary)
        nameWidth = std::max(nameWidth, DisplayWidth(out.Utf8(holiday.name)) + 2);
    for (const HolidaySummary& holiday : summary) {
        std::string name = out.Utf8(holiday.name);
        out.PutUtf8(name, ColorRole::Red, false);
        // Padding is computed on the converted name, as the width was.
        out.Put(std::string(static_cast<size_t>(nameWidth - DisplayWidth(name)), ' '));
        // A holiday with no days off still gets its line and any make-up working days, but no
        // leave plans.
        if (holiday.nOffDays > 0) {
            out.Put(FormatYmd(holiday.nFirstOff) + " 至 " + FormatYmd(holiday.nLastOff) + "  共 " +
                    std::to_string(holiday.nOffDays) + " 天");
        } else {
            out.Put("不放假");
        }
        if (!holiday.workDays.empty()) {
            out.Put("  调休上班");
            // Make-up working days follow in the order the summary holds them.
            for (int day : holiday.workDays) {
                out.Put(" ");
                out.Put(FormatYmd(day));
            }
        }
        out.NewLine();
        // Plans only where leave was asked for and the holiday gives days off to join.
        if (leaveDays > 0 && holiday.nOffDays > 0)
            PutLeavePlans(out, PlanHolidayLeave(holidays, holiday, leaveDays), leaveDays);
    }
}

void PrintOwnDaysYear(COutput& out, int year, const COwnDays& ownDays)
{
    // Only a user without any own day gets the error; a year where none falls prints nothing and
    // succeeds.
    if (ownDays.Empty()) {
        throw NoSchedule{std::string("no own days: they go in ") + kOwnDaysFileName +
                         ", see zelcal -h"};
    }
    const std::vector<OwnDayOn> days = ownDays.InYear(year);
    // The texts in one column, as --holidays has its names.
    int textWidth = 12;
    // The same column rule as the holiday names: at least 12, else the widest text plus two.
    for (const OwnDayOn& on : days)
        textWidth = std::max(textWidth, DisplayWidth(out.Utf8(on.text)) + 2);
    for (const OwnDayOn& on : days) {
        const std::string text = out.Utf8(on.text);
        out.Put(FormatDate(on.date) + "  ");
        // Orange, as the month grid draws own days.
        out.PutUtf8(text, ColorRole::Orange, false);
        out.Put(std::string(static_cast<size_t>(textWidth - DisplayWidth(text)), ' '));
        // Where the day fell, after the padded text column.
        out.Put(OwnDayPlace(on));
        out.NewLine();
    }
}
