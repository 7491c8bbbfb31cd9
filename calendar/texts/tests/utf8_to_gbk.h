// Test texts for the holiday file readers on Linux: UTF-8 and UTF-16
// literals as bytes, and the readers' UTF-8 to GBK conversion done by iconv.
#pragma once

#include "holiday_day.h"
#include "iconv_text.h"

#include <ostream>

#include <string>
#include <string_view>

// A file Notepad saves as "Unicode": byte-order mark and code units in the
// given order.
inline std::string Utf16File(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (char16_t unit : std::u16string(1, u'\uFEFF') + std::u16string(text)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

inline void PrintTo(const HolidayFault& fault, std::ostream* os)
{
    *os << "{" << fault.nLine << ", " << GbkForTerminal(fault.reason) << "}";
}

inline void PrintTo(const HolidayDay& day, std::ostream* os)
{
    *os << "{" << day.nDate << ", " << static_cast<int>(day.kind) << ", "
        << GbkForTerminal(day.name) << ", " << day.nHolidayDate << "}";
}
