#include "day_texts.h"

#include "almanac.h"
#include "calendar_engine.h"
#include "own_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <tuple>

namespace {

std::string DateText(const DayDate& date)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", date.nYear, date.nMonth, date.nDay);
    return text;
}

const MonthCell& CellOf(const MonthView& view, int year, int month, int day)
{
    for (const MonthCell& cell : view.cells) {
        if (cell.date == DayDate{year, month, day})
            return cell;
    }
    ADD_FAILURE() << "no cell for " << year << "-" << month << "-" << day;
    return view.cells[0];
}

// Western Easter Sundays from published tables, including the years the lunar
// approximation missed (1903, 1970) and both extreme dates.
TEST(Easter, KnownDates)
{
    struct Case {
        int year, month, day;
    } const cases[] = {
        {1818, 3, 22}, {1886, 4, 25}, {1900, 4, 15}, {1903, 4, 12}, {1913, 3, 23}, {1943, 4, 25},
        {1954, 4, 18}, {1961, 4, 2},  {1970, 3, 29}, {1981, 4, 19}, {2000, 4, 23}, {2008, 3, 23},
        {2009, 4, 12}, {2010, 4, 4},  {2011, 4, 24}, {2016, 3, 27}, {2019, 4, 21}, {2024, 3, 31},
        {2025, 4, 20}, {2038, 4, 25}, {2049, 4, 18}, {2285, 3, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(GetEasterSunday(c.year), (DayDate{c.year, c.month, c.day}));
        EXPECT_TRUE(IsEasterSunday(c.year, c.month, c.day));
        EXPECT_FALSE(IsEasterSunday(c.year, c.month, c.day - 7));
        EXPECT_NE(GetDayNotes(c.year, c.month, c.day, false).find("复活节 "), std::string::npos);
    }
}

TEST(Easter, IsASundayBetween22MarchAnd25AprilInEveryYear)
{
    for (int year = 1583; year <= 9999; ++year) {
        DayDate easter = GetEasterSunday(year);
        SCOPED_TRACE(DateText(easter));
        ASSERT_EQ(DayOfWeek(easter.nYear, easter.nMonth, easter.nDay), 0);
        ASSERT_TRUE((easter.nMonth == 3 && easter.nDay >= 22) ||
                    (easter.nMonth == 4 && easter.nDay <= 25));
    }
    // Defined for every int; the cycle of 5 700 000 years repeats the dates.
    for (int year : {-2147483647 - 1, -1, 0, 2147483647}) {
        DayDate easter = GetEasterSunday(year);
        EXPECT_TRUE(easter.nMonth == 3 || easter.nMonth == 4) << year;
    }
    EXPECT_EQ(GetEasterSunday(2009 + 5700000).nDay, 12);
}

TEST(DayNotes, PartsInOrderEachFollowedByABlank)
{
    struct Case {
        int year, month, day;
        bool full;
        const char* notes;
    } const cases[] = {
        {2009, 4, 12, true, "复活节 "},
        {2009, 2, 13, true, "黑色星期五 "},
        {2009, 3, 13, false, "黑色星期五 "},
        {2009, 1, 13, true, ""}, // a Tuesday
        {2009, 3, 12, true, "植树节 孙中山逝世纪念日 "},
        {2009, 4, 4, true, "清明 "},
        {2009, 4, 4, false, ""},
        {2009, 1, 26, true, "春节 "}, // lunar new year
        {2009, 1, 26, false, ""},
        {2009, 5, 10, false, "国际母亲节 "}, // second Sunday of May
        {2009, 10, 1, true, "国庆节 世界音乐日 国际老人节 "},
        {2009, 6, 21, true, "夏至 父亲节 "},
        {2009, 12, 25, true, "圣诞节 "},
        {2009, 1, 5, true, "小寒 "},
        // 2012-01-01 is 元旦节 and lunar 腊月初八, 腊八节.
        {2012, 1, 1, true, "腊八节 元旦节 "},
        {2012, 1, 1, false, "元旦节 "},
        // No lunar date before 1900-01-31: no lunar festival, the rest stays.
        {1899, 12, 25, true, "圣诞节 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText({c.year, c.month, c.day}) + (c.full ? " full" : ""));
        EXPECT_EQ(GetDayNotes(c.year, c.month, c.day, c.full), c.notes);
    }
}

TEST(DayNotes, FridayThe13thAndEasterCombineWithFestivals)
{
    // 13 December 2002 and 2013 were Fridays.
    EXPECT_EQ(GetDayNotes(2002, 12, 13, false),
              "南京大屠杀(1937年)纪念日！紧记血泪史！ 黑色星期五 ");
    EXPECT_EQ(GetDayNotes(2013, 12, 13, false),
              "南京大屠杀(1937年)纪念日！紧记血泪史！ 黑色星期五 ");
    // Easter on 1 April 2018: 愚人节 first.
    EXPECT_EQ(GetDayNotes(2018, 4, 1, false),
              "愚人节 全国爱国卫生运动月(四月) 税收宣传月(四月) 复活节 ");
}

// The term's moment to the minute, China Standard Time, on its day only;
// the minute is the moment's own, so a term just before midnight keeps its day.
TEST(DayNotes, TermMoments)
{
    struct Case {
        int year, month, day;
        const char* text;
    } const cases[] = {
        {2009, 2, 4, "立春 2月4日 00:49 北京时间"},
        {2026, 6, 5, "芒种 6月5日 23:48 北京时间"},
        {2021, 12, 21, "冬至 12月21日 23:59 北京时间"},
        {2021, 12, 22, ""},
        {2009, 2, 3, ""},
        {2009, 2, 30, ""},
        {2009, 13, 1, ""},
        {1599, 1, 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTermMomentText(c.year, c.month, c.day), c.text)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Shortening, CellNotesKeepFourCharactersAndAnEllipsis)
{
    struct Case {
        const char* note;
        const char* shown;
    } const cases[] = {
        {"", ""},
        {"清明", "清明"},
        {"七夕情人节", "七夕情人节"},
        {"世界湿地日 ", "世界湿地日 "}, // 11 bytes
        {"黑色星期五 ", "黑色星期五 "},
        {"学雷锋纪念日", "学雷锋纪念日"}, // 12 bytes: whole
        {"学雷锋纪念日 ", "学雷锋纪…"},   // 13 bytes
        {"国际奥林匹克日 ", "国际奥林…"}, // seven characters
        {"ab国际奥林匹克日", "ab国际…"},  // ASCII bytes are characters too
        {"abcdefghijklm", "abcd…"},
        {"九·一八事变纪念日 ", "九·一八…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ShortenCellNote(c.note), c.shown);
    }
}

TEST(Shortening, PanelNotesCutAtTwentyBytesWithoutSplittingACharacter)
{
    struct Case {
        const char* notes;
        const char* shown;
    } const cases[] = {
        {"复活节 ", "复活节 "},
        {"植树节 孙中山逝世纪念日 ", "植树节 孙中山逝世纪念……"},          // 24 bytes, 21 kept
        {"国际盲人节(白手杖节) ", "国际盲人节(白手杖节)……"},              // 21 bytes
        {"国际科学与和平周(本日所属的一周) ", "国际科学与和平周(本日……"}, // 21 kept
        {"南京大屠杀(1937年)纪念日！紧记血泪史！ 黑色星期五 ", "南京大屠杀(1937年)纪……"},
        {"12345678901234567890", "12345678901234567890"}, // exactly 20
        {"123456789012345678901", "12345678901234567890……"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        EXPECT_EQ(ShortenPanelNotes(c.notes), c.shown);
    }
    EXPECT_EQ(ShortenPanelNotes(std::string("1234567890123456789\xB9")), "1234567890123456789\xB9");
    EXPECT_EQ(ShortenPanelNotes(std::string("1234567890123456789\xB9\xFA") + "x"),
              "1234567890123456789\xB9\xFA……");
}

TEST(MonthView, GridStartsOnTheSundayAndHoldsNeighbourDays)
{
    struct Case {
        int year, month;
        DayDate first;
        DayDate firstOfMonthCell;
        int firstCell; // cell index of day 1
        DayDate last;
    } const cases[] = {
        // February 2009 starts on a Sunday: rows 5 and 6 hold 1..14 March.
        {2009, 2, {2009, 2, 1}, {2009, 2, 1}, 0, {2009, 3, 14}},
        // August 2009 starts on a Saturday: six July days, five of September.
        {2009, 8, {2009, 7, 26}, {2009, 8, 1}, 6, {2009, 9, 5}},
        // December 2009 runs into January 2010.
        {2009, 12, {2009, 11, 29}, {2009, 12, 1}, 2, {2010, 1, 9}},
        // January 1900 starts on a Monday: 31 December 1899.
        {1900, 1, {1899, 12, 31}, {1900, 1, 1}, 1, {1900, 2, 10}},
        {2049, 12, {2049, 11, 28}, {2049, 12, 1}, 3, {2050, 1, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText({c.year, c.month, 1}));
        MonthView view = BuildMonthView(c.year, c.month, 1);
        EXPECT_EQ(view.cells[0].date, c.first);
        EXPECT_EQ(view.cells[c.firstCell].date, c.firstOfMonthCell);
        EXPECT_EQ(view.cells[41].date, c.last);
        EXPECT_EQ(view.cells[0].bInMonth, c.firstCell == 0);
        EXPECT_FALSE(view.cells[41].bInMonth);
        for (int cell = 0; cell < kGridCells; ++cell)
            EXPECT_EQ(GetGridCellDate(c.year, c.month, cell), view.cells[cell].date) << cell;
    }
}

TEST(MonthView, NotesAndColoursOfDocumentedDays)
{
    struct Case {
        int year, month;  // the shown month
        DayDate day;      // a cell of it
        const char* note; // as drawn
        ColorRole noteColor;
        ColorRole numberColor;
    } const cases[] = {
        {2009, 4, {2009, 4, 12}, "复活节 ", ColorRole::Blue, ColorRole::Red},
        {2009, 4, {2009, 4, 4}, "清明", ColorRole::Red, ColorRole::Green},    // sectional term
        {2009, 4, {2009, 4, 20}, "谷雨", ColorRole::Green, ColorRole::Black}, // principal term
        {2009, 2, {2009, 2, 13}, "黑色星期五 ", ColorRole::Black, ColorRole::Black},
        {2009, 2, {2009, 2, 9}, "元宵节", ColorRole::Red, ColorRole::Black}, // lunar 1-15
        {2009, 2, {2009, 2, 2}, "世界湿地日 ", ColorRole::Blue, ColorRole::Black},
        {2009, 2, {2009, 2, 25}, "二月", ColorRole::Black, ColorRole::Black}, // lunar 2-1
        {2009, 2, {2009, 2, 26}, "初二", ColorRole::Black, ColorRole::Black},
        {2009, 6, {2009, 6, 23}, "国际奥林…", ColorRole::Blue, ColorRole::Black},
        {2009, 7, {2009, 7, 22}, "六月", ColorRole::Black, ColorRole::Black},
        {2025, 7, {2025, 7, 25}, "闰六月", ColorRole::Black, ColorRole::Black},
        // 端午节 in the fifth month only, not again in the leap fifth month.
        {2009, 5, {2009, 5, 28}, "端午节", ColorRole::Red, ColorRole::Black},
        {2009, 6, {2009, 6, 27}, "初五", ColorRole::Black, ColorRole::Red},
        {2015, 2, {2015, 2, 18}, "除夕", ColorRole::Red, ColorRole::Black},
        {2000, 2, {2000, 2, 19}, "元宵节", ColorRole::Red, ColorRole::Green}, // also 雨水
        {2009, 3, {2009, 3, 5}, "惊蛰", ColorRole::Red, ColorRole::Black},
        {2009, 3, {2009, 3, 12}, "植树节 …", ColorRole::Blue, ColorRole::Black},
        // Grey neighbour days: grey except for lunar festivals and sectional terms.
        {2009, 2, {2009, 3, 5}, "惊蛰", ColorRole::Red, ColorRole::Grey},
        {2009, 2, {2009, 3, 12}, "植树节 …", ColorRole::Grey, ColorRole::Grey},
        {2009, 2, {2009, 3, 13}, "黑色星期五 ", ColorRole::Grey, ColorRole::Grey},
        {2009, 12, {2010, 1, 1}, "元旦节 ", ColorRole::Grey, ColorRole::Grey},
        {2009, 12, {2010, 1, 2}, "十八", ColorRole::Grey, ColorRole::Grey}, // lunar 2009-11-18
        {2009, 12, {2010, 1, 5}, "小寒", ColorRole::Red, ColorRole::Grey},
        {2010, 1, {2010, 1, 22}, "腊八节", ColorRole::Red, ColorRole::Black},
        // Days before the lunar table: empty notes (小寒 on 1645-01-05 too),
        // colours as usual; January 1645 begins on a Sunday.
        {1645, 1, {1645, 1, 2}, "", ColorRole::Black, ColorRole::Black},
        {1645, 1, {1645, 1, 5}, "", ColorRole::Black, ColorRole::Black},
        {1645, 1, {1645, 1, 7}, "", ColorRole::Black, ColorRole::Green},
        {1645, 1, {1645, 1, 27}, "", ColorRole::Black, ColorRole::Black},
        {1645, 1, {1645, 1, 28}, "春节", ColorRole::Red, ColorRole::Red},
        // And after it: February 2301 has lunar dates up to the 9th.
        {2301, 2, {2301, 2, 8}, "廿九", ColorRole::Black, ColorRole::Black},
        {2301, 2, {2301, 2, 9}, "除夕", ColorRole::Red, ColorRole::Red},
        {2301, 2, {2301, 2, 13}, "", ColorRole::Black, ColorRole::Black},
        {2301, 2, {2301, 3, 1}, "", ColorRole::Grey, ColorRole::Grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.day) + " in " + DateText({c.year, c.month, 0}));
        MonthView view = BuildMonthView(c.year, c.month, 0);
        const MonthCell& cell = CellOf(view, c.day.nYear, c.day.nMonth, c.day.nDay);
        EXPECT_EQ(cell.note, c.note);
        EXPECT_EQ(cell.noteColor, c.noteColor);
        EXPECT_EQ(cell.numberColor, c.numberColor);
        EXPECT_EQ(cell.number, std::to_string(c.day.nDay));
    }
}

TEST(MonthView, SaturdaysAlternateGreenAndRedFromTheFirst)
{
    MonthView view = BuildMonthView(2009, 7, 0);
    EXPECT_EQ(CellOf(view, 2009, 7, 4).numberColor, ColorRole::Green);
    EXPECT_EQ(CellOf(view, 2009, 7, 11).numberColor, ColorRole::Red);
    EXPECT_EQ(CellOf(view, 2009, 7, 18).numberColor, ColorRole::Green);
    EXPECT_EQ(CellOf(view, 2009, 7, 25).numberColor, ColorRole::Red);
    for (int sunday : {5, 12, 19, 26})
        EXPECT_EQ(CellOf(view, 2009, 7, sunday).numberColor, ColorRole::Red) << sunday;
    EXPECT_EQ(CellOf(view, 2009, 7, 1).numberColor, ColorRole::Black);
    EXPECT_EQ(CellOf(view, 2009, 8, 1).numberColor, ColorRole::Grey);

    // August 2009 starts on a Saturday and has five of them.
    MonthView august = BuildMonthView(2009, 8, 0);
    ColorRole expected[] = {ColorRole::Green, ColorRole::Red, ColorRole::Green, ColorRole::Red,
                            ColorRole::Green};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CellOf(august, 2009, 8, 1 + 7 * i).numberColor, expected[i]) << i;
}

TEST(MonthView, SelectionMarksOnlyTheDayOfTheShownMonth)
{
    MonthView view = BuildMonthView(2009, 2, 5); // 5 March is a grey cell too
    int marked = 0;
    for (const MonthCell& cell : view.cells) {
        if (cell.bSelected) {
            ++marked;
            EXPECT_EQ(cell.date, (DayDate{2009, 2, 5}));
        }
    }
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(CellOf(view, 2009, 3, 5).bSelected);

    // A day the month lacks (29 February 2009) and 0 mark nothing.
    for (int day : {0, 29, 31}) {
        MonthView none = BuildMonthView(2009, 2, day);
        for (const MonthCell& cell : none.cells)
            EXPECT_FALSE(cell.bSelected) << day;
    }
}

TEST(MonthView, HeaderAndWatermark)
{
    struct Case {
        int year, month;
        const char* header;
        const char* watermarkMonth;
    } const cases[] = {
        {2009, 4, "建国60年 农历己丑年 【牛】", "04"},
        // January shows the cycle year that begins at 立春 of the same year.
        {2009, 1, "建国60年 农历己丑年 【牛】", "01"},
        {2008, 12, "建国59年 农历戊子年 【鼠】", "12"},
        {1949, 10, "建国元年 农历己丑年 【牛】", "10"},
        {1900, 1, "光绪26年 农历庚子年 【鼠】", "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        MonthView view = BuildMonthView(c.year, c.month, 1);
        EXPECT_EQ(view.header, c.header);
        EXPECT_EQ(view.header, GetHeaderText(c.year));
        EXPECT_EQ(view.watermarkYear, std::to_string(c.year));
        EXPECT_EQ(view.watermarkMonth, c.watermarkMonth);
    }
}

// Every month the year combo offers, and a few beyond the lunar table.
TEST(MonthView, SweepOfEveryMonth)
{
    for (int year = kFirstLunarYear - 1; year <= kLastLunarYear + 1; ++year) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(DateText({year, month, 0}));
            MonthView view = BuildMonthView(year, month, 15);
            int inMonth = 0;
            int selected = 0;
            int saturdays = 0;
            for (int cell = 0; cell < kGridCells; ++cell) {
                const MonthCell& c = view.cells[cell];
                ASSERT_EQ(DayOfWeek(c.date.nYear, c.date.nMonth, c.date.nDay), cell % kGridColumns);
                if (cell > 0) {
                    const DayDate& p = view.cells[cell - 1].date;
                    ASSERT_EQ(DaysBetween(c.date.nYear, c.date.nMonth, c.date.nDay, p.nYear,
                                          p.nMonth, p.nDay),
                              1);
                }
                ASSERT_EQ(c.bInMonth, c.date.nMonth == month);
                inMonth += c.bInMonth;
                selected += c.bSelected;
                ASSERT_LE(c.note.size(), 12u) << c.note;
                if (!c.bInMonth) {
                    ASSERT_EQ(c.numberColor, ColorRole::Grey);
                    ASSERT_TRUE(c.noteColor == ColorRole::Grey || c.noteColor == ColorRole::Red);
                } else if (cell % kGridColumns == 6) {
                    ASSERT_EQ(c.numberColor,
                              saturdays++ % 2 == 0 ? ColorRole::Green : ColorRole::Red);
                }
                // Inside the lunar table every day has a note: at least its lunar day.
                LunarDate lunar{c.date.nYear, c.date.nMonth, c.date.nDay};
                SolarToLunar(lunar);
                ASSERT_EQ(c.note.empty(), lunar.nMonth == 0);
            }
            ASSERT_EQ(inMonth, SolarMonthDays(year, month));
            ASSERT_EQ(selected, 1);
            ASSERT_GE(saturdays, 4);
        }
    }
}

TEST(DayPanel, TwelfthOfApril2009)
{
    DayPanel panel = BuildDayPanel(2009, 4, 12);
    struct Line {
        const char* text;
        ColorRole color;
    } const lines[kPanelLines] = {
        {"2009年4月", ColorRole::Blue},
        {"星期日 白羊座", ColorRole::Blue},
        {"12", ColorRole::Blue},
        {"", ColorRole::Blue},
        {"清明已过8天 23天后是立夏", ColorRole::Red},
        {"农历　三月小 十七日", ColorRole::Blue},
        {"己丑(牛)年 戊辰月 丁亥日", ColorRole::Blue},
        {"复活节 ", ColorRole::Blue},
    };
    for (int i = 0; i < kPanelLines; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(panel.lines[i].text, lines[i].text);
        EXPECT_EQ(panel.lines[i].color, lines[i].color);
        std::string joined;
        for (const TextRun& run : panel.lines[i].runs)
            joined += run.text;
        EXPECT_EQ(joined, lines[i].text);
        if (i != kPanelTermLine) {
            EXPECT_TRUE(panel.lines[i].overlay.empty());
        }
    }
    // The grey middle drawn over the red line, centred the same way.
    const PanelLine& distance = panel.lines[kPanelTermLine];
    EXPECT_EQ(distance.overlay, "  已过8天 23天后是  ");
    EXPECT_EQ(distance.overlayColor, ColorRole::Grey);
    ASSERT_EQ(distance.runs.size(), 3u);
    EXPECT_EQ(distance.runs[0].text, "清明");
    EXPECT_EQ(distance.runs[0].color, ColorRole::Red);
    EXPECT_EQ(distance.runs[1].text, "已过8天 23天后是");
    EXPECT_EQ(distance.runs[1].color, ColorRole::Grey);
    EXPECT_EQ(distance.runs[2].text, "立夏");
    EXPECT_EQ(distance.runs[2].color, ColorRole::Red);
    EXPECT_TRUE(panel.lines[3].runs.empty());
}

TEST(DayPanel, LinesThatDependOnTheDay)
{
    struct Case {
        DayDate date;
        int line; // 1..8
        const char* text;
        ColorRole color;
    } const cases[] = {
        // The animal follows the stem-branch year, which changes at 立春.
        {{2009, 1, 10}, 7, "戊子(鼠)年 乙丑月 乙卯日", ColorRole::Blue},
        {{2009, 2, 3}, 7, "戊子(鼠)年 乙丑月 己卯日", ColorRole::Blue},
        {{2009, 2, 4}, 7, "己丑(牛)年 丙寅月 庚辰日", ColorRole::Blue},
        // A leap month's own name and size.
        {{2009, 6, 23}, 6, "农历　闰五月小 初一日", ColorRole::Blue},
        {{2009, 6, 22}, 6, "农历　五月大 三十日", ColorRole::Blue},
        {{2009, 7, 21}, 6, "农历　闰五月小 廿九日", ColorRole::Blue},
        {{2009, 7, 22}, 6, "农历　六月小 初一日", ColorRole::Blue},
        {{1900, 1, 31}, 6, "光绪二十六年 正月小 初一", ColorRole::Blue},
        {{2101, 1, 28}, 6, "农历　十二月小 廿九日", ColorRole::Blue},
        {{1645, 1, 28}, 6, "顺治二年 正月小 初一", ColorRole::Blue},
        {{1645, 1, 27}, 6, "", ColorRole::Blue}, // before the lunar table
        {{1933, 7, 22}, 6, "农历　闰五月大 三十日", ColorRole::Blue},
        {{1933, 7, 23}, 6, "农历　六月小 初一日", ColorRole::Blue},
        {{2262, 2, 20}, 6, "农历　闰正月小 初一日", ColorRole::Blue},
        {{2301, 2, 9}, 6, "农历　十二月大 三十日", ColorRole::Blue},
        {{2301, 2, 10}, 6, "", ColorRole::Blue}, // after it
        // Festival and term line: the term decides the colour.
        {{2009, 4, 4}, 4, "清明", ColorRole::Red},
        {{2009, 4, 20}, 4, "谷雨", ColorRole::Green},
        {{2009, 2, 9}, 4, "元宵节 ", ColorRole::Red},
        {{2000, 2, 19}, 4, "元宵节 雨水", ColorRole::Green},
        {{2014, 9, 8}, 4, "中秋节 白露", ColorRole::Red},
        {{2009, 1, 5}, 4, "小寒", ColorRole::Red},
        // Term distance on a term day: the one before and the one after.
        {{2009, 2, 4}, 5, "小寒已过30天 29天后是惊蛰", ColorRole::Red},
        {{2009, 2, 10}, 5, "立春已过6天 23天后是惊蛰", ColorRole::Red},
        // Notes: black with 黑色星期五, cut at 20 bytes.
        {{2009, 2, 13}, 8, "黑色星期五 ", ColorRole::Black},
        {{2013, 12, 13}, 8, "南京大屠杀(1937年)纪……", ColorRole::Black},
        {{2009, 11, 11}, 8, "国际科学与和平周(本日……", ColorRole::Blue},
        {{2009, 3, 12}, 8, "植树节 孙中山逝世纪念……", ColorRole::Blue},
        {{2009, 3, 11}, 8, "", ColorRole::Blue},
        {{1644, 12, 25}, 8, "圣诞节 ", ColorRole::Blue},
        {{2009, 12, 22}, 2, "星期二 魔羯座", ColorRole::Blue},
        {{2009, 12, 21}, 2, "星期一 射手座", ColorRole::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date) + " line " + std::to_string(c.line));
        DayPanel panel = BuildDayPanel(c.date.nYear, c.date.nMonth, c.date.nDay);
        EXPECT_EQ(panel.lines[c.line - 1].text, c.text);
        EXPECT_EQ(panel.lines[c.line - 1].color, c.color);
    }
}

TEST(DayTip, LinesAndDetails)
{
    struct Case {
        DayDate date;
        const char* lines[4];
        const char* details;
    } const cases[] = {
        {{2009, 4, 12},
         {"2009 年 4 月 12 日", "星期日", "农历 3 月 17 日", "己丑年 戊辰月 丁亥日"},
         "复活节 "},
        {{2009, 6, 23},
         {"2009 年 6 月 23 日", "星期二", "农历 闰5 月 1 日", "己丑年 庚午月 己亥日"},
         "国际奥林匹克日 "},
        {{2009, 4, 4},
         {"2009 年 4 月 4 日", "星期六", "农历 3 月 9 日", "己丑年 戊辰月 己卯日"},
         "清明 "},
        {{2009, 1, 26},
         {"2009 年 1 月 26 日", "星期一", "农历 1 月 1 日", "戊子年 乙丑月 辛未日"},
         "春节 "},
        // Before the lunar table: no lunar line.
        {{1644, 12, 25}, {"1644 年 12 月 25 日", "星期日", "", "甲申年 丙子月 辛亥日"}, "圣诞节 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        DayTip tip = BuildDayTip(c.date.nYear, c.date.nMonth, c.date.nDay);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tip.lines[i], c.lines[i]) << "line " << i + 1;
        EXPECT_EQ(tip.details, c.details);
        EXPECT_EQ(tip.details, GetDayNotes(c.date.nYear, c.date.nMonth, c.date.nDay, true));
    }
}

} // namespace

// A day of a holiday schedule is named first in the tip's details and the
// panel's notes line; without a schedule, and on other days, nothing changes.
TEST(DayTexts, HolidayScheduleNamesTheDay)
{
    const CHolidaySchedule holidays;
    struct Case {
        int y, m, d;
        const char* details;    // with the schedule
        const char* panelNotes; // as the window draws it, cut at 20 bytes
        HolidayKind mark;
    } const cases[] = {
        {2026, 2, 14, "春节调休上班 情人节 ", "春节调休上班 情人节 ", HolidayKind::Work},
        {2026, 2, 17, "春节假期 春节 ", "春节假期 ", HolidayKind::Off},
        {2025, 10, 6, "国庆节、中秋节假期 中秋节 老人节 国际住房日 ", "国庆节、中秋节假期 老……",
         HolidayKind::Off},
        {2026, 2, 24, "", "", HolidayKind::None},
        {2027, 2, 6, "春节 ", "", HolidayKind::None}, // no schedule for 2027
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        DayTip plain = BuildDayTip(c.y, c.m, c.d);
        DayTip named = BuildDayTip(c.y, c.m, c.d, &holidays);
        EXPECT_EQ(named.details, c.details);
        EXPECT_EQ(named.lines, plain.lines);
        EXPECT_EQ(plain.details, GetDayNotes(c.y, c.m, c.d, true));
        DayPanel panel = BuildDayPanel(c.y, c.m, c.d, &holidays);
        EXPECT_EQ(panel.lines[7].text, c.panelNotes);
        DayPanel plainPanel = BuildDayPanel(c.y, c.m, c.d);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(panel.lines[i].text, plainPanel.lines[i].text);
        if (c.mark == HolidayKind::None) {
            EXPECT_EQ(panel.lines[7].text, plainPanel.lines[7].text);
            EXPECT_EQ(named.details, plain.details);
        }
        MonthView view = BuildMonthView(c.y, c.m, 0, &holidays);
        MonthView plainView = BuildMonthView(c.y, c.m, 0);
        for (int cell = 0; cell < kGridCells; ++cell) {
            const MonthCell& marked = view.cells[cell];
            EXPECT_EQ(plainView.cells[cell].holiday, HolidayKind::None);
            EXPECT_EQ(marked.note, plainView.cells[cell].note);
            if (marked.date == DayDate{c.y, c.m, c.d}) {
                EXPECT_EQ(marked.holiday, c.mark);
            }
        }
    }
}

// The user's own days take the cell's note in their colour, come first in the
// tip's details and the day's name, and fill the panel's notes line; today's
// panel tells those of the coming week.
TEST(DayTexts, OwnDaysInTheCellTipNameAndPanel)
{
    auto lunar = [](int month, int day, const char* name, int start = 0) {
        return OwnDay{OwnCalendar::Lunar, month, day, false, name, start, 0};
    };
    auto gregorian = [](int month, int day, const char* name, int start = 0) {
        return OwnDay{OwnCalendar::Gregorian, month, day, false, name, start, 0};
    };
    const COwnDays own({lunar(8, 3, "妈妈的生日", 1956), gregorian(5, 4, "结婚纪念日", 1998),
                        gregorian(5, 4, "小狗到家", 2020), lunar(8, 15, "全家团圆"),
                        gregorian(6, 1, "我亲爱的外婆的生日"), gregorian(6, 1, "儿童节聚会"),
                        gregorian(6, 2, "甲"), gregorian(6, 2, "乙"), gregorian(6, 2, "丙"),
                        gregorian(6, 2, "丁"), gregorian(6, 2, "戊")});
    const CHolidaySchedule holidays;
    struct Case {
        DayDate date;
        const char* cell;
        const char* details; // of the tip
        const char* panel;
    } const cases[] = {
        {{2026, 9, 13}, "妈妈的生日", "妈妈的生日（70岁） ", "妈妈的生日（70岁）"},
        {{2026, 5, 4},
         "结婚纪念日等",
         "结婚纪念日（28周年） 小狗到家（6周年） 劳动节假期 青年节 ",
         "结婚纪念日（28周年）等2个"},
        // Over 中秋节 and a holiday of the schedule; the tip still names them.
        {{2025, 10, 6},
         "全家团圆",
         "全家团圆 国庆节、中秋节假期 中秋节 老人节 国际住房日 ",
         "全家团圆"},
        {{2026, 6, 1},
         "我亲爱的等",
         "我亲爱的外婆的生日 儿童节聚会 国际儿童节 ",
         "我亲爱的外婆的生日等2个"}, // both would not fit
        {{2026, 6, 2}, "甲等", "甲 乙 丙 丁 戊 ", "甲 乙 丙 丁 戊"},
        {{2026, 6, 3}, "十八", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        const auto [y, m, d] = std::tuple(c.date.nYear, c.date.nMonth, c.date.nDay);
        const MonthView view = BuildMonthView(y, m, 0, &holidays, &own);
        const MonthCell& cell = view.cells[GetGridCellOf(y, m, d)];
        EXPECT_EQ(cell.note, c.cell);
        const bool ownDay = std::string(c.details) != "";
        EXPECT_EQ(cell.noteColor, ownDay ? ColorRole::Orange : ColorRole::Black);
        EXPECT_EQ(BuildDayTip(y, m, d, &holidays, &own).details, c.details);
        const std::string name = BuildDayName(y, m, d, &holidays, &own);
        const std::string details = c.details;
        EXPECT_TRUE(!ownDay || name.find(" " + details) != std::string::npos) << name;
        const PanelLine line = BuildDayPanel(y, m, d, &holidays, &own).lines[kPanelLines - 1];
        if (ownDay) {
            EXPECT_EQ(line.text, c.panel);
            EXPECT_EQ(line.color, ColorRole::Orange);
        } else {
            EXPECT_EQ(line.text, BuildDayPanel(y, m, d, &holidays).lines[kPanelLines - 1].text);
        }
    }

    struct Coming {
        DayDate selected;
        DayDate today;
        const char* panel;
    } const coming[] = {
        {{2026, 9, 10}, {2026, 9, 10}, "3天后：妈妈的生日"},
        {{2026, 9, 12}, {2026, 9, 12}, "1天后：妈妈的生日"},
        {{2026, 5, 1}, {2026, 5, 1}, "3天后：结婚纪念日、小狗到家"},
        {{2026, 9, 13}, {2026, 9, 13}, "妈妈的生日（70岁）"}, // today's own first
        {{2026, 9, 6}, {2026, 9, 6}, "7天后：妈妈的生日"},
        {{2026, 9, 5}, {2026, 9, 5}, ""},  // eight days on
        {{2026, 9, 10}, {2026, 9, 9}, ""}, // not today
    };
    for (const Coming& c : coming) {
        SCOPED_TRACE(DateText(c.selected));
        const PanelLine line = BuildDayPanel(c.selected.nYear, c.selected.nMonth, c.selected.nDay,
                                             &holidays, &own, c.today)
                                   .lines[kPanelLines - 1];
        if (*c.panel) {
            EXPECT_EQ(line.text, c.panel);
            EXPECT_EQ(line.color, ColorRole::Orange);
        } else {
            EXPECT_EQ(line.text,
                      BuildDayPanel(c.selected.nYear, c.selected.nMonth, c.selected.nDay, &holidays)
                          .lines[kPanelLines - 1]
                          .text);
        }
    }
}

// The panel's holiday line says that a year's schedule is still to be
// imported, in dark grey, for a day after the schedule's last year up to
// the year after today's; elsewhere the line is as without today's year.
TEST(DayPanel, AYearWithoutItsScheduleSaysSo)
{
    const int last = LastBuiltInHolidayYear();
    const CHolidaySchedule builtIn;
    CHolidaySchedule withNextYear;
    withNextYear.Merge(std::vector<HolidayFile>{
        {{{(last + 1) * 10000 + 101, HolidayKind::Off, "元旦", (last + 1) * 10000 + 101}},
         {},
         {}}});
    struct Case {
        const char* what;
        const CHolidaySchedule* holidays;
        int year;
        int thisYear;
        bool says;
    } const cases[] = {
        {"the year after the last, this year the last", &builtIn, last + 1, last, true},
        {"the year after the last, this year", &builtIn, last + 1, last + 1, true},
        {"two years on: not yet published", &builtIn, last + 2, last, false},
        {"two years on, next year", &builtIn, last + 2, last + 1, true},
        {"the last year", &builtIn, last, last, false},
        {"an earlier year", &builtIn, last - 3, last + 1, false},
        {"today not given", &builtIn, last + 1, 0, false},
        {"no schedule", nullptr, last + 1, last, false},
        {"the year loaded from a file", &withNextYear, last + 1, last, false},
        {"the year after that one", &withNextYear, last + 2, last + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const DayDate& date : {DayDate{c.year, 1, 1}, DayDate{c.year, 3, 3}}) {
            SCOPED_TRACE(DateText(date));
            const DayPanel panel =
                BuildDayPanel(date.nYear, date.nMonth, date.nDay, c.holidays, nullptr,
                              DayDate{c.thisYear, c.thisYear ? 6 : 0, c.thisYear ? 1 : 0});
            const DayPanel plain = BuildDayPanel(date.nYear, date.nMonth, date.nDay, c.holidays);
            for (int i = 0; i < kPanelLines - 1; ++i)
                EXPECT_EQ(panel.lines[i].text, plain.lines[i].text);
            const PanelLine& line = panel.lines[kPanelLines - 1];
            if (c.says) {
                EXPECT_EQ(line.text, std::to_string(c.year) + "年放假安排未载入");
                EXPECT_EQ(line.color, ColorRole::DarkGrey);
                ASSERT_EQ(line.runs.size(), 1u);
                EXPECT_EQ(line.runs[0].text, line.text);
                EXPECT_EQ(line.runs[0].color, ColorRole::DarkGrey);
            } else {
                EXPECT_EQ(line.text, plain.lines[kPanelLines - 1].text);
                EXPECT_EQ(line.color, plain.lines[kPanelLines - 1].color);
            }
        }
    }
}

// The grid's accessible name: the day told in full, in the tip's and the
// panel's words, with the schedule's name of the day when there is one.
TEST(DayName, TheDayToldInFull)
{
    const CHolidaySchedule holidays;
    struct Case {
        DayDate date;
        bool withSchedule;
        const char* name;
    } const cases[] = {
        {{2026, 12, 13},
         true,
         "2026年12月13日 星期日 农历十一月初五 丙午年 庚子月 辛酉日 "
         "南京大屠杀(1937年)纪念日！紧记血泪史！"},
        {{2009, 6, 23},
         false,
         "2009年6月23日 星期二 农历闰五月初一 己丑年 庚午月 己亥日 国际奥林匹克日"},
        {{2026, 2, 17},
         true,
         "2026年2月17日 星期二 农历正月初一 丙午年 庚寅月 壬戌日 春节假期 春节"},
        {{2026, 2, 17}, false, "2026年2月17日 星期二 农历正月初一 丙午年 庚寅月 壬戌日 春节"},
        // No notes: nothing after the stem-branch day. Before the table: no lunar part.
        {{2026, 2, 24}, true, "2026年2月24日 星期二 农历正月初八 丙午年 庚寅月 己巳日"},
        {{1644, 12, 31}, false, "1644年12月31日 星期六 甲申年 丙子月 丁巳日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        // The almanac's words close the name (they have tests of their own).
        const DayAlmanac almanac = GetDayAlmanac(c.date.nYear, c.date.nMonth, c.date.nDay);
        const std::string words =
            almanac.yi.empty() ? "" : " 宜：" + almanac.yi + " 忌：" + almanac.ji;
        EXPECT_EQ(BuildDayName(c.date.nYear, c.date.nMonth, c.date.nDay,
                               c.withSchedule ? &holidays : nullptr),
                  c.name + words);
        EXPECT_EQ(words.empty(), c.date.nYear < kFirstLunarYear);
    }
}

// A festival name outside its years is on none of the day's texts: the cell,
// the panel, the tip and the name the grid gives screen readers.
TEST(DayTexts, FestivalsOnlyInTheirYears)
{
    struct Case {
        DayDate date;
        const char* shown; // the first name of the day, or nullptr
        std::vector<std::string> hidden;
    } const cases[] = {
        // 香港回归纪念日 from 1997, 世界建筑日 until 1995.
        {{1996, 7, 1}, "中共诞辰", {"香港回归纪念日", "世界建筑日"}},
        {{1997, 7, 1}, "香港回归纪念日", {"世界建筑日"}},
        {{1949, 10, 1}, nullptr, {"国庆节", "世界音乐日", "国际老人节"}},
        {{1950, 10, 1}, "国庆节", {"世界音乐日", "国际老人节"}},
        {{1999, 5, 2}, nullptr, {"劳动节假日"}},
        {{2000, 5, 2}, "劳动节假日", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        const int year = c.date.nYear, month = c.date.nMonth, day = c.date.nDay;
        auto has = [](const std::string& text, const std::string& name) {
            return text.find(name) != std::string::npos;
        };
        std::string panel;
        for (const PanelLine& line : BuildDayPanel(year, month, day).lines)
            panel += line.text + '\n';
        const std::string texts[] = {
            panel,
            BuildDayTip(year, month, day).details,
            BuildDayName(year, month, day),
        };
        // The cell keeps a note's first four characters.
        const std::string cell =
            BuildMonthView(year, month, day).cells[GetGridCellOf(year, month, day)].note;
        for (const std::string& text : texts) {
            if (c.shown) {
                EXPECT_TRUE(has(text, c.shown)) << text;
            }
            for (const std::string& name : c.hidden)
                EXPECT_FALSE(has(text, name)) << text;
        }
        if (c.shown) {
            EXPECT_TRUE(has(cell, std::string(c.shown).substr(0, 8))) << cell;
        }
        for (const std::string& name : c.hidden)
            EXPECT_FALSE(has(cell, name.substr(0, 8))) << cell;
    }
}

// The cell of each day of every month of the grid's reach is the cell that
// shows it.
TEST(MonthView, CellOfEveryDayIsTheCellThatShowsIt)
{
    for (int year = kFirstLunarYear - 1; year <= kLastLunarYear + 1; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= SolarMonthDays(year, month); ++day) {
                const int cell = GetGridCellOf(year, month, day);
                ASSERT_GE(cell, 0);
                ASSERT_LT(cell, kGridCells);
                ASSERT_EQ(GetGridCellDate(year, month, cell), (DayDate{year, month, day}))
                    << year << "-" << month << "-" << day;
            }
        }
    }
    // A date that does not exist has the first cell, never one outside the grid.
    for (int y : {INT_MIN, 0, 2026, INT_MAX})
        for (int m : {INT_MIN, 0, 2, 13, INT_MAX})
            for (int d : {INT_MIN, 0, 30, 32, INT_MAX})
                if (!IsValidDate(y, m, d)) {
                    EXPECT_EQ(GetGridCellOf(y, m, d), 0) << y << "-" << m << "-" << d;
                }
    // The first and last months an int can name: the days beyond are empty
    // cells, the month's own days as always (the sanitizers watch the rest).
    const MonthView first = BuildMonthView(INT_MIN, 1, 1);
    const MonthView last = BuildMonthView(INT_MAX, 12, 31);
    const int lead = DayOfWeek(INT_MIN, 1, 1);
    for (int cell = 0; cell < lead; ++cell)
        EXPECT_EQ(first.cells[cell].date, DayDate{}) << cell;
    EXPECT_EQ(first.cells[lead].date, (DayDate{INT_MIN, 1, 1}));
    const int end = DayOfWeek(INT_MAX, 12, 1) + 31; // the cell after the 31st
    EXPECT_EQ(last.cells[end - 1].date, (DayDate{INT_MAX, 12, 31}));
    for (int cell = end; cell < kGridCells; ++cell)
        EXPECT_EQ(last.cells[cell].date, DayDate{}) << cell;
}

// A day of the Qing has its reign year, counted by lunar years, in the
// panel's lunar line, the tip and the name; the header counts the Gregorian
// year as the lunar year of its number up to 1911, from 1912 as the Republic.
TEST(DayTexts, ReignYearsOfTheQing)
{
    struct Case {
        DayDate date;
        const char* panel; // line 6
        const char* tip;   // line 3
        const char* lunar; // in the name
        const char* header;
    } const cases[] = {
        {{1645, 1, 28}, "顺治二年 正月小 初一", "顺治二年1月1日", "顺治二年正月初一", "顺治2年"},
        {{1862, 1, 29},
         "咸丰十一年 十二月大 三十",
         "咸丰十一年12月30日",
         "咸丰十一年十二月三十",
         "同治元年"},
        {{1862, 1, 30}, "同治元年 正月大 初一", "同治元年1月1日", "同治元年正月初一", "同治元年"},
        // Still 同治 after the Gregorian year has turned.
        {{1875, 1, 20},
         "同治十三年 十二月小 十三",
         "同治十三年12月13日",
         "同治十三年十二月十三",
         "光绪元年"},
        {{1875, 2, 5},
         "同治十三年 十二月小 廿九",
         "同治十三年12月29日",
         "同治十三年十二月廿九",
         "光绪元年"},
        {{1875, 2, 6}, "光绪元年 正月大 初一", "光绪元年1月1日", "光绪元年正月初一", "光绪元年"},
        {{1884, 9, 21}, "光绪十年 八月大 初三", "光绪十年8月3日", "光绪十年八月初三", "光绪10年"},
        {{1906, 6, 21},
         "光绪三十二年 闰四月大 三十",
         "光绪三十二年闰4月30日",
         "光绪三十二年闰四月三十",
         "光绪32年"},
        {{1909, 1, 21},
         "光绪三十四年 十二月大 三十",
         "光绪三十四年12月30日",
         "光绪三十四年十二月三十",
         "宣统元年"},
        {{1909, 1, 22}, "宣统元年 正月小 初一", "宣统元年1月1日", "宣统元年正月初一", "宣统元年"},
        // The Republic on the Gregorian side, the lunar year still 宣统三年.
        {{1912, 1, 1},
         "宣统三年 十一月大 十三",
         "宣统三年11月13日",
         "宣统三年十一月十三",
         "民国元年"},
        {{1912, 2, 17},
         "宣统三年 十二月大 三十",
         "宣统三年12月30日",
         "宣统三年十二月三十",
         "民国元年"},
        {{1912, 2, 18}, "农历　正月大 初一日", "农历 1 月 1 日", "农历正月初一", "民国元年"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        const DayPanel panel = BuildDayPanel(c.date.nYear, c.date.nMonth, c.date.nDay);
        EXPECT_EQ(panel.lines[5].text, c.panel);
        const DayTip tip = BuildDayTip(c.date.nYear, c.date.nMonth, c.date.nDay);
        EXPECT_EQ(tip.lines[2], c.tip);
        const std::string name = BuildDayName(c.date.nYear, c.date.nMonth, c.date.nDay);
        EXPECT_NE(name.find(std::string(" ") + c.lunar + " "), std::string::npos) << name;
        const std::string header = BuildMonthView(c.date.nYear, c.date.nMonth, 1).header;
        EXPECT_EQ(header.substr(0, header.find(' ')), c.header);
    }
}

// The longest reign years still fit: the panel's line in the panel's width,
// the tip's in the tip's, which is its stem-branch line and a blank.
TEST(DayTexts, EveryDayOfTheQingFitsThePanelAndTheTip)
{
    size_t longestPanel = 0;
    size_t longestTip = 0;
    for (DayDate date{1645, 1, 28}; !(date == DayDate{1912, 2, 18}); date = NextDay(date)) {
        const DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay);
        const DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay);
        ASSERT_LE(panel.lines[5].text.size(), kPanelLineBytes) << DateText(date);
        ASSERT_LE(tip.lines[2].size(), tip.lines[3].size() + 1) << DateText(date);
        longestPanel = std::max(longestPanel, panel.lines[5].text.size());
        longestTip = std::max(longestTip, tip.lines[2].size());
    }
    // Filled to the last byte: 康熙二十一年 十一月大 初一, 光绪三十二年闰4月30日.
    EXPECT_EQ(longestPanel, kPanelLineBytes);
    EXPECT_EQ(longestTip, 21u);
}

// A day of a month whose first day may move says so in the panel and the
// tip, with the other first day; the days around it say nothing.
TEST(DayTexts, FragileMonthsSaySo)
{
    const char* const panelText = "本月初一或为2057年9月28日";
    const std::string tipText = std::string(panelText) + "（朔在午夜前后） ";
    int said = 0;
    for (DayDate date{2057, 9, 1}; !(date == DayDate{2057, 11, 1}); date = NextDay(date)) {
        SCOPED_TRACE(DateText(date));
        const PanelLine notes = BuildDayPanel(date.nYear, date.nMonth, date.nDay).lines[7];
        const DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay);
        const std::string name = BuildDayName(date.nYear, date.nMonth, date.nDay);
        // 九月 of lunar 2057: 09-29 to 10-27.
        const bool fragile = DaysBetween(date.nYear, date.nMonth, date.nDay, 2057, 9, 29) >= 0 &&
                             DaysBetween(date.nYear, date.nMonth, date.nDay, 2057, 10, 27) <= 0;
        said += fragile;
        if (fragile) {
            EXPECT_EQ(notes.text, panelText);
            EXPECT_EQ(notes.color, ColorRole::DarkGrey);
            EXPECT_EQ(tip.details.substr(tip.details.size() - tipText.size()), tipText);
            EXPECT_NE(name.find(panelText), std::string::npos);
        } else {
            EXPECT_EQ(notes.text.find("本月初一"), std::string::npos);
            EXPECT_EQ(tip.details.find("本月初一"), std::string::npos);
            EXPECT_EQ(name.find("本月初一"), std::string::npos);
        }
    }
    EXPECT_EQ(said, 29);
    // A later first day, in a leap month; the user's own day still comes first.
    EXPECT_EQ(BuildDayPanel(2221, 6, 20).lines[7].text, "本月初一或为2221年5月23日");
    const COwnDays ownDays({OwnDay{OwnCalendar::Gregorian, 10, 1, false, "生日"}});
    EXPECT_EQ(BuildDayPanel(2057, 10, 1, nullptr, &ownDays).lines[7].text, "生日");
}
