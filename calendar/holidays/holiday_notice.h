// The State Council's holiday notices (国务院办公厅关于YYYY年部分节假日安排的通知)
// as users copy them from a web page: title, number, salutation, items,
// closing paragraph and signature, with full- or half-width punctuation. A
// text may hold several notices, a year's and the later ones that amend it.
// Pure: GBK lines in, holidays and faults out.
#pragma once

#include "holiday_day.h"
#include "text_lines.h"

#include <string>
#include <vector>

// One item of a notice: one holiday, or one break that the item gives two
// festivals ("中秋节、国庆节").
struct NoticeHoliday {
    // GBK, as the item names it ("元旦", where the data says 元旦节); "“五一”" is
    // 劳动节, "“十一”" 国庆节; an item without a name (an amendment's) takes
    // the holidays its title names, 2015's 抗战 notice 抗战胜利日.
    std::string name;
    int nHolidayDate = 0;         // yyyymmdd of the (first named) festival's own day
    std::vector<HolidayDay> days; // its days off and make-up working days, in date order
    int nExtendTo = 0; // an extension: the holiday's days off now run to this day (days empty)
    int nLine = 0;     // the item's first line
};

struct HolidayNotice {
    std::string title; // GBK, one line however the text broke it; "" where the text has none
    int nYear = 0;
    int nPublished = 0; // yyyymmdd of the signature's date; 0 where the text has none
    int nFirstLine = 0; // the title's, or the salutation's before a "现将…" sentence
    int nLastLine = 0;  // the signature's date; without one, its last line before what follows
    // A year's notice replaces the year; an amendment, an extension or a
    // notice of one-off days off changes only the holidays it names.
    bool bAmendment = false;
    // Read with a fault (an item unreadable, missing or miscounted): the
    // notice then replaces only the holidays it read, never its whole year.
    bool bFaulty = false;
    std::vector<NoticeHoliday> holidays; // in the notice's order
};

struct NoticeReading {
    // In the text's order; a notice that gives no holiday is left out (its
    // fault says so).
    std::vector<HolidayNotice> notices;
    std::vector<HolidayFault> faults; // by line; the faulty item is left out, the rest used
};

NoticeReading ReadHolidayNotices(const std::vector<TextLine>& lines);

// True when the lines hold the start of a notice (its title or its "现将YYYY年…"
// sentence), so that a holiday file can tell pasted notices from its lines.
// Both functions pass over lines that start with '#' (the file's comments);
// a line of the file's format (2027-01-01 休 …) ends a notice.
bool LooksLikeNotice(const std::vector<TextLine>& lines);
