/*
 * Holds the table of festival keys that notices and holiday files write, and turns a festival into
 * its own date in a given year. HolidayFestivalOfName matches the start of a name against the keys
 * in table order and returns a pointer into the table. HolidayFestivalDate then dates that entry
 * by a solar day, a solar term or a lunar day.
 */
#include "holiday_festivals.h"

#include "calendar_engine.h"
#include "date_query.h"

#include <iterator>

namespace {

// Several keys share one name and rule, so 五一 and 劳动节 give the same day. A lookup takes the first
// key in this order that the name begins with.
const HolidayFestival g_HolidayFestivals[] = {
    {"元旦", "元旦", FestivalRule::Solar, 1, 1},
    {"春节", "春节", FestivalRule::Lunar, 1, 1},
    {"清明", "清明节", FestivalRule::Term, 6, 0},
    {"劳动节", "劳动节", FestivalRule::Solar, 5, 1},
    {"五一", "劳动节", FestivalRule::Solar, 5, 1},
    {"端午", "端午节", FestivalRule::Lunar, 5, 5},
    {"中秋", "中秋节", FestivalRule::Lunar, 8, 15},
    {"国庆", "国庆节", FestivalRule::Solar, 10, 1},
    {"十一", "国庆节", FestivalRule::Solar, 10, 1},
    // 2015's one-off days off: the law's 中国人民抗日战争胜利纪念日, 9月3日.
    {"抗日战争", "抗战胜利日", FestivalRule::Solar, 9, 3},
    {"抗战", "抗战胜利日", FestivalRule::Solar, 9, 3},
};

} // namespace

std::span<const HolidayFestival> HolidayFestivals()
{
    return g_HolidayFestivals;
}

int HolidayFestivalDate(const HolidayFestival& festival, int year)
{
    switch (festival.rule) {
    case FestivalRule::Solar:
        return IsValidDate(year, festival.nMonth, festival.nDay)
                   ? year * 10000 + festival.nMonth * 100 + festival.nDay
                   : 0;
    case FestivalRule::Term: {
        const SYSTEMTIME moment = GetTermTime(year, festival.nMonth);
        // A term whose moment, as GetTermTime gives it, falls in another year yields 0.
        return moment.wYear == year ? year * 10000 + moment.wMonth * 100 + moment.wDay : 0;
    }
    case FestivalRule::Lunar: {
        DayDate date;
        // The lunar day is found in its ordinary month. A solar date that lands in another
        // Gregorian year gives 0, as does a day the engine cannot find.
        if (!FindSolarDate(year, festival.nMonth, festival.nDay, false, date) || date.nYear != year)
            return 0;
        return date.nYear * 10000 + date.nMonth * 100 + date.nDay;
    }
    }
    return 0;
}

const HolidayFestival* HolidayFestivalOfName(std::string_view name)
{
    // A leading opening curly quote is skipped, so a name written “五一” still matches the key 五一.
    const std::string_view quote = "“";
    if (name.substr(0, quote.size()) == quote)
        name.remove_prefix(quote.size());
    // A key at the start never begins inside a GBK character.
    for (const HolidayFestival& festival : g_HolidayFestivals) {
        if (name.substr(0, std::string_view(festival.key).size()) == festival.key)
            return &festival;
    }
    return nullptr;
}
