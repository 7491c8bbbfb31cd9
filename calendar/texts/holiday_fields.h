// Field checks that the holiday file reader and the yearly JSON reader share,
// so that both refuse the same dates and names.
#pragma once

#include <string_view>

// "yyyy-mm-dd" as yyyymmdd; -1 for another form, 0 for a day that does not
// exist.
int ParseHolidayDate(std::string_view text);

// A byte below 0x20 or 0x7F: CR, ESC and the like would reach the terminal
// and the iCalendar file. GBK trail bytes are 0x40 and above, so this holds
// for GBK text as for ASCII.
bool HasControlCharacter(std::string_view text);
