// The common almanac (黄历) of a day: 宜 and 忌 from the published table of
// month branch and day stem-branch, the rest from short rules (建除十二值,
// 冲 and 煞, 彭祖百忌). Pure; texts are GBK bytes, like the engine's.
//
// This folder is the almanac: the day's almanac (almanac.*, over the
// generated almanac_table.inc) and the almanac window's texts
// (almanac_view.*).
#pragma once

#include <functional>
#include <string>
#include <vector>

struct DayAlmanac {
    // Words separated by one blank, as the table has them; "无" where the
    // almanac names nothing.
    std::string yi, ji;
    std::string jianchu;  // one of 建 除 满 平 定 执 破 危 成 收 开 闭
    std::string chongsha; // "冲鼠(甲子)煞北"
    std::string pengzu;   // the stem's and the branch's saying, one blank between
};

// The almanac of a Gregorian date. The month branch is that of the day's
// stem-branch month (GetGanZhi), which changes on the day of a sectional
// term. All fields empty for a day outside the listed years
// (kFirstLunarYear..kLastLunarYear) or no real date; any integers.
DayAlmanac GetDayAlmanac(int year, int month, int day);

// The labels of the tip's lines.
inline constexpr const char* kAlmanacYiLabel = "宜：";
inline constexpr const char* kAlmanacJiLabel = "忌：";

// "破日　冲鼠(甲子)煞北" (a full-width blank between); empty without an almanac.
std::string GetAlmanacTipLine(const DayAlmanac& almanac);

// Width of a GBK text in the caller's unit (pixels of the tip's font).
using TextMeasure = std::function<int(const std::string& gbk)>;

// label followed by words (separated by single blanks) in at most two lines
// no wider than maxWidth, broken between words; the second line goes on
// without the label. When the words do not fit, the second line ends with
// " …" after the words that fit with it. A word too wide for its line (or, on
// the second line, for its line and " …") is cut between characters and ends
// the text with "…"; however small maxWidth, that line still holds its label
// and "…". Empty for no words.
std::vector<std::string> WrapAlmanacWords(const std::string& label, const std::string& words,
                                          const TextMeasure& measure, int maxWidth);

// What the tip adds after its details: the 宜 lines, the 忌 lines, then the
// tip line; nothing without an almanac.
std::vector<std::string> BuildAlmanacTipLines(const DayAlmanac& almanac, const TextMeasure& measure,
                                              int maxWidth);
