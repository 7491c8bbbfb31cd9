#include "almanac.h"

#include "calendar_engine.h"

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

struct AlmanacRow {
    const char* yi;
    const char* ji;
};

#include "almanac_table.inc"

static_assert(std::size(g_AlmanacRows) == 12 * 60, "a row per month branch and cycle day");
static_assert(std::size(g_PengzuSayings) == 10 + 12, "a saying per stem, then per branch");

// 建除十二值 in order from 建, the day whose branch is the month's.
constexpr const char* kJianChu[12] = {"建", "除", "满", "平", "定", "执",
                                      "破", "危", "成", "收", "开", "闭"};

// Where 煞 lies: the branches of a triad (申子辰, 巳酉丑, 寅午戌, 亥卯未)
// share their index mod 4.
constexpr const char* kShaDirections[4] = {"南", "东", "北", "西"};

constexpr int kMaxWrappedLines = 2;
constexpr const char* kEllipsis = "…";
// What ends a line after its last whole word when words are left over.
constexpr const char* kMoreWords = " …";

// The place 0..59 of a stem-branch name in the cycle, -1 for "" or another text.
int CycleIndexOf(std::string_view name)
{
    for (int i = 0; i < 60; ++i) {
        const std::string& stem = g_Stems[i % 10];
        const std::string& branch = g_Branches[i % 12];
        if (name.size() == stem.size() + branch.size() && name.starts_with(stem) &&
            name.ends_with(branch))
            return i;
    }
    return -1;
}

// The opposite branch's animal and the stem-branch six days back.
std::string ChongSha(int dayCycle)
{
    const int branch = dayCycle % 12;
    return "冲" + g_Animals[(branch + 6) % 12] + "(" + GanZhiName((dayCycle + 54) % 60) + ")煞" +
           kShaDirections[branch % 4];
}

std::vector<std::string> SplitWords(const std::string& words)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= words.size()) {
        std::size_t end = words.find(' ', start);
        if (end == std::string::npos)
            end = words.size();
        if (end > start)
            out.push_back(words.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// prefix and as many of words[first..] as fit before suffix; the count taken.
std::size_t FitWords(const std::string& prefix, const std::vector<std::string>& words,
                     std::size_t first, const char* suffix, const TextMeasure& measure,
                     int maxWidth, std::string& line)
{
    line = prefix;
    std::size_t taken = 0;
    for (std::size_t i = first; i < words.size(); ++i) {
        std::string longer = line + (taken > 0 ? " " : "") + words[i];
        if (measure(longer + suffix) > maxWidth)
            break;
        line = std::move(longer);
        ++taken;
    }
    return taken;
}

// prefix, the most whole GBK characters of word that fit, and "…".
std::string CutWord(const std::string& prefix, const std::string& word, const TextMeasure& measure,
                    int maxWidth)
{
    std::string line = prefix;
    for (std::size_t pos = 0; pos < word.size();) {
        // A lead byte of 0x80 or more goes with the byte after it.
        const std::size_t length =
            static_cast<unsigned char>(word[pos]) >= 0x80 && pos + 1 < word.size() ? 2 : 1;
        std::string longer = line + word.substr(pos, length);
        if (measure(longer + kEllipsis) > maxWidth)
            break;
        line = std::move(longer);
        pos += length;
    }
    return line + kEllipsis;
}

// The line that ends the text with words[first..] left over.
std::string CutLine(const std::string& prefix, const std::vector<std::string>& words,
                    std::size_t first, const TextMeasure& measure, int maxWidth)
{
    std::string line;
    if (FitWords(prefix, words, first, kMoreWords, measure, maxWidth, line) > 0)
        return line + kMoreWords;
    return CutWord(prefix, words[first], measure, maxWidth);
}

} // namespace

DayAlmanac GetDayAlmanac(int year, int month, int day)
{
    if (year < kFirstLunarYear || year > kLastLunarYear || !IsValidDate(year, month, day))
        return {};
    const LunarDate date{year, month, day};
    const int dayCycle = CycleIndexOf(GetGanZhi(date, 3));
    const int monthCycle = CycleIndexOf(GetGanZhi(date, 2));
    if (dayCycle < 0 || monthCycle < 0)
        return {};
    const int monthBranch = monthCycle % 12; // 0..11
    const int dayBranch = dayCycle % 12;     // 0..11
    const AlmanacRow& row = g_AlmanacRows[60 * monthBranch + dayCycle];
    DayAlmanac almanac;
    almanac.yi = row.yi;
    almanac.ji = row.ji;
    almanac.jianchu = kJianChu[(dayBranch - monthBranch + 12) % 12];
    almanac.chongsha = ChongSha(dayCycle);
    almanac.pengzu =
        std::string(g_PengzuSayings[dayCycle % 10]) + " " + g_PengzuSayings[10 + dayBranch];
    return almanac;
}

std::string GetAlmanacTipLine(const DayAlmanac& almanac)
{
    if (almanac.jianchu.empty())
        return "";
    return almanac.jianchu + "日\u3000" + almanac.chongsha;
}

std::vector<std::string> WrapAlmanacWords(const std::string& label, const std::string& words,
                                          const TextMeasure& measure, int maxWidth)
{
    const std::vector<std::string> list = SplitWords(words);
    std::vector<std::string> lines;
    std::size_t next = 0;
    for (int n = 0; n < kMaxWrappedLines && next < list.size(); ++n) {
        const std::string prefix = n == 0 ? label : "";
        std::string line;
        const std::size_t taken = FitWords(prefix, list, next, "", measure, maxWidth, line);
        if (next + taken == list.size()) {
            lines.push_back(line);
            break;
        }
        if (taken == 0 || n + 1 == kMaxWrappedLines) {
            lines.push_back(CutLine(prefix, list, next, measure, maxWidth));
            break;
        }
        lines.push_back(line);
        next += taken;
    }
    return lines;
}

std::vector<std::string> BuildAlmanacTipLines(const DayAlmanac& almanac, const TextMeasure& measure,
                                              int maxWidth)
{
    if (almanac.jianchu.empty())
        return {};
    std::vector<std::string> lines =
        WrapAlmanacWords(kAlmanacYiLabel, almanac.yi, measure, maxWidth);
    for (std::string& line : WrapAlmanacWords(kAlmanacJiLabel, almanac.ji, measure, maxWidth))
        lines.push_back(std::move(line));
    lines.push_back(GetAlmanacTipLine(almanac));
    return lines;
}
