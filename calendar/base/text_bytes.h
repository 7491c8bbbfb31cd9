// Byte-level tests and trims that the readers of the user's files and of
// zelcal's arguments share. They hold for GBK as for UTF-8: neither has a
// byte below 0x80 inside a character but GBK's trail bytes 0x40..0x7E,
// which are no digit, blank or tab.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kBlanks = " \t";

inline bool IsAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

inline bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// One to `most` ASCII digits and nothing else.
inline bool IsDigits(std::string_view text, std::size_t most = std::string_view::npos)
{
    if (text.empty() || text.size() > most)
        return false;
    for (char c : text) {
        if (!IsDigitChar(c))
            return false;
    }
    return true;
}

// Precondition: IsDigits(digits, 9), so that the value fits.
inline int DigitsValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

inline std::string_view TrimStart(std::string_view text, std::string_view chars = kBlanks)
{
    const std::size_t first = text.find_first_not_of(chars);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

inline std::string_view TrimEnd(std::string_view text, std::string_view chars = kBlanks)
{
    const std::size_t last = text.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

inline std::string_view Trim(std::string_view text, std::string_view chars = kBlanks)
{
    return TrimEnd(TrimStart(text, chars), chars);
}

// The bytes of the GBK character at text[i]: two from a lead byte
// (0x81..0xFE) with a byte after it, else one (0x80 is code page 936's
// single-byte euro sign). Precondition: i < text.size().
inline std::size_t GbkCharLength(std::string_view text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    return b >= 0x81 && b <= 0xFE && i + 1 < text.size() ? 2 : 1;
}
