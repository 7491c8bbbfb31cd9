// The dates of a notice as it writes them ("2025年12月31日", "1月29日", "29日",
// "二〇二五年十一月四日") and the checks of their annotations ("（星期六）",
// "（农历腊月二十八、周日）"). Internal to the notice reader; the rules they
// follow are told at the head of holiday_notice.cpp.
#pragma once

#include "holiday_chars.h"
#include "holiday_day.h"

#include <string>
#include <vector>

namespace holiday_reading {

int MakeDate(int year, int month, int day);
bool IsWeekend(int date);

// What an item's earlier dates tell a later one that leaves out its year or
// month.
struct DateContext {
    int noticeYear = 0;
    bool newYearItem = false; // a December date without a year is of the year before
    int lastYear = 0;
    int lastMonth = 0;
    // The last range read (yyyymmdd): a day without a month that lies in it
    // under its first month is of that month ("1月29日—2月4日…其中29日").
    int rangeFirst = 0, rangeLast = 0;
};

// A date as the notice wrote it, year and month filled in from the context.
struct WrittenDate {
    int y = 0, m = 0, d = 0;
    int line = 0;
    bool noMonth = false; // a day without a month and none named before
    int Date() const { return MakeDate(y, m, d); }
    bool Valid() const { return !noMonth && y > 0 && IsValidDate(y, m, d); }
};

// "[YYYY年][M月]D日" at i ("号" for "日" after a month): the index after it,
// else kNotFound. A date read becomes the context's last.
std::size_t ReadDateAt(const CanonicalText& text, std::size_t i, DateContext& ctx,
                       WrittenDate& out);
// Whether text has a date outside parentheses.
bool HasDate(const CanonicalText& text);

// "YYYY年" at i: the year, else 0.
int YearAt(const CanonicalText& text, std::size_t i);
// The first "YYYY年" in text, else 0.
int FirstYear(const CanonicalText& text);
// A whole line that is a date, "2019年11月21日" or "二〇〇六年十二月十四日":
// yyyymmdd, else 0.
int WholeLineDate(const CanonicalText& text);

// A date as a fault names it: "5月9日", with its year where that is not the
// notice's.
std::string DateText(const WrittenDate& date, int noticeYear);
std::string DateText(int date, int noticeYear);
// The fault of a date that names no day.
HolidayFault DateFault(const WrittenDate& date, int noticeYear);

// The faults of an annotation ("星期六", "农历腊月二十八、周日") of a date;
// an annotation of neither kind is prose and checks nothing.
void CheckAnnotation(const CanonicalText& note, const WrittenDate& date, int noticeYear,
                     std::vector<HolidayFault>& faults);

} // namespace holiday_reading
