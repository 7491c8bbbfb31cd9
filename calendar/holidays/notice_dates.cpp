// A notice's dates as written, and the checks of their weekday and lunar
// annotations (see notice_dates.h).
#include "notice_dates.h"

#include <algorithm>

namespace holiday_reading {

// Packs a date as yyyymmdd with no check of its parts: 2025, 1, 29 gives 20250129, so packed dates
// compare in date order.
int MakeDate(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

namespace {

int Weekday(int date)
{
    return DayOfWeek(date / 10000, date / 100 % 100, date % 100);
}

// The month a day without one takes: the month last named, or the first
// month of the last range where only that puts the day inside the range.
void TakeMonth(const DateContext& ctx, WrittenDate& date)
{
    // A day without a month takes the last year and month read; rangeFirst 0 means no range has
    // been read, and then nothing else is tried.
    date.y = ctx.lastYear, date.m = ctx.lastMonth;
    if (ctx.rangeFirst == 0)
        return;
    const auto inRange = [&](int y, int m) {
        return IsValidDate(y, m, date.d) && MakeDate(y, m, date.d) >= ctx.rangeFirst &&
               MakeDate(y, m, date.d) <= ctx.rangeLast;
    };
    // The range's first month wins only where the last month fails: after "1月29日—2月4日" in 2025,
    // "29日" would be 20250229, which does not exist, while 20250129 lies in the range, so the day
    // becomes January 29.
    const int y = ctx.rangeFirst / 10000, m = ctx.rangeFirst / 100 % 100;
    if (!inRange(date.y, date.m) && inRange(y, m))
        date.y = y, date.m = m;
}

} // namespace

bool IsWeekend(int date)
{
    const int w = Weekday(date);
    return w == 0 || w == 6;
}

// A start right after a digit is the middle of a number, so "12日" is read only from its "1". A
// year needs exactly four digits, at least 1000, and a month after it; a month and a day each take
// at most two digits.
std::size_t ReadDateAt(const CanonicalText& text, std::size_t i, DateContext& ctx, WrittenDate& out)
{
    if (i >= text.size() || (i > 0 && IsDigit(text[i - 1])))
        return kNotFound;
    std::size_t n = 0;
    int value = DigitsAt(text, i, n);
    if (n == 0)
        return kNotFound;
    int y = 0, m = 0;
    std::size_t j = i;
    if (MatchesAt(text, j + n, "年")) {
        if (n != 4 || value < 1000)
            return kNotFound;
        y = value;
        j += n + 1;
        value = DigitsAt(text, j, n);
        if (n == 0 || !MatchesAt(text, j + n, "月"))
            return kNotFound;
    }
    if (MatchesAt(text, j + n, "月")) {
        if (n > 2)
            return kNotFound;
        m = value;
        j += n + 1;
        value = DigitsAt(text, j, n);
        if (n == 0)
            return kNotFound;
    }
    // "号" only where a month is known: "〔2015〕3号" is a document's number.
    if (n > 2 || !(MatchesAt(text, j + n, "日") ||
                   (MatchesAt(text, j + n, "号") && (m != 0 || ctx.lastMonth != 0))))
        return kNotFound;
    // Cleared first, so the line, noMonth and parts of an earlier date never carry into this one.
    out = {};
    out.line = text[i].line;
    out.d = value;
    // With no month here and none before, the date is returned with noMonth set and the context
    // left as it was; DateFault later names the missing month.
    if (m == 0) {
        if (ctx.lastMonth == 0) {
            out.noMonth = true;
            return j + n + 1;
        }
        TakeMonth(ctx, out);
        y = out.y, m = out.m;
    } else if (y == 0) {
        y = ctx.noticeYear;
        if (ctx.newYearItem && m == 12 && y > 0)
            --y;
    }
    // The context takes this date even where it does not exist, so the dates after it fill in from
    // it.
    out.y = y, out.m = m;
    ctx.lastYear = y, ctx.lastMonth = m;
    return j + n + 1;
}

// The context carries from one position to the next, so a "号" date after an earlier month still
// counts. Dates inside parentheses are never tried, and an unmatched ')' leaves the depth at 0.
bool HasDate(const CanonicalText& text)
{
    DateContext ctx;
    ctx.noticeYear = 2000;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsAscii(text[i], '('))
            ++depth;
        else if (IsAscii(text[i], ')'))
            depth = std::max(depth - 1, 0);
        WrittenDate date;
        if (depth == 0 && ReadDateAt(text, i, ctx, date) != kNotFound)
            return true;
    }
    return false;
}

// In "12025年" neither index gives a year: at 0 there are five digits, and at 1 a digit comes
// before.
int YearAt(const CanonicalText& text, std::size_t i)
{
    std::size_t n = 0;
    const int value = DigitsAt(text, i, n);
    if (n != 4 || (i > 0 && IsDigit(text[i - 1])) || !MatchesAt(text, i + n, "年"))
        return 0;
    return value >= 1000 ? value : 0;
}

int FirstYear(const CanonicalText& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const int year = YearAt(text, i))
            return year;
    }
    return 0;
}

// The year is four ASCII digits or four characters that ChineseDigit reads as 0..9. The month and
// the day are one or two ASCII digits, else a Chinese number. The text must end at "日":
// "2019年11月21日" gives 20191121, and a nonexistent day gives 0.
int WholeLineDate(const CanonicalText& text)
{
    std::size_t i = 0, n = 0;
    int year = DigitsAt(text, 0, n);
    if (n == 4) {
        i = 4;
    } else {
        year = 0;
        for (; i < 4 && i < text.size(); ++i) {
            const int d = ChineseDigit(text[i]);
            if (d < 0 || d > 9)
                return 0;
            year = year * 10 + d;
        }
        if (i < 4)
            return 0;
    }
    if (!MatchesAt(text, i++, "年"))
        return 0;
    auto number = [&](int& value) {
        value = DigitsAt(text, i, n);
        if (n == 0 || n > 2)
            value = ChineseNumberAt(text, i, n);
        if (value <= 0)
            return false;
        i += n;
        return true;
    };
    int month = 0, day = 0;
    if (!number(month) || !MatchesAt(text, i++, "月") || !number(day) ||
        !MatchesAt(text, i++, "日") || i != text.size())
        return 0;
    return IsValidDate(year, month, day) ? MakeDate(year, month, day) : 0;
}

// The year is shown only where it differs from the notice's: with notice year 2025, 20250509 reads
// "5月9日" and 20241231 reads "2024年12月31日".
std::string DateText(const WrittenDate& date, int noticeYear)
{
    std::string s;
    if (date.y != noticeYear)
        s = std::to_string(date.y) + "年";
    return s + std::to_string(date.m) + "月" + std::to_string(date.d) + "日";
}

std::string DateText(int date, int noticeYear)
{
    WrittenDate written;
    written.y = date / 10000, written.m = date / 100 % 100, written.d = date % 100;
    return DateText(written, noticeYear);
}

HolidayFault DateFault(const WrittenDate& date, int noticeYear)
{
    // A date with noMonth is faulted for its missing month; any other date is faulted as a day
    // that does not exist.
    return {date.line, date.noMonth ? std::string("日期没有月份")
                                    : "没有" + DateText(date, noticeYear) + "这一天"};
}

namespace {

// "星期六", "周日", "礼拜天": 0 (Sunday)..6, else -1.
int WeekdayOf(const CanonicalText& part)
{
    // The part must be the prefix plus exactly one character, so "星期六" gives 6, "周天" gives 0, and
    // "星期六上午" gives -1.
    std::size_t at = 0;
    if (MatchesAt(part, 0, "星期") || MatchesAt(part, 0, "礼拜"))
        at = 2;
    else if (MatchesAt(part, 0, "周"))
        at = 1;
    else
        return -1;
    if (part.size() != at + 1)
        return -1;
    static const char* const kDays[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int d = 0; d < 7; ++d) {
        if (MatchesAt(part, at, kDays[d]))
            return d;
    }
    if (MatchesAt(part, at, "天"))
        return 0;
    return -1;
}

// A lunar day name at i ("初七", "十一", "二十", "廿八", "二十八", "三十"):
// 1..30 and its length, else 0.
int LunarDayAt(const CanonicalText& text, std::size_t i, std::size_t& count)
{
    // "初" takes the digit after it, and "廿" takes 1..9 to give 21..29. Any other start is read as
    // a Chinese number and kept only if it is 10..30, so "十一" gives 11.
    if (MatchesAt(text, i, "初")) {
        const int d = i + 1 < text.size() ? ChineseDigit(text[i + 1]) : -1;
        count = 2;
        return d >= 1 ? d : 0;
    }
    if (MatchesAt(text, i, "廿")) {
        const int d = i + 1 < text.size() ? ChineseDigit(text[i + 1]) : -1;
        count = 2;
        return d >= 1 && d <= 9 ? 20 + d : 0;
    }
    const int value = ChineseNumberAt(text, i, count);
    return value >= 10 && value <= 30 ? value : 0;
}

// "农历腊月二十八" (or "阴历…"), "正月初七", "除夕", "春节", "大年初一": the
// lunar month and day (month 12, day 0 for 除夕); false for another text.
bool LunarOf(const CanonicalText& part, int& month, int& day, bool& leap)
{
    // An optional "即" and then "农历" or "阴历" may come first. 除夕, 春节 and 大年初一 must fill the rest of
    // the part. Otherwise an optional 闰, a month by name or number, and a day that ends the part.
    std::size_t i = 0;
    if (MatchesAt(part, i, "即"))
        ++i;
    if (MatchesAt(part, i, "农历") || MatchesAt(part, i, "阴历"))
        i += 2;
    leap = false;
    const CanonicalText rest = Slice(part, i);
    if (Equals(rest, "除夕")) {
        month = 12, day = 0;
        return true;
    }
    if (Equals(rest, "春节") || Equals(rest, "大年初一")) {
        month = 1, day = 1;
        return true;
    }
    if (MatchesAt(part, i, "闰"))
        leap = true, ++i;
    if (MatchesAt(part, i, "正月")) {
        month = 1, i += 2;
    } else if (MatchesAt(part, i, "冬月")) {
        month = 11, i += 2;
    } else if (MatchesAt(part, i, "腊月")) {
        month = 12, i += 2;
    } else {
        std::size_t n = 0;
        month = ChineseNumberAt(part, i, n);
        if (month < 1 || month > 12 || !MatchesAt(part, i + n, "月"))
            return false;
        i += n + 1;
    }
    std::size_t n = 0;
    day = LunarDayAt(part, i, n);
    return day > 0 && i + n == part.size();
}

// Whether a valid date is the lunar day (day 0: 除夕, the day before 正月初一);
// true outside the engine's range, where nothing can be told.
bool IsLunarDay(const WrittenDate& date, int month, int day, bool leap)
{
    // SolarToLunar leaving nYear at 0 marks a date it cannot place, and such a date passes. A day
    // 1..30 must match the lunar month, day and leap flag. Day 0 (除夕) holds when the next solar
    // day is a non-leap 正月初一.
    LunarDate lunar;
    lunar.nYear = date.y, lunar.nMonth = date.m, lunar.nDay = date.d;
    SolarToLunar(lunar);
    if (lunar.nYear == 0)
        return true;
    if (day != 0)
        return lunar.nMonth == month && lunar.nDay == day && lunar.bLeap == leap;
    const int next = ShiftDate(date.Date(), 1);
    LunarDate after;
    after.nYear = next / 10000, after.nMonth = next / 100 % 100, after.nDay = next % 100;
    SolarToLunar(after);
    return after.nMonth == 1 && after.nDay == 1 && !after.bLeap;
}

} // namespace

// A date that does not exist has no weekday or lunar day, so it checks nothing. The loop runs to i
// == size so that the last part is checked too. Each part cut at ',' or '、' is checked on its own,
// and a mismatch gives a fault such as "5月9日不是星期六".
void CheckAnnotation(const CanonicalText& note, const WrittenDate& date, int noticeYear,
                     std::vector<HolidayFault>& faults)
{
    if (!date.Valid())
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= note.size(); ++i) {
        if (i < note.size() && !IsAscii(note[i], ',') && !MatchesAt(note, i, "、"))
            continue;
        const CanonicalText part = Slice(note, start, i);
        start = i + 1;
        const int weekday = WeekdayOf(part);
        int month = 0, day = 0;
        bool leap = false;
        bool same = true;
        if (weekday >= 0)
            same = weekday == Weekday(date.Date());
        else if (LunarOf(part, month, day, leap))
            same = IsLunarDay(date, month, day, leap);
        // else prose ("即农历大年初一至初七"): nothing to check
        if (!same)
            faults.push_back({date.line, DateText(date, noticeYear) + "不是" + ToGbk(part)});
    }
}

} // namespace holiday_reading
