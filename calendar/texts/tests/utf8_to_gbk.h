// Test texts for the holiday file readers on Linux: UTF-8 and UTF-16
// literals as bytes, and the readers' UTF-8 to GBK conversion done by iconv.
#pragma once

#include "holiday_day.h"

#include <iconv.h>

#include <ostream>

#include <string>
#include <string_view>

inline std::string U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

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

// False for text that is not UTF-8 or that GBK cannot hold.
inline bool IconvToGbk(std::string_view utf8, std::string& gbk)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in(utf8);
    std::string out(utf8.size() * 2 + 4, '\0'); // GBK takes at most two bytes a character
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    gbk = out;
    return ok;
}

// GBK to UTF-8 for the messages of failed checks.
inline std::string GbkForTerminal(std::string_view gbk)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(gbk);
    std::string in(gbk);
    std::string out(gbk.size() * 2 + 4, '\0'); // a GBK character takes at most three bytes in UTF-8
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out + std::string(inPtr, inLeft);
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
