// zelcal --ics: the days that zel's notes name, each day's lunar date, the
// user's own days and lunar anniversaries as an iCalendar file (RFC 5545) that
// calendar programs import. Portable: the day texts are GBK and leave as UTF-8 through
// the converter that zelcal hands in.
#pragma once

#include "holidays.h"
#include "own_days.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Bad --ics input: zelcal prints the message as its one line on stderr.
struct IcsBadInput {
    std::string message;
};

// The years and options give no event: RFC 5545 wants at least one component,
// so zelcal writes nothing, says so and exits with status 1.
struct IcsNoEvents {
    std::string message;
};

struct IcsAnniversary {
    int nMonth = 0; // lunar month, 1..12
    int nDay = 0;   // 1..30
    bool bLeap = false;
    std::string name; // UTF-8
};

struct IcsOptions {
    bool bIcs = false; // --ics was given
    int nFirstYear = 0;
    int nLastYear = 0;
    bool bLunarDays = false;
    bool bOnlyAnniversaries = false;
    bool bAlmanac = false; // each day's 宜 and 忌
    std::vector<IcsAnniversary> anniversaries;
    // zelcal --holidays: the schedule's days off and make-up working days.
    const CHolidaySchedule* holidays = nullptr;
    // The user's own days (纪念日.txt), beside the anniversaries.
    const COwnDays* ownDays = nullptr;

    // Any of the options below was given.
    bool Used() const
    {
        return bIcs || bLunarDays || bOnlyAnniversaries || bAlmanac || !anniversaries.empty();
    }
};

// The years --ics accepts: those that the lunar table covers.
int FirstIcsYear();
int LastIcsYear();

// The usage lines of the options below, for zelcal -h.
std::string IcsUsage();

// Takes the option at argv[i] with its values (--ics, --lunar-days,
// --anniversary, --only-anniversaries, --almanac), leaving i at its last value;
// false when argv[i] is none of them. Throws IcsBadInput.
bool ParseIcsOption(int argc, char** argv, int& i, IcsOptions& options);

using GbkToUtf8 = std::function<std::string(const std::string& gbk)>;

// Where an own day fell, as its event's description and zelcal --days tell it
// (GBK): a lunar day's lunar date ("农历丙午年八月初三"), and where custom
// moved it, from what and why ("农历丙午年四月廿九（闰四月三十：本年无闰四月，
// 四月小）"); a Gregorian 2-29 in a common year "公历2月29日：本年无2月29日".
// Empty for a Gregorian day on its own date.
std::string OwnDayPlace(const OwnDayOn& on);

// The whole calendar, UTF-8 with CRLF line ends. DTSTAMP is SOURCE_DATE_EPOCH
// when it is set, else now. Throws IcsBadInput for options that do not go
// together and for a malformed SOURCE_DATE_EPOCH, IcsNoEvents when nothing
// falls in the years.
std::string BuildIcs(const IcsOptions& options, const GbkToUtf8& toUtf8);

// ---- Content lines, for the tests too ---------------------------------------

// A TEXT value with backslash, semicolon, comma and newline escaped and
// other control characters but the tab left out.
std::string EscapeIcsText(const std::string& utf8);

// A content line (without its end) folded into lines of at most 75 octets,
// each ended by CRLF; a UTF-8 character is never split.
std::string FoldIcsLine(const std::string& line);
