// The rules of a notice's items: an item's text read sentence by sentence
// and clause by clause into days off and working days, its block of days off
// grown by the weekend rule, and its count checked. Internal to the notice
// reader; the rules are told at the head of holiday_notice.cpp.
#pragma once

#include "holiday_chars.h"
#include "holiday_festivals.h"
#include "holiday_notice.h"

#include <set>
#include <string>
#include <vector>

namespace holiday_reading {

// An item of a notice's body as its heading and lines give it.
struct ItemText {
    int line = 0;
    std::string name; // as written, quotes dropped, 五一/十一 named
    const HolidayFestival* festival = nullptr;
    bool named = false; // the heading names it
    CanonicalText content;
    bool dated = false; // content has a date
};

// What an item's clauses say, before the weekend rule.
struct ItemDays {
    NoticeHoliday holiday;
    std::set<int> off;   // the days off the item names
    std::set<int> work;  // its working days
    std::set<int> legal; // its statutory days ("为法定假日")
    int count = -1;      // its "共N天"
    int countLine = 0;
    std::vector<HolidayFault> faults;
};

// The festival whose key is at i, else nullptr.
const HolidayFestival* FestivalAt(const CanonicalText& text, std::size_t i);
// The festival named first in text[from, to), else nullptr.
const HolidayFestival* FirstFestival(const CanonicalText& text, std::size_t from = 0,
                                     std::size_t to = kNotFound);

// "共N天", "共计N天" or "放假N天" in text[from, to): N, else -1; line is then
// where it stands.
int DayCountIn(const CanonicalText& text, std::size_t from, std::size_t to, int& line);

// The days of each item that names any; an item without a name takes the
// holidays that about (the title, or the "现将…" sentence) names. Prose items
// are left out.
std::vector<ItemDays> ReadItems(std::vector<ItemText>& items, const CanonicalText& about, int year);

// Each item's block of days off, grown by the weekend days that touch it,
// its count checked; the items without a fault go to the notice, the faults
// to the reading.
void AddItemsToNotice(std::vector<ItemDays>& read, HolidayNotice& notice, NoticeReading& reading);

} // namespace holiday_reading
