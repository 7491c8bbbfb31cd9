// The year at a glance, apart from any drawing: what the year window and the
// printed year show (twelve small months and the year's holidays), the
// printed month's lines under its grid, and where each part lies on a page
// of any size. The window and the printer draw these with one piece of code;
// the page's size alone decides the layout, so paper and screen differ only
// in their pixels.
#pragma once

#include "day_texts.h"
#include "holidays.h"

#include <array>
#include <string>
#include <vector>

class COwnDays; // own_days.h

// ---- What the year shows ----------------------------------------------------

// Characters of a day's note in a small month: "中秋节", "世界…".
constexpr int kYearNoteChars = 3;

struct YearDay {
    DayDate date;
    std::string number;                       // "%d"
    ColorRole numberColor = ColorRole::Black; // as in the month grid
    std::string note;                         // the month grid's cell note, already shortened
    ColorRole noteColor = ColorRole::Black;
    // A lunar festival or one of the user's own days: where no note fits,
    // the day is marked in this colour.
    bool bMarked = false;
    ColorRole markColor = ColorRole::Red;
    HolidayKind holiday = HolidayKind::None; // 休 or 班 of the schedule given
    bool bToday = false;
    bool bSelected = false;
};

struct YearMonth {
    std::string title;         // "1月"
    int nFirstColumn = 0;      // the 1st's column, Sunday first: 0..6
    std::vector<YearDay> days; // the month's days in order, 28..31
};

// One line of a list under the months (a holiday, an own day, or the one
// line that says the year has no schedule): parts drawn one after another.
struct PageLine {
    std::vector<TextRun> runs;
    DayDate first; // the holiday's first day off (else working day); zeros for none
    // Lines told with it where there is room (the tip, the status line, a
    // screen reader): see HolidayExtraLines.
    std::vector<std::string> extra;
    std::string Text() const; // the runs joined
};

struct YearView {
    int nYear = 0;
    std::string title;                              // "2026年  农历丙午年 【马】"
    std::array<std::string, kGridColumns> weekdays; // "日" .. "六"
    std::array<YearMonth, 12> months;
    // The holidays of the year's schedule in date order, one a line; without
    // one, a single grey line as the panel says it.
    std::vector<PageLine> holidays;
};

// A holiday's line: its name, first and last day off, how many, the make-up
// working days ("春节  2月15日—23日  共9天  调休上班：2月14日、2月28日"); a day
// of another year than `year` carries its year.
PageLine HolidayLine(const HolidaySummary& holiday, int year);

// The lines told with a holiday's line where there is room (the window's
// status line and the list's name; not on paper, where up to five a holiday
// would leave the months no room): the leave planner's plans for 1..5 days
// of leave, one a line ("请1天：2月14日，连休10天：2月14日—23日"); none where
// no leave makes the rest longer, or the holiday has no day off.
std::vector<std::string> HolidayExtraLines(const CHolidaySchedule& schedule,
                                           const HolidaySummary& holiday);

constexpr int kFirstYearViewYear = 1;
constexpr int kLastYearViewYear = 9999;

// The calendar's years are 1..9999; any other is taken as the nearest of
// them (the window shows 1900..2100). selected and today are marked where they fall
// in the year (zeros: not given); a paper page gives neither. Days of the
// schedule carry 休/班 and the user's own days their name and colour, as in
// the month grid.
YearView BuildYearView(int year, DayDate selected, DayDate today,
                       const CHolidaySchedule* holidays = nullptr,
                       const COwnDays* ownDays = nullptr);

// The lines under a printed month: the holidays whose days off or working
// days fall in it, then the month's own days ("4月5日  妈妈的生日（70岁）").
// None for a month outside 1..12 or a year outside the calendar's.
std::vector<PageLine> BuildMonthPageLines(int year, int month,
                                          const CHolidaySchedule* holidays = nullptr,
                                          const COwnDays* ownDays = nullptr);

// ---- Where it lies ----------------------------------------------------------

struct PageBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const PageBox&, const PageBox&) = default;
};

struct YearMonthLayout {
    PageBox box;   // the whole small month
    PageBox title; // "1月"
    std::array<PageBox, kGridColumns> weekdays;
    std::array<PageBox, kGridCells> cells; // cell = row * 7 + column, as the month grid
};

// Font sizes are character heights (em) in the page's pixels; a Chinese
// character is one em wide, a digit or letter at most half of it.
struct YearLayout {
    PageBox page;
    PageBox title;
    int nTitleEm = 0;
    std::array<YearMonthLayout, 12> months;
    int nMonthTitleEm = 0;
    int nWeekdayEm = 0;
    int nNumberEm = 0;
    int nNoteEm = 0; // 0: no note fits; festivals are then marked
    int nMarkEm = 0; // 休 and 班, in the cell's top right corner beside the number
    // The lines of YearView::holidays, in columns top to bottom.
    std::vector<PageBox> lines;
    int nLineEm = 0;
};

// The layout of view on page. Landscape pages take the months four across,
// others three; the holiday lines go under them, in two columns on a
// landscape page where the longest fits half its width. Notes go under the day numbers only where
// they can be at least minNoteEm high (the caller's legibility: the window's grid notes on screen,
// a printed size on paper). Every box lies inside the page; any integers give a layout (an empty
// page empty boxes).
YearLayout LayOutYearPage(const PageBox& page, const YearView& view, int minNoteEm);

// The cell of a date in a layout's months, as (month 0..11, cell 0..41);
// false for a date outside the view's year.
bool FindYearCell(const YearView& view, const DayDate& date, int& monthIndex, int& cell);

// The day drawn at a point of the page; false where no day is.
bool YearDayAt(const YearView& view, const YearLayout& layout, int x, int y, DayDate& date);

// The holiday line at a point; -1 for none.
int YearLineAt(const YearLayout& layout, int x, int y);

// The printed month: a header line, the month grid at the window's
// proportions (gridWidth x gridHeight) as large as the page allows, and the
// lines under it.
struct MonthPageLayout {
    PageBox header;
    int nHeaderEm = 0;
    PageBox grid;
    std::vector<PageBox> lines;
    int nLineEm = 0;
};
MonthPageLayout LayOutMonthPage(const PageBox& page, int gridWidth, int gridHeight, int lineCount);

// A page's content: the printable area (pixels from the sheet's corner,
// width and height) less margins of at least marginPixels from each edge of
// the sheet, in the printable area's own coordinates, as a printer's device
// context draws.
struct SheetMetrics {
    int nSheetWidth = 0;  // PHYSICALWIDTH
    int nSheetHeight = 0; // PHYSICALHEIGHT
    int nOffsetX = 0;     // PHYSICALOFFSETX
    int nOffsetY = 0;     // PHYSICALOFFSETY
    int nPrintWidth = 0;  // HORZRES
    int nPrintHeight = 0; // VERTRES
};
PageBox SheetContentBox(const SheetMetrics& sheet, int marginX, int marginY);
