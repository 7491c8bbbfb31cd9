// The engine's constant tables: lunar years, solar terms and names.
#include "calendar_engine.h"
#include "engine_internal.h"

#include <array>
#include <bit>

// One entry per lunar year 1900..2050. Bits 0-3: leap month (0 = none);
// bit 16 - m: month m has 30 days; bit 16: the leap month has 30 days.
// 1996 and 2033 differ from the older published table, which put 60 days of
// 1996 and 148 days of 2033/34 in the wrong lunar month.
// One row per decade.
// clang-format off
constexpr std::int64_t g_LunarYearInfo[151] = {
    0x04BD8, 0x04AE0, 0x0A570, 0x054D5, 0x0D260, 0x0D950, 0x16554, 0x056A0, 0x09AD0, 0x055D2,  // 1900
    0x04AE0, 0x0A5B6, 0x0A4D0, 0x0D250, 0x1D255, 0x0B540, 0x0D6A0, 0x0ADA2, 0x095B0, 0x14977,  // 1910
    0x04970, 0x0A4B0, 0x0B4B5, 0x06A50, 0x06D40, 0x1AB54, 0x02B60, 0x09570, 0x052F2, 0x04970,  // 1920
    0x06566, 0x0D4A0, 0x0EA50, 0x06E95, 0x05AD0, 0x02B60, 0x186E3, 0x092E0, 0x1C8D7, 0x0C950,  // 1930
    0x0D4A0, 0x1D8A6, 0x0B550, 0x056A0, 0x1A5B4, 0x025D0, 0x092D0, 0x0D2B2, 0x0A950, 0x0B557,  // 1940
    0x06CA0, 0x0B550, 0x15355, 0x04DA0, 0x0A5B0, 0x14573, 0x052B0, 0x0A9A8, 0x0E950, 0x06AA0,  // 1950
    0x0AEA6, 0x0AB50, 0x04B60, 0x0AAE4, 0x0A570, 0x05260, 0x0F263, 0x0D950, 0x05B57, 0x056A0,  // 1960
    0x096D0, 0x04DD5, 0x04AD0, 0x0A4D0, 0x0D4D4, 0x0D250, 0x0D558, 0x0B540, 0x0B6A0, 0x195A6,  // 1970
    0x095B0, 0x049B0, 0x0A974, 0x0A4B0, 0x0B27A, 0x06A50, 0x06D40, 0x0AF46, 0x0AB60, 0x09570,  // 1980
    0x04AF5, 0x04970, 0x064B0, 0x074A3, 0x0EA50, 0x06B58, 0x05AC0, 0x0AB60, 0x096D5, 0x092E0,  // 1990
    0x0C960, 0x0D954, 0x0D4A0, 0x0DA50, 0x07552, 0x056A0, 0x0ABB7, 0x025D0, 0x092D0, 0x0CAB5,  // 2000
    0x0A950, 0x0B4A0, 0x0BAA4, 0x0AD50, 0x055D9, 0x04BA0, 0x0A5B0, 0x15176, 0x052B0, 0x0A930,  // 2010
    0x07954, 0x06AA0, 0x0AD50, 0x05B52, 0x04B60, 0x0A6E6, 0x0A4E0, 0x0D260, 0x0EA65, 0x0D530,  // 2020
    0x05AA0, 0x076A3, 0x096D0, 0x04AFB, 0x04AD0, 0x0A4D0, 0x1D0B6, 0x0D250, 0x0D520, 0x0DD45,  // 2030
    0x0B5A0, 0x056D0, 0x055B2, 0x049B0, 0x0A577, 0x0A4B0, 0x0AA50, 0x1B255, 0x06D20, 0x0ADA0,  // 2040
    0x14B63,  // 2050
};
// clang-format on

constexpr std::int64_t g_TermMinutes[24] = {
    0,      21208,  42467,  63836,  85337,  107014, 128867, 150921, 173149, 195551, 218072, 240693,
    263343, 285989, 308563, 331033, 353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758,
};

const double g_TropicalYearMs = 31556925974.7;
const double g_TicksPerMs = 10000.0;
// Term 0 (小寒) of 1900, a Saturday.
const SYSTEMTIME g_TermBaseMoment = {1900, 1, 6, 6, 2, 5, 0, 0};

namespace zel_engine {
namespace {

constexpr int YearDaysFromInfo(std::int64_t info)
{
    int days = 348 + std::popcount(static_cast<std::uint64_t>(info & 0xFFF0));
    if ((info & 0xF) != 0)
        days += (info & 0x10000) ? 30 : 29;
    return days;
}

constexpr bool TableIsWellFormed()
{
    for (std::int64_t info : g_LunarYearInfo) {
        // Leap months lie between 2 and 11; no leap twelfth month exists.
        std::int64_t leap = info & 0xF;
        if (info < 0 || info >= 0x20000 || leap == 1 || leap > 11)
            return false;
        if (leap == 0 && (info & 0x10000) != 0)
            return false;
    }
    return true;
}

static_assert(TableIsWellFormed());

constexpr std::array<std::int32_t, kLunarYearCount + 1> MakeYearStarts()
{
    std::array<std::int32_t, kLunarYearCount + 1> starts{};
    for (int k = 0; k < kLunarYearCount; ++k)
        starts[k + 1] = starts[k] + YearDaysFromInfo(g_LunarYearInfo[k]);
    return starts;
}

} // namespace

constexpr std::array<std::int32_t, kLunarYearCount + 1> g_LunarYearStart = MakeYearStarts();
// 1900-01-31 .. 2051-02-10 inclusive.
static_assert(g_LunarYearStart[kLunarYearCount] == 55163);

} // namespace zel_engine

const std::string g_Stems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const std::string g_Branches[12] = {"子", "丑", "寅", "卯", "辰", "巳",
                                    "午", "未", "申", "酉", "戌", "亥"};
const std::string g_Animals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                   "马", "羊", "猴", "鸡", "狗", "猪"};
const std::string g_TermNames[24] = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至",
};
const std::string g_LunarMonthNames[13] = {"",   "正", "二", "三", "四",   "五",  "六",
                                           "七", "八", "九", "十", "十一", "十二"};
const std::string g_DayTens[3] = {"初", "十", "廿"};
const std::string g_DayDigits[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const std::string g_WeekdayNames[7] = {"星期日", "星期一", "星期二", "星期三",
                                       "星期四", "星期五", "星期六"};
const std::string g_ConstellationNames[12] = {"白羊座", "金牛座", "双子座", "巨蟹座",
                                              "狮子座", "处女座", "天秤座", "天蝎座",
                                              "射手座", "魔羯座", "水瓶座", "双鱼座"};
