// The engine's constant tables: lunar years and names.
#include "calendar_engine.h"
#include "engine_internal.h"

#include <array>
#include <bit>

namespace zel_engine {
namespace {

// Days of a lunar year from its table word: bits 4..15 each lengthen one 29-day regular month to
// 30, so the year is 348 plus their count. A leap month (low four bits nonzero) adds 30 days if
// bit 16 is set, else 29. Example: 0x04AFB has seven such bits (355) and leap month 11 of 29 days,
// 384 in all.
constexpr int YearDaysFromInfo(std::int64_t info)
{
    int days = 348 + std::popcount(static_cast<std::uint64_t>(info & 0xFFF0));
    if ((info & 0xF) != 0)
        days += (info & 0x10000) ? 30 : 29;
    return days;
}

// Checked at compile time by the static_assert below. An entry wider than 17 bits, a leap month
// above 12, or a leap-length bit with no leap month stops the build.
constexpr bool TableIsWellFormed()
{
    for (std::int64_t info : g_LunarYearInfo) {
        // Any month may repeat: 2262 has a leap first month, 2033 a leap eleventh.
        std::int64_t leap = info & 0xF;
        if (info < 0 || info >= 0x20000 || leap > 12)
            return false;
        if (leap == 0 && (info & 0x10000) != 0)
            return false;
    }
    return true;
}

static_assert(TableIsWellFormed());

// Prefix sums of year lengths: starts[k] is the day offset of year k's new year from the table's
// first. starts[0] is 0, and the extra last slot holds the whole table's length.
constexpr std::array<std::int32_t, kLunarYearCount + 1> MakeYearStarts()
{
    std::array<std::int32_t, kLunarYearCount + 1> starts{};
    for (int k = 0; k < kLunarYearCount; ++k)
        starts[k + 1] = starts[k] + YearDaysFromInfo(g_LunarYearInfo[k]);
    return starts;
}

} // namespace

constexpr std::array<std::int32_t, kLunarYearCount + 1> g_LunarYearStart = MakeYearStarts();
// The months' lengths add up to the days the table says it describes.
static_assert(g_LunarYearStart[kLunarYearCount] == kLunarTableDays);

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
// Index 0 is empty so that a month number 1..12 indexes its name directly.
const std::string g_LunarMonthNames[13] = {"",   "正", "二", "三", "四",   "五",  "六",
                                           "七", "八", "九", "十", "十一", "十二"};
const std::string g_DayTens[3] = {"初", "十", "廿"};
const std::string g_DayDigits[10] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const std::string g_WeekdayNames[7] = {"星期日", "星期一", "星期二", "星期三",
                                       "星期四", "星期五", "星期六"};
const std::string g_ConstellationNames[12] = {"白羊座", "金牛座", "双子座", "巨蟹座",
                                              "狮子座", "处女座", "天秤座", "天蝎座",
                                              "射手座", "魔羯座", "水瓶座", "双鱼座"};
