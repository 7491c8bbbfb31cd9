/*
 * Connects the own days with the dialog and with the file on disk. OwnDayRows turns the days into
 * rows sorted by how soon each one comes next, using NextOwnDay. A day goes into the form through
 * OwnDayFormOf and comes back through ReadOwnDayForm, which reads the chosen or typed month and
 * day against the same item lists and checks the result with OwnDayFault. SwitchOwnDayForm
 * relabels the month and day when the calendar changes. EditOwnDaysFile then merges the edited
 * days into the old bytes by line number and keeps the bytes of every untouched line.
 */
#include "own_days_edit.h"

#include "calendar_engine.h"
#include "format.h"
#include "text_bytes.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kMonths = 12;
constexpr int kLunarDays = 30;
constexpr int kGregorianDays = 31;

std::string_view WithoutUnit(std::string_view text, std::initializer_list<std::string_view> units)
{
    // The first unit that ends the text is cut off. A text no longer than the unit, such as "月"
    // alone, is kept whole.
    for (std::string_view unit : units)
        if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit)
            return text.substr(0, text.size() - unit.size());
    return text;
}

// An item's number (from 1), with or without the unit after it ("八月",
// "八"), or a number typed so; -1 for anything else. At most three digits:
// the form's numbers are small, and a larger one is refused as the number
// it is.
int ReadNumber(std::string_view typed, const std::vector<std::string>& items,
               std::initializer_list<std::string_view> units)
{
    const std::string_view text = Trim(typed);
    const std::string_view number = WithoutUnit(text, units);
    // An item matches as shown, or with its unit cut off from both sides: with the Gregorian
    // items, "8" and "8月" both give 8.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text || WithoutUnit(items[i], units) == number)
            return static_cast<int>(i) + 1;
    // Text that is not an item is read as a number of up to three digits. So "100" gives 100,
    // which OwnDayFault then refuses, while "1000" or a word gives -1.
    if (!IsDigits(number, 3))
        return -1;
    return DigitsValue(number);
}

int FormMonth(const OwnDayForm& form)
{
    return ReadNumber(form.month, OwnDayMonthItems(form.calendar), {"月"});
}

int FormDay(const OwnDayForm& form)
{
    return ReadNumber(form.day, OwnDayDayItems(form.calendar), {"日", "号"});
}

// The item of a number, or the number where the list has none.
std::string ItemOf(const std::vector<std::string>& items, int number)
{
    // Number 13 against twelve month items gives "13", so the form shows what the day holds.
    return number >= 1 && number <= static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(number - 1)]
               : Format("%d", number);
}

bool SameDay(const OwnDay& a, const OwnDay& b)
{
    // Compares every field but nLine, so an edited day that only moved in the list still counts as
    // unchanged.
    return a.calendar == b.calendar && a.nMonth == b.nMonth && a.nDay == b.nDay &&
           a.bLeap == b.bLeap && a.name == b.name && a.nStartYear == b.nStartYear;
}

} // namespace

std::string OwnDayDateName(const OwnDay& day)
{
    // The day bound is 31 for both calendars; outside it the name is empty.
    if (day.nMonth < 1 || day.nMonth > kMonths || day.nDay < 1 || day.nDay > kGregorianDays)
        return {};
    if (day.calendar == OwnCalendar::Gregorian)
        return Format("公历%d月%d日", day.nMonth, day.nDay);
    // Lunar day 31 has no name: the number stands for it.
    const std::string dayName =
        day.nDay <= kLunarDays ? GetLunarDayName(day.nDay) : Format("%d日", day.nDay);
    return std::string("农历") + (day.bLeap ? "闰" : "") + GetLunarMonthName(day.nMonth) + "月" +
           dayName;
}

std::vector<OwnDayRow> OwnDayRows(const std::vector<OwnDay>& days, DayDate today)
{
    std::vector<OwnDayRow> rows;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const OwnDay& day = days[i];
        OwnDayRow row;
        // nIndex keeps the day's place in days, because the rows are sorted below.
        row.nIndex = i;
        row.name = day.name;
        row.date = OwnDayDateName(day);
        if (day.nStartYear != 0)
            row.startYear = Format("%d", day.nStartYear);
        OwnDayOn next;
        if (NextOwnDay(day, today, next)) {
            const DayDate& d = next.date;
            // The number of days from today to the next date, which is 0 when that date is today.
            row.nDaysLeft =
                DaysBetween(d.nYear, d.nMonth, d.nDay, today.nYear, today.nMonth, today.nDay);
            row.next = Format("%d年%d月%d日 ", d.nYear, d.nMonth, d.nDay) +
                       GetWeekdayName(d.nYear, d.nMonth, d.nDay);
            row.remaining = row.nDaysLeft == 0 ? "今天" : Format("%d 天", row.nDaysLeft);
        }
        rows.push_back(std::move(row));
    }
    // -1 (none) after every count.
    auto key = [](const OwnDayRow& row) { return static_cast<unsigned>(row.nDaysLeft); };
    // The sort is stable, so rows with equal counts stay in the order of days.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const OwnDayRow& a, const OwnDayRow& b) { return key(a) < key(b); });
    return rows;
}

std::vector<std::string> OwnDayMonthItems(OwnCalendar calendar)
{
    std::vector<std::string> items;
    for (int month = 1; month <= kMonths; ++month)
        items.push_back(calendar == OwnCalendar::Lunar ? GetLunarMonthName(month) + "月"
                                                       : Format("%d月", month));
    return items;
}

std::vector<std::string> OwnDayDayItems(OwnCalendar calendar)
{
    std::vector<std::string> items;
    if (calendar == OwnCalendar::Lunar) {
        for (int day = 1; day <= kLunarDays; ++day)
            items.push_back(GetLunarDayName(day));
    } else {
        for (int day = 1; day <= kGregorianDays; ++day)
            items.push_back(Format("%d日", day));
    }
    return items;
}

std::string ReadOwnDayForm(const OwnDayForm& form, OwnDay& day)
{
    OwnDay read;
    read.calendar = form.calendar;
    // A leap mark counts only on a lunar form.
    read.bLeap = form.calendar == OwnCalendar::Lunar && form.bLeap;
    read.nMonth = FormMonth(form);
    if (read.nMonth < 0)
        return "请选择或填写月份";
    read.nDay = FormDay(form);
    if (read.nDay < 0)
        return "请选择或填写日期";
    if (!form.bNameFitsGbk)
        return "名称含有 GBK 无法表示的字符";
    read.name = Trim(form.name);
    const std::string_view year = Trim(form.startYear);
    // Anything but 1 to 4 digits of a year other than 0 is out of range,
    // as OwnDayFault says; -1 keeps it from meaning "none".
    if (!year.empty())
        read.nStartYear = IsDigits(year, 4) && DigitsValue(year) != 0 ? DigitsValue(year) : -1;
    std::string fault = OwnDayFault(read);
    // day changes only when the form reads as a good day.
    if (fault.empty())
        day = read;
    return fault;
}

std::string OwnDayStartYearHint(const OwnDayForm& form)
{
    if (form.calendar == OwnCalendar::Gregorian)
        return "可不填；填了便算岁数或周年";
    OwnDay day;
    OwnDayOn on;
    // A lunar start year is shown as the Gregorian date the day fell on in that year. A form that
    // does not read, a missing year, or a year the table lacks gives the plain hint instead.
    if (!ReadOwnDayForm(form, day).empty() || day.nStartYear <= 0 ||
        !FindOwnDay(day, day.nStartYear, on))
        return "农历年份，可不填";
    return Format("即公历%d年%d月%d日", on.date.nYear, on.date.nMonth, on.date.nDay);
}

OwnDayForm OwnDayFormOf(const OwnDay& day)
{
    OwnDayForm form;
    form.calendar = day.calendar;
    form.month = ItemOf(OwnDayMonthItems(day.calendar), day.nMonth);
    form.bLeap = day.bLeap;
    form.day = ItemOf(OwnDayDayItems(day.calendar), day.nDay);
    form.name = day.name;
    if (day.nStartYear != 0)
        form.startYear = Format("%d", day.nStartYear);
    return form;
}

OwnDayForm SwitchOwnDayForm(const OwnDayForm& form, OwnCalendar calendar)
{
    OwnDayForm switched = form;
    switched.calendar = calendar;
    // Switching to Gregorian clears the leap mark.
    switched.bLeap = calendar == OwnCalendar::Lunar && form.bLeap;
    // The month and day are read with the old calendar's items and written with the new calendar's
    // items. A value that does not read is left as typed.
    const int month = FormMonth(form);
    if (month >= 0)
        switched.month = ItemOf(OwnDayMonthItems(calendar), month);
    const int day = FormDay(form);
    if (day >= 0)
        switched.day = ItemOf(OwnDayDayItems(calendar), day);
    return switched;
}

std::string EditOwnDaysFile(std::string_view oldBytes, const std::vector<OwnDay>& edited,
                            const Utf8ToGbk& toGbk, const GbkToUtf8& toUtf8, std::string& newBytes)
{
    const FileLines file = ReadFileLines(oldBytes, toGbk);
    // A file that cannot be written back stops here with its message, and newBytes is left as it
    // was.
    if (!file.unwritable.empty())
        return file.unwritable;
    const OwnDaysFile read = ReadOwnDaysFile(oldBytes, toGbk);
    std::map<int, const OwnDay*> before; // the file's good lines by number
    // before maps the line numbers of the file's good days; only those lines can be replaced or
    // deleted.
    for (const OwnDay& day : read.days)
        before.emplace(day.nLine, &day);
    std::map<int, const OwnDay*> after;
    std::vector<const OwnDay*> added;
    for (const OwnDay& day : edited) {
        if (!before.count(day.nLine) || !after.emplace(day.nLine, &day).second)
            added.push_back(&day);
    }

    const FileEncoding encoding = file.encoding;
    // An empty old file gets a UTF-8 byte order mark; otherwise the file's own mark is kept.
    std::string out(oldBytes.empty() ? kUtf8Bom : file.bom);
    bool open = false; // the last line written has no line end
    for (std::size_t i = 0; i < file.raw.size(); ++i) {
        const std::string_view raw = file.raw[i];
        const int line = static_cast<int>(i) + 1;
        const auto old = before.find(line);
        // Comments, blank lines and faulty lines pass through unchanged.
        if (old == before.end()) {
            out += raw;
        } else if (const auto now = after.find(line); now == after.end()) {
            // Deleted lines skip the update of open, so open always follows the last line actually
            // written.
            continue; // deleted
        } else if (SameDay(*old->second, *now->second)) {
            // An unchanged day keeps its original bytes, spacing included.
            out += raw;
        } else {
            out += EncodeLine(OwnDayLine(*now->second), encoding, toUtf8);
            // The rewritten line keeps the old line's ending.
            out += LineEndOf(raw, encoding);
        }
        open = !EndsWithLf(raw, encoding);
    }
    // If the last line has no line end, it gets the file's line end first, so the first added day
    // starts on a line of its own.
    if (!added.empty() && open)
        out += EncodeLine(file.eol, encoding, toUtf8);
    for (const OwnDay* day : added)
        out += EncodeLine(OwnDayLine(*day) + file.eol, encoding, toUtf8);
    newBytes = std::move(out);
    return {};
}
