// The festivals of the State Council's holiday schedules: how notices and the
// community's files write them, and their own day, which gives a holiday its
// date (a schedule's year is that of its holiday's date). Texts are GBK.
#pragma once

#include <span>
#include <string_view>

enum class FestivalRule { Solar, Lunar, Term };

struct HolidayFestival {
    const char* key;  // as a notice or a file may write it
    const char* name; // the holiday's name where only the key is written
    FestivalRule rule;
    int nMonth; // solar or lunar month; for Term the term's number (0 is 小寒)
    int nDay;
};

std::span<const HolidayFestival> HolidayFestivals();

// yyyymmdd of the festival's own day in a Gregorian year: a lunar festival
// in its ordinary month; 0 where the engine cannot tell (any integer year).
int HolidayFestivalDate(const HolidayFestival& festival, int year);

// The festival a holiday's name begins with ("国庆节、中秋节": 国庆; "“五一”":
// 五一); nullptr for a name that begins with none.
const HolidayFestival* HolidayFestivalOfName(std::string_view name);
