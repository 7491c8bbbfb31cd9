#include "year_view.h"

#include "calendar_engine.h"
#include "own_days.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::string BoxText(const PageBox& box)
{
    return std::to_string(box.left) + "," + std::to_string(box.top) + "-" +
           std::to_string(box.right) + "," + std::to_string(box.bottom);
}

bool Inside(const PageBox& inner, const PageBox& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.left <= inner.right && inner.top <= inner.bottom;
}

bool Overlap(const PageBox& a, const PageBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<std::string> LineTexts(const std::vector<PageLine>& lines)
{
    std::vector<std::string> texts;
    for (const PageLine& line : lines)
        texts.push_back(line.Text());
    return texts;
}

OwnDay Gregorian(int month, int day, const char* name)
{
    return OwnDay{OwnCalendar::Gregorian, month, day, false, name, 0, 0};
}

} // namespace

// The published schedule of 2026 as its lines say it, in date order; each
// line's first day is its first day off.
TEST(YearView, HolidayLinesOf2026)
{
    const CHolidaySchedule schedule;
    const YearView view = BuildYearView(2026, {}, {}, &schedule);
    EXPECT_EQ(view.nYear, 2026);
    EXPECT_EQ(view.title.rfind("2026年  ", 0), 0u) << view.title;
    EXPECT_NE(view.title.find("农历丙午年"), std::string::npos) << view.title;
    const std::vector<std::string> expected = {
        "元旦节  1月1日—3日  共3天  调休上班：1月4日",
        "春节  2月15日—23日  共9天  调休上班：2月14日、2月28日",
        "清明节  4月4日—6日  共3天",
        "劳动节  5月1日—5日  共5天  调休上班：5月9日",
        "端午节  6月19日—21日  共3天",
        "中秋节  9月25日—27日  共3天",
        "国庆节  10月1日—7日  共7天  调休上班：9月20日、10月10日",
    };
    EXPECT_EQ(LineTexts(view.holidays), expected);
    ASSERT_EQ(view.holidays.size(), expected.size());
    EXPECT_EQ(view.holidays[1].first, (DayDate{2026, 2, 15}));
    EXPECT_EQ(view.holidays[1].runs.front().text, "春节");
    EXPECT_EQ(view.holidays[1].runs.front().color, ColorRole::Red);
    EXPECT_EQ(view.holidays[1].runs.back().color, ColorRole::DarkGrey);
}

// Each holiday line of 2026 carries the longest rests that 1 to 5 days of
// leave buy, worked out by hand from the calendar: 春节 (Sunday 2月15日 to
// Monday 23日) meets the 班 Saturdays 2月14日 and 28日; 清明节 (Saturday 4月4日
// to Monday 6日) gains a whole weekend only with four days after it or five
// before, and a tie goes to the earlier rest. A year without a schedule has
// only its grey line, with nothing told with it.
TEST(YearView, HolidayLinesCarryTheirLeavePlans)
{
    const CHolidaySchedule schedule;
    struct Case {
        int year;
        size_t line;
        const char* holiday;
        std::vector<std::string> plans;
    } const cases[] = {
        {2026,
         1,
         "春节",
         {
             "请1天：2月14日，连休10天：2月14日—23日",
             "请2天：2月13日—14日，连休11天：2月13日—23日",
             "请3天：2月12日—14日，连休12天：2月12日—23日",
             "请4天：2月11日—14日，连休13天：2月11日—23日",
             "请5天：2月24日—28日，连休15天：2月15日—3月1日",
         }},
        {2026,
         2,
         "清明节",
         {
             "请1天：4月3日，连休4天：4月3日—6日",
             "请2天：4月2日—3日，连休5天：4月2日—6日",
             "请3天：4月1日—3日，连休6天：4月1日—6日",
             "请4天：4月7日—10日，连休9天：4月4日—12日",
             "请5天：3月30日—4月3日，连休10天：3月28日—4月6日",
         }},
        {1990, 0, "1990年放假安排未载入", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holiday);
        const YearView view = BuildYearView(c.year, {}, {}, &schedule);
        ASSERT_LT(c.line, view.holidays.size());
        const PageLine& line = view.holidays[c.line];
        EXPECT_EQ(line.runs.front().text, c.holiday);
        EXPECT_EQ(line.extra, c.plans);
    }
    // Every holiday of the year has days off, and so plans.
    for (const PageLine& line : BuildYearView(2026, {}, {}, &schedule).holidays)
        EXPECT_FALSE(line.extra.empty()) << line.Text();
}

// A holiday whose days off begin in the year before carries that year, in
// the year's view and in the printed months on both sides of the new year.
TEST(YearView, DaysOfAnotherYearCarryTheirYear)
{
    const CHolidaySchedule schedule;
    const YearView view = BuildYearView(2024, {}, {}, &schedule);
    ASSERT_FALSE(view.holidays.empty());
    EXPECT_EQ(view.holidays.front().Text(), "元旦节  2023年12月30日—1月1日  共3天");
    EXPECT_EQ(view.holidays.front().first, (DayDate{2023, 12, 30}));

    struct Case {
        int year, month;
        std::vector<std::string> lines;
    } const cases[] = {
        {2023, 12, {"元旦节  12月30日—2024年1月1日  共3天"}},
        {2024, 1, {"元旦节  2023年12月30日—1月1日  共3天"}},
        {2026, 2, {"春节  2月15日—23日  共9天  调休上班：2月14日、2月28日"}},
        // 国庆节's working day in September, after 中秋节 by their first days off.
        {2026,
         9,
         {"中秋节  9月25日—27日  共3天",
          "国庆节  10月1日—7日  共7天  调休上班：9月20日、10月10日"}},
        {2026, 3, {}},
        {1990, 10, {}}, // no schedule: no line
        {2026, 0, {}},
        {2026, -98, {}}, // not January of 2025
        {INT_MIN, 1, {}},
        {INT_MAX, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(LineTexts(BuildMonthPageLines(c.year, c.month, &schedule)), c.lines);
    }
}

// Without a schedule for the year, or without any, one grey line in the
// panel's words.
TEST(YearView, AYearWithoutScheduleSaysSoInOneGreyLine)
{
    const CHolidaySchedule schedule;
    for (const CHolidaySchedule* holidays :
         {&schedule, static_cast<const CHolidaySchedule*>(nullptr)}) {
        for (int year : {1990, 2101}) {
            SCOPED_TRACE(year);
            const YearView view = BuildYearView(year, {}, {}, holidays);
            ASSERT_EQ(view.holidays.size(), 1u);
            EXPECT_EQ(view.holidays[0].Text(), std::to_string(year) + "年放假安排未载入");
            EXPECT_EQ(view.holidays[0].Text(), ScheduleNotLoadedText(year));
            ASSERT_EQ(view.holidays[0].runs.size(), 1u);
            EXPECT_EQ(view.holidays[0].runs[0].color, ColorRole::DarkGrey);
            EXPECT_EQ(view.holidays[0].first, DayDate{});
        }
    }
    // The panel says the same of next year's days.
    const DayPanel panel = BuildDayPanel(2027, 3, 2, &schedule, nullptr, {2026, 12, 1});
    EXPECT_EQ(panel.lines[7].text, ScheduleNotLoadedText(2027));
}

// Each day of the small months says what its cell in the month grid says,
// 休/班 included, in the grid's places; today and the selected day are marked
// once, and only in their year.
TEST(YearView, DaysAreTheMonthGridsCells)
{
    const CHolidaySchedule schedule;
    const COwnDays own({Gregorian(3, 8, "结婚纪念日")});
    const DayDate selected = {2026, 2, 14};
    const DayDate today = {2026, 10, 1};
    const YearView view = BuildYearView(2026, selected, today, &schedule, &own);
    int selectedSeen = 0, todaySeen = 0;
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const YearMonth& out = view.months[month - 1];
        EXPECT_EQ(out.title, std::to_string(month) + "月");
        EXPECT_EQ(out.nFirstColumn, DayOfWeek(2026, month, 1));
        ASSERT_EQ(static_cast<int>(out.days.size()), SolarMonthDays(2026, month));
        const MonthView grid = BuildMonthView(
            2026, month, month == selected.nMonth ? selected.nDay : 0, &schedule, &own);
        for (const YearDay& day : out.days) {
            const MonthCell& cell = grid.cells[GetGridCellOf(2026, month, day.date.nDay)];
            ASSERT_EQ(day.date, cell.date);
            EXPECT_EQ(day.number, cell.number);
            EXPECT_EQ(day.numberColor, cell.numberColor);
            // The grid's note, or as much of it as a small month takes.
            if (cell.note.size() <= 6) {
                EXPECT_EQ(day.note, cell.note);
            } else {
                EXPECT_EQ(day.note, cell.note.substr(0, 4) + "…") << cell.note;
            }
            EXPECT_EQ(day.noteColor, cell.noteColor);
            EXPECT_EQ(day.holiday, cell.holiday);
            selectedSeen += day.bSelected;
            todaySeen += day.bToday;
            if (day.bSelected) {
                EXPECT_EQ(day.date, selected);
            }
            if (day.bToday) {
                EXPECT_EQ(day.date, today);
            }
        }
    }
    EXPECT_EQ(selectedSeen, 1);
    EXPECT_EQ(todaySeen, 1);
    EXPECT_EQ(view.months[1].days[13].holiday, HolidayKind::Work); // 2月14日 班
    EXPECT_EQ(view.months[1].days[14].holiday, HolidayKind::Off);  // 2月15日 休

    // Another year's view marks neither.
    const YearView other = BuildYearView(2025, selected, today, &schedule, &own);
    for (const YearMonth& month : other.months) {
        for (const YearDay& day : month.days)
            EXPECT_FALSE(day.bSelected || day.bToday) << day.date.nMonth << "-" << day.date.nDay;
    }
}

// Marked where no note fits: the lunar festivals in red and the user's own
// days in their colour; terms, plain lunar days and the long list of
// Gregorian observances are not.
TEST(YearView, LunarFestivalsAndOwnDaysAreMarked)
{
    const COwnDays own({Gregorian(3, 8, "结婚纪念日"), Gregorian(2, 17, "生日")});
    const YearView view = BuildYearView(2026, {}, {}, nullptr, &own);
    struct Case {
        int month, day;
        bool marked;
        ColorRole color;
    } const cases[] = {
        {2, 16, true, ColorRole::Red},    // 除夕
        {9, 25, true, ColorRole::Red},    // 中秋节
        {3, 8, true, ColorRole::Orange},  // an own day on 妇女节
        {2, 17, true, ColorRole::Orange}, // an own day on 春节 comes first
        {12, 22, false, ColorRole::Red},  // 冬至
        {3, 22, false, ColorRole::Red},   // 世界水日
        {3, 2, false, ColorRole::Red},    // a plain day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
        const YearDay& day = view.months[c.month - 1].days[c.day - 1];
        EXPECT_EQ(day.bMarked, c.marked) << day.note;
        if (c.marked) {
            EXPECT_EQ(day.markColor, c.color);
        }
    }
    int marked = 0;
    for (const YearMonth& month : view.months)
        for (const YearDay& day : month.days)
            marked += day.bMarked;
    EXPECT_GE(marked, 10); // the lunar festivals of the table and the own days
    EXPECT_LE(marked, 20);
}

// Years at and beyond the ends of the tables give twelve whole months and a
// line; those beyond the calendar's years are its first or last.
TEST(YearView, AnyYearGivesTwelveMonths)
{
    const CHolidaySchedule schedule;
    struct Case {
        int year, shown;
    } const cases[] = {
        {INT_MIN, 1}, {-1, 1},      {0, 1},       {1, 1},        {1899, 1899},    {1900, 1900},
        {2100, 2100}, {2101, 2101}, {9999, 9999}, {10000, 9999}, {INT_MAX, 9999},
    };
    for (const auto& [asked, year] : cases) {
        SCOPED_TRACE(asked);
        const YearView view = BuildYearView(asked, {year, 1, 1}, {year, 12, 31}, &schedule);
        EXPECT_EQ(view.nYear, year);
        EXPECT_TRUE(view.months[0].days[0].bSelected);
        EXPECT_TRUE(view.months[11].days[30].bToday);
        for (const YearMonth& month : view.months) {
            EXPECT_GE(month.days.size(), 28u);
            EXPECT_LE(month.days.size(), 31u);
            EXPECT_GE(month.nFirstColumn, 0);
            EXPECT_LT(month.nFirstColumn, kGridColumns);
        }
        EXPECT_EQ(view.holidays.size(), 1u);
        const YearLayout layout = LayOutYearPage({0, 0, 940, 620}, view, 12);
        for (const YearMonth& month : view.months) {
            for (const YearDay& day : month.days) {
                int index = -1, cell = -1;
                ASSERT_TRUE(FindYearCell(view, day.date, index, cell));
                ASSERT_GE(cell, 0);
                ASSERT_LT(cell, kGridCells);
            }
        }
        EXPECT_EQ(layout.lines.size(), 1u);
    }
}

namespace {

struct PageCase {
    const char* name;
    PageBox page;
    int minNoteEm;
    bool notes; // the cells hold notes
};

// The window's page at the dpis users run, and paper at the sizes printers
// give (10 mm margins), with notes at least 7 points high on paper and as
// high as the month grid's on screen.
const PageCase kPages[] = {
    {"screen 96 dpi", {0, 0, 940, 620}, 12, false},
    {"screen 144 dpi", {0, 0, 1410, 930}, 18, false},
    {"screen 192 dpi", {0, 0, 1880, 1240}, 24, false},
    {"A4 portrait 300 dpi", {0, 0, 2244, 3272}, 29, true},
    {"A4 landscape 300 dpi", {0, 0, 3272, 2244}, 29, true},
    {"Letter portrait 300 dpi", {0, 0, 2314, 3064}, 29, true},
    {"Letter landscape 300 dpi", {0, 0, 3064, 2314}, 29, true},
    {"A4 portrait 600 dpi", {0, 0, 4488, 6544}, 58, true},
    {"A5 landscape 150 dpi", {59, 59, 1181, 815}, 15, false},
    {"offset page", {-300, 200, 1700, 3100}, 20, true},
};

} // namespace

// Every part inside the page, the months apart in reading order, the cells
// inside their month, the lines under the months and apart.
TEST(YearLayout, EverythingInsideThePageAndApart)
{
    const CHolidaySchedule schedule;
    const YearView views[] = {BuildYearView(2026, {}, {}, &schedule), BuildYearView(1990, {}, {})};
    for (const PageCase& c : kPages) {
        for (const YearView& view : views) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(view.nYear));
            const YearLayout layout = LayOutYearPage(c.page, view, c.minNoteEm);
            EXPECT_EQ(layout.page, c.page);
            EXPECT_TRUE(Inside(layout.title, c.page)) << BoxText(layout.title);
            EXPECT_GT(layout.nTitleEm, 0);
            EXPECT_LE(layout.nTitleEm, layout.title.Height());
            EXPECT_EQ(layout.nNoteEm > 0, c.notes) << layout.nNoteEm;
            EXPECT_GE(layout.nNoteEm, c.notes ? c.minNoteEm : 0);
            EXPECT_GE(layout.nNumberEm, c.minNoteEm * 5 / 6);
            EXPECT_GT(layout.nMarkEm, 0);
            int monthsBottom = 0;
            for (int i = 0; i < 12; ++i) {
                SCOPED_TRACE(i + 1);
                const YearMonthLayout& month = layout.months[i];
                EXPECT_TRUE(Inside(month.box, c.page)) << BoxText(month.box);
                EXPECT_GE(month.box.top, layout.title.bottom);
                monthsBottom = std::max(monthsBottom, month.box.bottom);
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(Overlap(month.box, layout.months[j].box)) << j + 1;
                if (i > 0) { // reading order: right of the one before, or below it
                    const PageBox& before = layout.months[i - 1].box;
                    EXPECT_TRUE(month.box.left >= before.right || month.box.top >= before.bottom);
                }
                EXPECT_TRUE(Inside(month.title, month.box));
                EXPECT_GE(month.title.Height(), layout.nMonthTitleEm);
                for (const PageBox& weekday : month.weekdays) {
                    EXPECT_TRUE(Inside(weekday, month.box));
                    EXPECT_GE(weekday.top, month.title.bottom);
                    EXPECT_GE(weekday.Height(), layout.nWeekdayEm);
                }
                for (int cell = 0; cell < kGridCells; ++cell) {
                    const PageBox& box = month.cells[cell];
                    ASSERT_TRUE(Inside(box, month.box)) << cell << " " << BoxText(box);
                    EXPECT_GE(box.top, month.weekdays[0].bottom);
                    // Number and note fit the cell, a note's characters across.
                    EXPECT_GE(box.Height(), layout.nNumberEm + layout.nNoteEm);
                    EXPECT_GE(box.Width(), kYearNoteChars * layout.nNoteEm);
                    // Two digits beside a 休, apart.
                    EXPECT_LE(layout.nNumberEm * 6 / 5 + layout.nMarkEm, box.Width());
                    EXPECT_LE(layout.nMarkEm, box.Height());
                    if (cell % kGridColumns) {
                        EXPECT_EQ(box.left, month.cells[cell - 1].right);
                    }
                    if (cell >= kGridColumns) {
                        EXPECT_EQ(box.top, month.cells[cell - kGridColumns].bottom);
                    }
                }
            }
            ASSERT_EQ(layout.lines.size(), view.holidays.size());
            EXPECT_GT(layout.nLineEm, 0);
            for (size_t i = 0; i < layout.lines.size(); ++i) {
                const PageBox& line = layout.lines[i];
                EXPECT_TRUE(Inside(line, c.page)) << BoxText(line);
                EXPECT_GE(line.top, monthsBottom);
                EXPECT_GE(line.Height(), layout.nLineEm);
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(Overlap(line, layout.lines[j]));
            }
        }
    }
}

// Every holiday line of the built-in years fits its box, on screen and on
// paper, at an em a character (half of one a digit).
TEST(YearLayout, EveryHolidayLineFitsItsBox)
{
    const CHolidaySchedule schedule;
    for (int year = 2002; year <= 2026; ++year) {
        const YearView view = BuildYearView(year, {}, {}, &schedule);
        for (const PageCase& c : kPages) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(year));
            const YearLayout layout = LayOutYearPage(c.page, view, c.minNoteEm);
            for (size_t i = 0; i < layout.lines.size(); ++i) {
                // GBK: a character of two bytes is an em, a digit at most half of one.
                const int width =
                    static_cast<int>(view.holidays[i].Text().size()) * layout.nLineEm / 2;
                EXPECT_LE(width, layout.lines[i].Width()) << view.holidays[i].Text();
            }
        }
    }
}

// Pages too small, empty, turned over or beyond any device give boxes in
// the page (empty ones where nothing fits).
TEST(YearLayout, AnyPageGivesBoxesInsideIt)
{
    const YearView view = BuildYearView(2026, {}, {}, nullptr);
    const PageBox pages[] = {
        {0, 0, 0, 0},
        {0, 0, 1, 1},
        {0, 0, 30, 2000},
        {10, 10, 5, 5},
        {0, 0, 5000, 3},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {-100, -100, -10, -20},
    };
    for (const PageBox& page : pages) {
        SCOPED_TRACE(BoxText(page));
        const YearLayout layout = LayOutYearPage(page, view, INT_MAX);
        const PageBox& p = layout.page;
        EXPECT_LE(p.left, p.right);
        EXPECT_LE(p.top, p.bottom);
        EXPECT_TRUE(Inside(layout.title, p));
        for (const YearMonthLayout& month : layout.months) {
            EXPECT_TRUE(Inside(month.box, p));
            for (const PageBox& cell : month.cells)
                EXPECT_TRUE(Inside(cell, p));
        }
        for (const PageBox& line : layout.lines)
            EXPECT_TRUE(Inside(line, p));
        EXPECT_EQ(layout.nNoteEm, 0);
        const MonthPageLayout month = LayOutMonthPage(page, 488, 303, INT_MAX);
        EXPECT_TRUE(Inside(month.header, p));
        EXPECT_TRUE(Inside(month.grid, p));
        for (const PageBox& line : month.lines)
            EXPECT_TRUE(Inside(line, p));
    }
}

// Each day's cell gives the day back; the blank cells before the 1st and
// after the last day give none, nor do the gaps between months.
TEST(YearLayout, PointsFindTheirDay)
{
    const CHolidaySchedule schedule;
    const YearView view = BuildYearView(2026, {}, {}, &schedule);
    const YearLayout layout = LayOutYearPage({8, 30, 948, 650}, view, 12);
    for (const YearMonth& month : view.months) {
        for (const YearDay& day : month.days) {
            int index = -1, cell = -1;
            ASSERT_TRUE(FindYearCell(view, day.date, index, cell));
            const PageBox& box = layout.months[index].cells[cell];
            for (const auto& [x, y] :
                 {std::pair{box.left, box.top}, std::pair{box.right - 1, box.bottom - 1},
                  std::pair{(box.left + box.right) / 2, (box.top + box.bottom) / 2}}) {
                DayDate found;
                ASSERT_TRUE(YearDayAt(view, layout, x, y, found))
                    << day.date.nMonth << "-" << day.date.nDay;
                EXPECT_EQ(found, day.date);
            }
        }
    }
    // January 2026 starts on a Thursday: its first four cells are blank.
    DayDate found;
    const PageBox& blank = layout.months[0].cells[3];
    EXPECT_FALSE(YearDayAt(view, layout, blank.left + 1, blank.top + 1, found));
    EXPECT_FALSE(YearDayAt(view, layout, layout.title.left + 1, layout.title.top + 1, found));
    EXPECT_FALSE(YearDayAt(view, layout, 0, 0, found));
    int index = 0, cell = 0;
    EXPECT_FALSE(FindYearCell(view, {2025, 12, 31}, index, cell));
    EXPECT_FALSE(FindYearCell(view, {2026, 2, 29}, index, cell));
    EXPECT_FALSE(FindYearCell(view, {2026, 13, 1}, index, cell));

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const PageBox& line = layout.lines[i];
        EXPECT_EQ(YearLineAt(layout, line.left + 1, line.top + 1), static_cast<int>(i));
    }
    EXPECT_EQ(YearLineAt(layout, layout.title.left + 1, layout.title.top + 1), -1);
}

// The printed month: the grid keeps the window's proportions, as large as
// the page allows above its lines, which all fit.
TEST(MonthPageLayout, TheGridKeepsItsProportions)
{
    struct Case {
        const char* name;
        PageBox page;
        int lines;
    } const cases[] = {
        {"A4 portrait", {0, 0, 2244, 3272}, 4},
        {"A4 landscape", {0, 0, 3272, 2244}, 4},
        {"A4 landscape, many lines", {0, 0, 3272, 2244}, 20},
        {"screen", {10, 10, 690, 515}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthPageLayout layout = LayOutMonthPage(c.page, 488, 303, c.lines);
        EXPECT_TRUE(Inside(layout.header, c.page));
        EXPECT_TRUE(Inside(layout.grid, c.page)) << BoxText(layout.grid);
        EXPECT_GE(layout.grid.top, layout.header.bottom);
        EXPECT_NEAR(layout.grid.Width() * 303.0 / 488.0, layout.grid.Height(), 1.0);
        // Centred across, filling the width or the height it may take.
        EXPECT_NEAR(layout.grid.left - c.page.left, c.page.right - layout.grid.right, 1);
        ASSERT_EQ(static_cast<int>(layout.lines.size()), c.lines);
        const int bottom = c.lines ? layout.lines.back().bottom : layout.grid.bottom;
        EXPECT_TRUE(layout.grid.Width() >= c.page.Width() - 1 ||
                    bottom >= c.page.bottom - layout.nLineEm * 3 / 2);
        for (const PageBox& line : layout.lines) {
            EXPECT_TRUE(Inside(line, c.page)) << BoxText(line);
            EXPECT_GE(line.top, layout.grid.bottom);
            EXPECT_GE(line.Height(), layout.nLineEm);
        }
    }
}

// The content keeps the margins from the sheet's edges and never reaches
// past what the printer can print, in the printable area's coordinates.
TEST(SheetContentBox, KeepsMarginsInsideThePrintableArea)
{
    struct Case {
        const char* name;
        SheetMetrics sheet;
        int margin;
        PageBox content; // all zeros: any box with its edges in order
    } const cases[] = {
        // A4 at 300 dpi with 4.2 mm the printer cannot reach, 10 mm margins.
        {"A4", {2480, 3508, 50, 50, 2380, 3408}, 118, {68, 68, 2312, 3340}},
        // Margins inside the unprintable edge: the printable area, no more.
        {"wide edge", {2480, 3508, 150, 150, 2180, 3208}, 118, {0, 0, 2180, 3208}},
        // A picture of the page: all of it printable.
        {"memory", {2480, 3508, 0, 0, 2480, 3508}, 118, {118, 118, 2362, 3390}},
        // An edge on one side only.
        {"offset left", {1000, 1000, 200, 0, 800, 1000}, 100, {0, 100, 700, 900}},
        {"margins past the middle", {1000, 1000, 0, 0, 1000, 1000}, 600, {600, 600, 600, 600}},
        {"no sheet", {0, 0, 0, 0, 0, 0}, 10, {0, 0, 0, 0}},
        {"extremes", {INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN}, INT_MIN, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageBox box = SheetContentBox(c.sheet, c.margin, c.margin);
        EXPECT_LE(box.left, box.right);
        EXPECT_LE(box.top, box.bottom);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, std::max(0, c.sheet.nPrintWidth));
        EXPECT_LE(box.bottom, std::max(0, c.sheet.nPrintHeight));
        if (!(c.content == PageBox{})) {
            EXPECT_EQ(box, c.content) << BoxText(box);
        }
    }
}
