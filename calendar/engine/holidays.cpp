// The built-in holiday schedules, generated from data/holidays_cn_*.tsv.
#include "calendar_engine.h"

#include <algorithm>
#include <iterator>

namespace {

#include "holiday_table.inc"

// Compile-time check that each entry's nDate is strictly greater than the one before it, so two
// entries on one date also fail; a table of zero or one entry passes.
constexpr bool DatesAscend()
{
    for (std::size_t i = 1; i < std::size(g_HolidayTable); ++i) {
        if (g_HolidayTable[i - 1].nDate >= g_HolidayTable[i].nDate) {
            return false;
        }
    }
    return true;
}
// A table out of date order stops the build here.
static_assert(DatesAscend(), "the schedule's lookup is a binary search by date");

} // namespace

int FirstBuiltInHolidayYear()
{
    return kFirstHolidayYear;
}

int LastBuiltInHolidayYear()
{
    return kLastHolidayYear;
}

// Pairs with BuiltInHolidayCount, which gives how many entries follow this pointer.
const HolidayEntry* BuiltInHolidays()
{
    return g_HolidayTable;
}

int BuiltInHolidayCount()
{
    return static_cast<int>(std::size(g_HolidayTable));
}
