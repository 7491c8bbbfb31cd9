// The built-in holiday schedules, generated from data/holidays_cn_*.tsv.
#include "calendar_engine.h"

#include <algorithm>
#include <iterator>

namespace {

#include "holiday_table.inc"

constexpr bool DatesAscend()
{
    for (std::size_t i = 1; i < std::size(g_HolidayTable); ++i) {
        if (g_HolidayTable[i - 1].nDate >= g_HolidayTable[i].nDate) {
            return false;
        }
    }
    return true;
}
static_assert(DatesAscend(), "the lookup is a binary search by date");

} // namespace

int FirstBuiltInHolidayYear()
{
    return kFirstHolidayYear;
}

int LastBuiltInHolidayYear()
{
    return kLastHolidayYear;
}

const HolidayEntry* BuiltInHolidays()
{
    return g_HolidayTable;
}

int BuiltInHolidayCount()
{
    return static_cast<int>(std::size(g_HolidayTable));
}

const HolidayEntry* FindBuiltInHoliday(int year, int month, int day)
{
    // The range check also keeps year * 10000 from overflowing.
    if (year < kFirstHolidayYear - 1 || year > kLastHolidayYear + 1 ||
        !IsValidDate(year, month, day)) {
        return nullptr;
    }
    const int date = year * 10000 + month * 100 + day;
    const auto* end = std::end(g_HolidayTable);
    const auto* found =
        std::lower_bound(std::begin(g_HolidayTable), end, date,
                         [](const HolidayEntry& entry, int value) { return entry.nDate < value; });
    return found != end && found->nDate == date ? found : nullptr;
}
