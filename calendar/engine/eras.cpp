// Eras: the Qing reign years of lunar years, the header's era of a Gregorian
// year and the reading of an era year as typed.
#include "calendar_engine.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace {

struct Era {
    const char* name;
    int nFirstYear;
    bool bLunar; // counted by lunar years (the Qing), else by Gregorian years
};

constexpr Era kEras[] = {
#include "era_table.inc"
};

constexpr int CountLunarEras()
{
    int n = 0;
    while (n < static_cast<int>(std::size(kEras)) && kEras[n].bLunar)
        ++n;
    return n;
}

constexpr int kLunarEras = CountLunarEras();
static_assert(kLunarEras > 0 && kLunarEras < static_cast<int>(std::size(kEras)),
              "the reign eras, then at least one Gregorian count");

// Each reign era lasts until the next begins; the last until the Gregorian count does.
constexpr std::array<ReignEra, kLunarEras> MakeReignEras()
{
    std::array<ReignEra, kLunarEras> eras{};
    for (int i = 0; i < kLunarEras; ++i)
        eras[i] = {kEras[i].name, kEras[i].nFirstYear, kEras[i + 1].nFirstYear - 1};
    return eras;
}

constexpr std::array<ReignEra, kLunarEras> kReignEras = MakeReignEras();

const ReignEra* FindReignEra(int lunarYear)
{
    for (const ReignEra& era : kReignEras) {
        if (lunarYear >= era.nFirstYear && lunarYear <= era.nLastYear)
            return &era;
    }
    return nullptr;
}

const char* const kDigitNames[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// 1 as 元, 2..99 in Chinese numerals: 十, 十一, 二十, 六十一.
std::string ReignYearNumber(int n)
{
    if (n == 1)
        return "元";
    if (n < 10)
        return kDigitNames[n];
    return std::string(n >= 20 ? kDigitNames[n / 10] : "") + "十" + kDigitNames[n % 10];
}

// Cuts a prefix off text when it starts with it.
bool Take(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// 1..9 of a Chinese numeral at the text's start, taken; 0 for none.
int TakeDigitName(std::string_view& text)
{
    for (int d = 1; d <= 9; ++d) {
        if (Take(text, kDigitNames[d]))
            return d;
    }
    return 0;
}

// Digits (ASCII or full-width), 元 or a Chinese numeral up to 九十九, and
// nothing after it; 0 for anything else. Values past 999999 stay there.
int ReadYearNumber(std::string_view text)
{
    if (text == "元")
        return 1;
    int value = 0;
    bool digits = false;
    for (;;) {
        int d = -1;
        if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            d = text[0] - '0';
            text.remove_prefix(1);
        } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xA3 &&
                   static_cast<unsigned char>(text[1]) >= 0xB0 &&
                   static_cast<unsigned char>(text[1]) <= 0xB9) {
            d = static_cast<unsigned char>(text[1]) - 0xB0; // GBK's full-width ０..９
            text.remove_prefix(2);
        }
        if (d < 0)
            break;
        digits = true;
        value = value < 100000 ? value * 10 + d : 999999;
    }
    if (digits)
        return text.empty() ? value : 0;
    // D, 十, 十D, D十, D十D
    int tens = TakeDigitName(text);
    if (Take(text, "十")) {
        value = (tens == 0 ? 1 : tens) * 10 + TakeDigitName(text);
    } else {
        value = tens;
    }
    return text.empty() ? value : 0;
}

} // namespace

const ReignEra* ReignEras()
{
    return kReignEras.data();
}

int ReignEraCount()
{
    return kLunarEras;
}

std::string GetEraName(int year)
{
    if (year < kEras[0].nFirstYear)
        return "";
    // From the last era back: the one in force in that year.
    int i = static_cast<int>(std::size(kEras)) - 1;
    while (kEras[i].nFirstYear > year)
        --i;
    const Era& era = kEras[i];
    if (year == era.nFirstYear)
        return std::string(era.name) + "元年";
    // 建国, the last count, gives the years since its 元年 (1950 is 建国1年),
    // as the calendar always has; every other era counts 元年 as its year 1.
    const bool last = i + 1 == static_cast<int>(std::size(kEras));
    const long long n = static_cast<long long>(year) - era.nFirstYear + (last ? 0 : 1);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld年", era.name, n);
    return text;
}

std::string GetReignYearName(int lunarYear)
{
    const ReignEra* era = FindReignEra(lunarYear);
    if (!era)
        return "";
    return era->name + ReignYearNumber(lunarYear - era->nFirstYear + 1) + "年";
}

EraYearReading ReadEraYear(const std::string& text)
{
    EraYearReading reading;
    // A number, a sign or nothing: not meant as an era year.
    if (text.empty() || static_cast<unsigned char>(text[0]) < 0x80)
        return reading;
    std::string_view rest = text;
    for (const ReignEra& era : kReignEras) {
        if (Take(rest, era.name)) {
            reading.pEra = &era;
            break;
        }
    }
    if (!reading.pEra) {
        reading.fault = EraYearFault::UnknownEra;
        return reading;
    }
    if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "年")
        rest.remove_suffix(2);
    const int n = ReadYearNumber(rest); // 0: none
    const ReignEra& era = *reading.pEra;
    if (n == 0) {
        reading.fault = EraYearFault::NoYear;
    } else if (n > era.nLastYear - era.nFirstYear + 1) {
        reading.fault = EraYearFault::BeyondEra;
    } else {
        reading.fault = EraYearFault::None;
        reading.nLunarYear = era.nFirstYear + n - 1;
    }
    return reading;
}
