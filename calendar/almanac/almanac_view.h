// What the almanac window (黄历) shows for a day: its static texts, top to
// bottom, in the words of the panel and the tip. Pure; texts are GBK.
#pragma once

#include <array>
#include <string>

// The window's rows in reading order.
enum AlmanacViewRow {
    kAlmanacDateRow,    // "2025年1月1日 星期三"
    kAlmanacLunarRow,   // the panel's "农历　腊月大 初二日"; empty outside the lunar table
    kAlmanacGanZhiRow,  // the panel's "甲辰(龙)年 丙子月 庚午日"
    kAlmanacYiRow,      // "宜：" and every word
    kAlmanacJiRow,      // "忌：" and every word
    kAlmanacJianchuRow, // "建除：破日"
    kAlmanacChongshaRow, // "冲煞：冲鼠(甲子)煞北"
    kAlmanacPengzuRow,   // "彭祖百忌：" and the two sayings
    kAlmanacViewRows
};

using AlmanacView = std::array<std::string, kAlmanacViewRows>;

inline constexpr const char* kAlmanacJianchuLabel = "建除：";
inline constexpr const char* kAlmanacChongshaLabel = "冲煞：";
inline constexpr const char* kAlmanacPengzuLabel = "彭祖百忌：";

// The rows of a Gregorian date. A day without an almanac (outside
// kFirstLunarYear..kLastLunarYear) has its date, lunar and stem-branch rows,
// GetNoAlmanacText() in the 宜 row and the almanac's other rows empty; no
// real date has every row empty. Any integers.
AlmanacView BuildAlmanacView(int year, int month, int day);

// "黄历只载1645年至2300年": the 宜 row of a day without an almanac.
std::string GetNoAlmanacText();
