/*
 * Builds what the year window and the printed pages show, and where each part lies on a page of
 * any size. BuildYearView fills twelve small months from BuildMonthView's cells, marks the user's
 * own days and lunar festivals, and turns the schedule's holidays into PageLines through
 * HolidayLine. BuildMonthPageLines gathers the lines under one printed month. LayOutYearPage and
 * LayOutMonthPage normalize the page, take one body em from its shorter side, size every box and
 * font from that em, and clip each box to the page. FindYearCell, YearDayAt and YearLineAt map
 * dates and points onto a layout made from the same view, and SheetContentBox gives a printer
 * sheet's page box.
 */
#include "year_view.h"

#include "calendar_engine.h"
#include "format.h"
#include "leave_plan.h"
#include "own_days.h"

#include <algorithm>

namespace {

const char* const kWeekdayNames[kGridColumns] = {"日", "一", "二", "三", "四", "五", "六"};

// A yyyymmdd date as a line says it: its year only where it is not the
// view's ("2023年12月30日" in the view of 2024).
std::string DateText(int ymd, int year)
{
    // ymd is yyyymmdd. For example, 20231230 gives y 2023, m 12 and d 30.
    const int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
    return y == year ? Format("%d月%d日", m, d) : Format("%d年%d月%d日", y, m, d);
}

// "2月15日—23日", "9月25日—10月8日", "2023年12月30日—1月1日".
std::string RangeText(int first, int last, int year)
{
    if (first == last)
        return DateText(first, year);
    // Equal yyyymm means the same year and month, so only the last day's number is added: 20240215
    // and 20240223 in 2024 give "2月15日—23日".
    if (first / 100 == last / 100)
        return DateText(first, year) + Format("—%d日", last % 100);
    return DateText(first, year) + "—" + DateText(last, year);
}

// At most kYearNoteChars characters: a longer note keeps its first ones and "…".
std::string ShortenYearNote(const std::string& note)
{
    // Each character is stepped over as one byte, or as two where its lead byte is 0x80 or more,
    // so starts holds one offset per character.
    std::vector<size_t> starts; // of each character; a lead byte of 0x80 or more takes two
    for (size_t at = 0; at < note.size();
         at += static_cast<unsigned char>(note[at]) >= 0x80 && at + 1 < note.size() ? 2 : 1)
        starts.push_back(at);
    if (starts.size() <= static_cast<size_t>(kYearNoteChars))
        return note;
    // With kYearNoteChars at 3, a note of five two-byte characters has starts {0,2,4,6,8}. It
    // keeps bytes 0..3, which are its first two characters, and adds "…", which makes three
    // characters in all.
    return note.substr(0, starts[kYearNoteChars - 1]) + "…";
}

bool HasLunarFestival(int year, int month, int day)
{
    // A day counts as a lunar festival if any of its note parts is of that kind.
    for (const DayNote& part : GetDayNoteParts(year, month, day, true)) {
        if (part.kind == NoteKind::LunarFestival)
            return true;
    }
    return false;
}

// Precondition: lo <= hi.
int Clamp(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

PageBox ClipTo(const PageBox& box, const PageBox& page)
{
    PageBox clipped;
    clipped.left = Clamp(box.left, page.left, page.right);
    // right is clamped to at least the clipped left, and bottom to at least the clipped top. A box
    // wholly off the page therefore becomes an empty box on its edge rather than an inverted one.
    // This needs page.left <= page.right, which Normalized ensures.
    clipped.right = Clamp(box.right, clipped.left, page.right);
    clipped.top = Clamp(box.top, page.top, page.bottom);
    clipped.bottom = Clamp(box.bottom, clipped.top, page.bottom);
    return clipped;
}

PageBox Inset(const PageBox& box, int by)
{
    // A by larger than half the box gives an inverted box. Callers keep the sizes they take from
    // it at zero or more.
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

// Coordinates beyond this are taken as this, so that no sum of the layout
// can overflow: a page is never that large.
constexpr int kCoordinateLimit = 1 << 24;

PageBox Normalized(const PageBox& page)
{
    PageBox p;
    p.left = Clamp(page.left, -kCoordinateLimit, kCoordinateLimit);
    p.top = Clamp(page.top, -kCoordinateLimit, kCoordinateLimit);
    // right and bottom are clamped to at least left and top, so Width and Height are never
    // negative and ClipTo's precondition holds.
    p.right = Clamp(page.right, p.left, kCoordinateLimit);
    p.bottom = Clamp(page.bottom, p.top, kCoordinateLimit);
    return p;
}

// The most lines a list takes; the rest would fall off any page anyway.
constexpr int kMaxLines = 100;

// The body text's em of a page: 50 of them span its shorter side, which
// gives the window's 12 pixels at 96 dpi and about 11 points on paper.
int BodyEm(int width, int height)
{
    // The em is at least 1, so an empty page still gives a nonzero em and the layout's divisions
    // still run. For example, a 600 x 800 page gives 12.
    return std::max(1, std::min(width, height) / 50);
}

// Lines in columns, top to bottom, from top.
std::vector<PageBox> LineBoxes(const PageBox& area, int count, int columns, int lineHeight)
{
    std::vector<PageBox> boxes;
    if (count <= 0)
        return boxes;
    const int rows = (count + columns - 1) / columns;
    const int columnWidth = area.Width() / columns;
    for (int i = 0; i < count; ++i) {
        const int left = area.left + i / rows * columnWidth;
        const int top = area.top + i % rows * lineHeight;
        boxes.push_back({left, top, left + columnWidth, top + lineHeight});
    }
    return boxes;
}

} // namespace

std::string PageLine::Text() const
{
    std::string text;
    // HolidayLine uses the joined text to measure a line's length in bytes.
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

PageLine HolidayLine(const HolidaySummary& holiday, int year)
{
    PageLine line;
    line.runs.push_back({holiday.name, ColorRole::Red});
    if (holiday.nOffDays > 0) {
        // A line is red for the name, black for the days off, and dark grey for the make-up
        // working days.
        line.runs.push_back({"  " + RangeText(holiday.nFirstOff, holiday.nLastOff, year) +
                                 Format("  共%d天", holiday.nOffDays),
                             ColorRole::Black});
    } else {
        line.runs.push_back({"  不放假", ColorRole::Black});
    }
    if (!holiday.workDays.empty()) {
        std::string work = "  调休上班：";
        for (size_t i = 0; i < holiday.workDays.size(); ++i)
            work += (i ? "、" : "") + DateText(holiday.workDays[i], year);
        line.runs.push_back({work, ColorRole::DarkGrey});
    }
    // The sort key is the first day off. If there is none it is the first make-up working day, and
    // if there is neither it is 0, which BuildMonthPageLines' sort puts first.
    const int first = holiday.nFirstOff != 0      ? holiday.nFirstOff
                      : !holiday.workDays.empty() ? holiday.workDays.front()
                                                  : 0;
    line.first = {first / 10000, first / 100 % 100, first % 100};
    return line;
}

std::vector<std::string> HolidayExtraLines(const CHolidaySchedule& schedule,
                                           const HolidaySummary& holiday)
{
    std::vector<std::string> lines;
    // Gives one line per plan that PlanHolidayLeave returns.
    for (const LeavePlan& plan : PlanHolidayLeave(schedule, holiday).plans)
        lines.push_back(LeavePlanText(plan));
    return lines;
}

YearView BuildYearView(int askedYear, DayDate selected, DayDate today,
                       const CHolidaySchedule* holidays, const COwnDays* ownDays)
{
    // A year outside 1..9999 is taken as the nearest end, and nYear records the year actually
    // shown.
    const int year = Clamp(askedYear, kFirstYearViewYear, kLastYearViewYear);
    YearView view;
    view.nYear = year;
    view.title = Format("%d年  ", year) + GetHeaderText(year);
    for (int column = 0; column < kGridColumns; ++column)
        view.weekdays[column] = kWeekdayNames[column];
    for (int month = 1; month <= 12; ++month) {
        const int selectedDay =
            selected.nYear == year && selected.nMonth == month ? selected.nDay : 0;
        const MonthView grid = BuildMonthView(year, month, selectedDay, holidays, ownDays);
        YearMonth& out = view.months[month - 1];
        out.title = Format("%d月", month);
        out.nFirstColumn = DayOfWeek(year, month, 1);
        const int length = SolarMonthDays(year, month);
        for (int day = 1; day <= length; ++day) {
            // Each day is looked up by its own grid cell, so the leading and trailing days of
            // other months in the grid are left out. days then holds exactly the month's days, in
            // order.
            const MonthCell& cell = grid.cells[GetGridCellOf(year, month, day)];
            YearDay d;
            d.date = {year, month, day};
            d.number = cell.number;
            d.numberColor = cell.numberColor;
            d.note = ShortenYearNote(cell.note);
            d.noteColor = cell.noteColor;
            d.holiday = cell.holiday;
            d.bSelected = cell.bSelected;
            d.bToday = d.date == today;
            // An own day takes precedence over a lunar festival on the same date: it is marked
            // orange, not red.
            if (ownDays && !ownDays->On(year, month, day).empty()) {
                d.bMarked = true;
                d.markColor = ColorRole::Orange;
            } else if (HasLunarFestival(year, month, day)) {
                d.bMarked = true;
                d.markColor = ColorRole::Red;
            }
            out.days.push_back(std::move(d));
        }
    }
    // HolidayLine is given the view's year, so a day off in another year carries its year in the
    // text.
    if (holidays && holidays->HasYear(year)) {
        for (const HolidaySummary& holiday : SummarizeHolidayYear(*holidays, year)) {
            PageLine line = HolidayLine(holiday, year);
            line.extra = HolidayExtraLines(*holidays, holiday);
            view.holidays.push_back(std::move(line));
        }
    }
    if (view.holidays.empty())
        view.holidays.push_back({{{ScheduleNotLoadedText(year), ColorRole::DarkGrey}}, {}, {}});
    return view;
}

std::vector<PageLine> BuildMonthPageLines(int year, int month, const CHolidaySchedule* holidays,
                                          const COwnDays* ownDays)
{
    std::vector<PageLine> lines;
    if (month < 1 || month > 12 || year < kFirstYearViewYear || year > kLastYearViewYear)
        return lines;
    const int monthKey = year * 100 + month; // yyyymm
    if (holidays) {
        // A holiday of the year before or after may reach into the month (元旦, 春节).
        for (int scheduleYear : {year - 1, year, year + 1}) {
            if (!holidays->HasYear(scheduleYear))
                continue;
            for (const HolidaySummary& holiday : SummarizeHolidayYear(*holidays, scheduleYear)) {
                // yyyymmdd / 100 is yyyymm, so it compares against monthKey.
                auto inMonth = [&](int ymd) { return ymd / 100 == monthKey; };
                if (std::any_of(holiday.offDays.begin(), holiday.offDays.end(), inMonth) ||
                    std::any_of(holiday.workDays.begin(), holiday.workDays.end(), inMonth))
                    lines.push_back(HolidayLine(holiday, year));
            }
        }
        // A stable sort keeps holidays that share a first day in the order they were found. Own
        // days are appended after the sort, so they always come after the holiday lines.
        std::stable_sort(lines.begin(), lines.end(), [](const PageLine& a, const PageLine& b) {
            auto key = [](const DayDate& d) { return (d.nYear * 100 + d.nMonth) * 100 + d.nDay; };
            return key(a.first) < key(b.first);
        });
    }
    if (ownDays) {
        // Own days are taken in InYear's order, and only those in this month are kept.
        for (const OwnDayOn& on : ownDays->InYear(year)) {
            if (on.date.nMonth != month)
                continue;
            PageLine line;
            line.runs = {{Format("%d月%d日  ", on.date.nMonth, on.date.nDay), ColorRole::Black},
                         {on.text, ColorRole::Orange}};
            line.first = on.date;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

YearLayout LayOutYearPage(const PageBox& page, const YearView& view, int minNoteEm)
{
    YearLayout layout;
    layout.page = Normalized(page);
    const PageBox& p = layout.page;
    const int width = p.Width();
    const int height = p.Height();
    // Every size below derives from this em. A 1200 x 800 page gives an em of 16, a gap of 8 and a
    // title 32 high drawn at 24.
    const int em = BodyEm(width, height);
    const int gap = std::max(1, em / 2);

    layout.title = {p.left, p.top, p.right, p.top + em * 2};
    layout.nTitleEm = em * 3 / 2;

    // Only the first kMaxLines holidays get boxes, so YearLineAt indexes stay below 100.
    const int lineCount = static_cast<int>(std::min<size_t>(view.holidays.size(), kMaxLines));
    const bool landscape = width >= height;
    // Two columns on a landscape page where the longest line fits half of it
    // (an em for a character of two bytes, at most half of one for a digit).
    size_t longest = 0;
    for (int i = 0; i < lineCount; ++i)
        longest = std::max(longest, view.holidays[i].Text().size());
    // Text().size() counts bytes, and a two-byte character is one em, so bytes * em / 2 estimates
    // the width. With em 16, a 40-byte line needs 320, which fits half of a 1200-wide page. long
    // long keeps the product from overflowing.
    const bool halfFits = static_cast<long long>(longest) * em / 2 <= width / 2;
    const int listColumns = landscape && lineCount > 1 && halfFits ? 2 : 1;
    const int lineHeight = em * 3 / 2;
    const int listHeight = (lineCount + listColumns - 1) / listColumns * lineHeight;
    const int monthsTop = layout.title.bottom + gap;
    // monthsBottom never rises above monthsTop. When the list fills the page, the months get a
    // zero-height area and the lines start just under the title.
    const int monthsBottom = std::max(monthsTop, p.bottom - listHeight - (lineCount ? gap : 0));
    layout.lines = LineBoxes({p.left, monthsBottom + gap, p.right, p.bottom}, lineCount,
                             listColumns, lineHeight);
    layout.nLineEm = em;

    // Four across where the months' area is wider than high, else three.
    const int across = width >= monthsBottom - monthsTop ? 4 : 3;
    const int boxWidth = width / across;
    const int boxHeight = (monthsBottom - monthsTop) / (12 / across);
    const int pad = em / 3;
    const int monthTitleHeight = em * 5 / 4;
    const int weekdayHeight = em;
    int cellWidth = 0, cellHeight = 0;
    for (int i = 0; i < 12; ++i) {
        YearMonthLayout& month = layout.months[i];
        const int left = p.left + i % across * boxWidth;
        const int top = monthsTop + i / across * boxHeight;
        month.box = {left, top, left + boxWidth, top + boxHeight};
        const PageBox inner = Inset(month.box, pad);
        month.title = {inner.left, inner.top, inner.right, inner.top + monthTitleHeight};
        // Every month box has the same size, so cellWidth and cellHeight are the same on each
        // pass. The values from the last pass serve for all.
        cellWidth = std::max(0, inner.Width() / kGridColumns);
        const int gridTop = month.title.bottom + weekdayHeight;
        cellHeight = std::max(0, (inner.bottom - gridTop) / kGridRows);
        for (int column = 0; column < kGridColumns; ++column) {
            const int x = inner.left + column * cellWidth;
            month.weekdays[column] = {x, month.title.bottom, x + cellWidth, gridTop};
            for (int row = 0; row < kGridRows; ++row) {
                const int y = gridTop + row * cellHeight;
                month.cells[row * kGridColumns + column] = {x, y, x + cellWidth, y + cellHeight};
            }
        }
    }
    layout.nMonthTitleEm = em;
    layout.nWeekdayEm = em;
    // A note takes its characters across the cell and the lower part of it.
    const int noteEm = std::min(cellWidth / kYearNoteChars, cellHeight * 2 / 5);
    // Below max(1, minNoteEm) the note size is set to 0, and the drawing then shows marks instead
    // of notes.
    layout.nNoteEm = noteEm >= std::max(1, minNoteEm) ? noteEm : 0;
    // Two digits (at most 0.6 em each) beside a 休 in the top right corner:
    // a day with a mark has its number centred in the rest of the cell.
    layout.nNumberEm =
        std::max(0, std::min(cellWidth * 3 / 8, (cellHeight - layout.nNoteEm) * 3 / 4));
    layout.nMarkEm = std::max(0, std::min(cellWidth * 3 / 8, cellHeight / 2));

    // Whatever the page's size, nothing leaves it.
    layout.title = ClipTo(layout.title, p);
    for (YearMonthLayout& month : layout.months) {
        month.box = ClipTo(month.box, p);
        month.title = ClipTo(month.title, p);
        for (PageBox& box : month.weekdays)
            box = ClipTo(box, p);
        for (PageBox& box : month.cells)
            box = ClipTo(box, p);
    }
    for (PageBox& box : layout.lines)
        box = ClipTo(box, p);
    return layout;
}

bool FindYearCell(const YearView& view, const DayDate& date, int& monthIndex, int& cell)
{
    // monthIndex and cell are written only when the function returns true.
    if (date.nYear != view.nYear || date.nMonth < 1 || date.nMonth > 12)
        return false;
    const YearMonth& month = view.months[date.nMonth - 1];
    if (date.nDay < 1 || date.nDay > static_cast<int>(month.days.size()))
        return false;
    monthIndex = date.nMonth - 1;
    // If the 1st falls in column 6, day 31 is cell 36. Cells count row by row, seven to a row.
    cell = month.nFirstColumn + date.nDay - 1; // 0..36
    return true;
}

bool YearDayAt(const YearView& view, const YearLayout& layout, int x, int y, DayDate& date)
{
    for (int i = 0; i < 12; ++i) {
        if (!layout.months[i].box.Contains(x, y))
            continue;
        const YearMonth& month = view.months[i];
        for (int cell = 0; cell < kGridCells; ++cell) {
            if (!layout.months[i].cells[cell].Contains(x, y))
                continue;
            const int index = cell - month.nFirstColumn;
            // A cell before the 1st or after the last day returns false at once, without checking
            // the other months.
            if (index < 0 || index >= static_cast<int>(month.days.size()))
                return false;
            // The view and the layout must come from the same year view, because the cell index is
            // turned back into a day through this view's nFirstColumn.
            date = month.days[index].date;
            return true;
        }
    }
    return false;
}

int YearLineAt(const YearLayout& layout, int x, int y)
{
    // The result indexes YearView::holidays, because lines were laid out in that order.
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].Contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

MonthPageLayout LayOutMonthPage(const PageBox& page, int gridWidth, int gridHeight, int lineCount)
{
    MonthPageLayout layout;
    const PageBox p = Normalized(page);
    const int em = BodyEm(p.Width(), p.Height());
    const int gap = std::max(1, em / 2);
    layout.header = ClipTo({p.left, p.top, p.right, p.top + em * 2}, p);
    layout.nHeaderEm = em * 3 / 2;
    layout.nLineEm = em;
    const int lineHeight = em * 3 / 2;
    // lineCount is clamped to 0..kMaxLines, so a negative count gives no lines.
    const int lines = Clamp(lineCount, 0, kMaxLines);
    // The grid as large as the width and the room above the lines allow.
    const int top = layout.header.bottom + gap;
    const int room = std::max(0, p.bottom - top - lines * lineHeight - (lines ? gap : 0));
    int width = 0, height = 0;
    // A zero or negative grid size leaves a 0 x 0 grid, centred under the header.
    if (gridWidth > 0 && gridHeight > 0) {
        width = p.Width();
        // The grid keeps the ratio gridWidth : gridHeight, first at the page's full width and
        // then, if too tall, at the room's height. For example, a 1000-wide page with a 700 x 500
        // grid gives a height of 714. With a room of 600 it becomes 840 x 600, and the grid is
        // centred 80 from the left. long long keeps the products from overflowing.
        height = static_cast<int>(static_cast<long long>(width) * gridHeight / gridWidth);
        if (height > room) {
            height = room;
            width = static_cast<int>(static_cast<long long>(height) * gridWidth / gridHeight);
        }
    }
    const int left = p.left + (p.Width() - width) / 2;
    layout.grid = ClipTo({left, top, left + width, top + height}, p);
    const int linesTop = layout.grid.bottom + gap;
    for (int i = 0; i < lines; ++i)
        layout.lines.push_back(ClipTo(
            {p.left, linesTop + i * lineHeight, p.right, linesTop + (i + 1) * lineHeight}, p));
    return layout;
}

PageBox SheetContentBox(const SheetMetrics& sheet, int marginX, int marginY)
{
    using Wide = long long; // sums of any two ints
    const Wide printWidth = std::max(0, sheet.nPrintWidth);
    const Wide printHeight = std::max(0, sheet.nPrintHeight);
    // The content in the sheet's coordinates, then in the printable area's.
    const Wide left = std::max<Wide>(marginX, sheet.nOffsetX) - sheet.nOffsetX;
    const Wide top = std::max<Wide>(marginY, sheet.nOffsetY) - sheet.nOffsetY;
    // With a sheet 5100 wide, a margin of 100, an offset of 60 and a print width of 4980, right is
    // min(5000, 5040) - 60 = 4940.
    const Wide right =
        std::min<Wide>(Wide(sheet.nSheetWidth) - marginX, Wide(sheet.nOffsetX) + printWidth) -
        sheet.nOffsetX;
    const Wide bottom =
        std::min<Wide>(Wide(sheet.nSheetHeight) - marginY, Wide(sheet.nOffsetY) + printHeight) -
        sheet.nOffsetY;
    PageBox box;
    // Each edge is kept inside 0..print size, and right and bottom are kept at no less than left
    // and top. The box is therefore never inverted, and every clamp has lo <= hi.
    box.left = static_cast<int>(std::clamp<Wide>(left, 0, printWidth));
    box.top = static_cast<int>(std::clamp<Wide>(top, 0, printHeight));
    box.right = static_cast<int>(std::clamp<Wide>(right, box.left, printWidth));
    box.bottom = static_cast<int>(std::clamp<Wide>(bottom, box.top, printHeight));
    return box;
}
