#include "grid_keys.h"

#include "calendar_engine.h"

#include <algorithm>
#include <tuple>

namespace {

bool IsInKeyRange(const DayDate& date)
{
    auto order = [](const DayDate& d) { return std::tuple(d.nYear, d.nMonth, d.nDay); };
    return IsValidDate(date.nYear, date.nMonth, date.nDay) &&
           order(date) >= order(kFirstGridKeyDate) && order(date) <= order(kLastGridKeyDate);
}

// Precondition: date is real and its year within a year of the range, so
// nothing here can overflow. days: -7..7.
DayDate AddDays(DayDate date, int days)
{
    date.nDay += days; // -6..38
    if (date.nDay < 1) {
        if (--date.nMonth < 1) {
            date.nMonth = 12;
            --date.nYear;
        }
        date.nDay += SolarMonthDays(date.nYear, date.nMonth);
    } else if (const int length = SolarMonthDays(date.nYear, date.nMonth); date.nDay > length) {
        date.nDay -= length;
        if (++date.nMonth > 12) {
            date.nMonth = 1;
            ++date.nYear;
        }
    }
    return date;
}

// months: -12..12; the day is limited to the new month's length.
DayDate AddMonths(DayDate date, int months)
{
    const int index = date.nMonth - 1 + months; // -12..23
    date.nYear += index < 0 ? -1 : index / 12;
    date.nMonth = (index + 12) % 12 + 1;
    date.nDay = std::min(date.nDay, SolarMonthDays(date.nYear, date.nMonth));
    return date;
}

} // namespace

std::optional<DayDate> DateAfterGridKey(DayDate date, GridKey key, bool ctrl, DayDate today)
{
    DayDate to;
    if (ctrl && key == GridKey::Home) {
        to = today;
    } else if (ctrl && key != GridKey::PageUp && key != GridKey::PageDown) {
        return std::nullopt;
    } else {
        // A day whose year is further than one year from the range cannot
        // reach it by any other key; stopping here also keeps the sums small.
        if (!IsValidDate(date.nYear, date.nMonth, date.nDay) ||
            date.nYear < kFirstGridKeyDate.nYear - 1 || date.nYear > kLastGridKeyDate.nYear + 1)
            return std::nullopt;
        switch (key) {
        case GridKey::Left: to = AddDays(date, -1); break;
        case GridKey::Right: to = AddDays(date, 1); break;
        case GridKey::Up: to = AddDays(date, -7); break;
        case GridKey::Down: to = AddDays(date, 7); break;
        case GridKey::PageUp: to = AddMonths(date, ctrl ? -12 : -1); break;
        case GridKey::PageDown: to = AddMonths(date, ctrl ? 12 : 1); break;
        case GridKey::Home: to = {date.nYear, date.nMonth, 1}; break;
        case GridKey::End:
            to = {date.nYear, date.nMonth, SolarMonthDays(date.nYear, date.nMonth)};
            break;
        default: return std::nullopt;
        }
    }
    if (!IsInKeyRange(to))
        return std::nullopt;
    return to;
}
