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

// iconv between any two encodings; empty where iconv fails (the tests'
// texts are all convertible, so their comparisons then fail).
inline std::string Convert(const std::string& bytes, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in(bytes);
    std::string out(bytes.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    out.resize(ok ? out.size() - outLeft : 0);
    return out;
}

// GBK to UTF-8, as the writers of the user's files get it from the front ends.
inline std::string ToUtf8(std::string_view gbk)
{
    return Convert(std::string(gbk), "GBK", "UTF-8");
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
