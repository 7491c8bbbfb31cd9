/*
 * Works out, from a read holiday file, which days of a merged schedule that file decides. The
 * constructor sorts each notice and line into sets: years replaced whole, holiday dates and day
 * dates that amendments or faulty notices change, named and extended holidays, every date named,
 * and the 无 lines. DaysIn scans a span of years in the merged schedule and keeps the days that
 * match those sets. Years and Extends answer from the same state, which the const methods never
 * change.
 */
#include "holiday_scope.h"

#include <algorithm>

CHolidayScope::CHolidayScope(const HolidayFile& source)
{
    for (const HolidayNotice& notice : source.notices) {
        // A notice read with a fault decides only the holidays it read.
        const bool wholeYear = !notice.bAmendment && !notice.bFaulty;
        // Faulty year notices count here too, so Years still spans them though m_wholeYears leaves
        // them out.
        if (!notice.bAmendment)
            m_noticeYears.insert(notice.nYear);
        if (wholeYear)
            m_wholeYears.insert(notice.nYear);
        for (const NoticeHoliday& holiday : notice.holidays) {
            // An item whose own date is 0 adds no amended date; its days still reach m_amendedDays
            // below.
            if (!wholeYear && holiday.nHolidayDate != 0)
                m_amendedDates.insert(holiday.nHolidayDate);
            // An extension grows the days there are: they stay until the
            // days written now take their dates.
            const bool extends = notice.bAmendment && holiday.days.empty();
            (extends ? m_extended : m_named)
                .push_back({notice.nYear, holiday.nHolidayDate, holiday.name});
            // The dates the text names: a line of the file on one of them,
            // whatever its holiday, would hide the day the text gives.
            for (const HolidayDay& day : holiday.days) {
                m_dates.insert(day.nDate);
                if (!wholeYear)
                    m_amendedDays.insert(day.nDate);
            }
        }
    }
    // Every file line counts as an amended day, so DaysIn keeps that date whatever holiday it ends
    // up in.
    for (const HolidayDay& day : source.days) {
        m_dates.insert(day.nDate);
        m_amendedDays.insert(day.nDate);
        if (day.kind == HolidayKind::None)
            m_removals.push_back(day);
    }
}

std::vector<HolidayDay> CHolidayScope::DaysIn(const CHolidaySchedule& merged) const
{
    // A schedule's days lie within a year of their holiday's own date.
    std::set<int> scanYears;
    // For example, year 2026 scans 2025 through 2027, since a 2026 holiday's days may fall in late
    // 2025 or early 2027.
    for (int year : m_wholeYears)
        scanYears.insert({year - 1, year, year + 1});
    for (int date : m_amendedDates)
        scanYears.insert({date / 10000 - 1, date / 10000, date / 10000 + 1});
    // An amended day is matched by its own date, so its own year is enough.
    for (int date : m_amendedDays)
        scanYears.insert(date / 10000);

    std::vector<HolidayDay> days;
    for (int year : scanYears) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= SolarMonthDays(year, month); ++day) {
                const HolidayDay* found = merged.Find(year, month, day);
                // A day of holiday 20260101 dated 20251231 is kept under whole year 2026, found
                // while scanning 2025.
                if (found && (m_wholeYears.count(found->nHolidayDate / 10000) ||
                              m_amendedDates.count(found->nHolidayDate) ||
                              m_amendedDays.count(found->nDate)))
                    days.push_back(*found);
            }
        }
    }
    // A 无 date that merged still holds was already kept by the scan; only a gone day is added, as
    // the line itself.
    for (const HolidayDay& line : m_removals) {
        if (!merged.Find(line.nDate / 10000, line.nDate / 100 % 100, line.nDate % 100))
            days.push_back(line);
    }
    // Removals are appended after the scan, so the result needs sorting into date order.
    std::sort(days.begin(), days.end(),
              [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
    return days;
}

const NamedHoliday* CHolidayScope::Extends(const HolidayDay& day) const
{
    const auto it = std::find_if(m_extended.begin(), m_extended.end(),
                                 [&](const NamedHoliday& h) { return Names(h, day); });
    return it == m_extended.end() ? nullptr : &*it;
}

std::set<int> CHolidayScope::Years() const
{
    std::set<int> years;
    auto add = [&](int year) {
        for (int y = year - 1; y <= year + 1; ++y)
            years.insert(y);
    };
    for (int year : m_noticeYears)
        add(year);
    for (const NamedHoliday& holiday : m_named)
        add(holiday.nYear);
    for (const NamedHoliday& holiday : m_extended)
        add(holiday.nYear);
    for (int date : m_dates)
        add(date / 10000);
    return years;
}

bool CHolidayScope::Names(const NamedHoliday& holiday, const HolidayDay& day)
{
    // The name test lets an item whose own date is 0 still name a holiday of its notice's year.
    return day.nHolidayDate == holiday.nHolidayDate ||
           (day.nHolidayDate / 10000 == holiday.nYear && day.name == holiday.name);
}

bool CHolidayScope::Names(const std::vector<NamedHoliday>& holidays, const HolidayDay& day)
{
    return std::any_of(holidays.begin(), holidays.end(),
                       [&](const NamedHoliday& h) { return Names(h, day); });
}
