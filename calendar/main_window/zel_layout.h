// The main window's layout at 96 dpi: client pixels of the 680 x 505 client
// area that the background picture fills. Painting, hit-testing and layout
// all read these and scale them by the window's dpi (win32::CScale).
#pragma once

#include "day_texts.h"

#include <windows.h>

namespace zel_layout {

constexpr int kClientWidth = 680;
constexpr int kClientHeight = 505;

// The month grid: 7 columns of 70 pixels (69 wide and a 1-pixel gap), 6 rows of 50.
constexpr int kGridLeft = 5;
constexpr int kGridTop = 52;
constexpr int kColumnPitch = 70;
constexpr int kRowPitch = 50;
constexpr int kCellWidth = 69;
constexpr int kCellHeight = 50;

constexpr RECT CellRect(int row, int column)
{
    const int left = kGridLeft + kColumnPitch * column;
    const int top = kGridTop + kRowPitch * row;
    return {left, top, left + kCellWidth, top + kCellHeight};
}

// Inside a cell, below its middle (top + 25): the number rectangle ends 10
// pixels below it and the note rectangle starts 6 below it.
constexpr int kNumberBelowMiddle = 10;
constexpr int kNoteBelowMiddle = 6;
// The corner ellipse of the selection mark.
constexpr int kMarkCorner = 10;
// A day off's 休 or a working day's 班 in the cell's top right corner, in the
// notes' font (kFontSmallHeight); offsets from the cell's top left.
constexpr int kHolidayMarkSize = 12;
constexpr RECT kHolidayMarkInCell = {kCellWidth - 2 - kHolidayMarkSize, 2, kCellWidth - 2,
                                     2 + kHolidayMarkSize};

// The 42 cells: the keyboard's place over the grid. The focus rectangle lies
// kFocusInset inside the selected day's cell.
constexpr RECT kGridArea = {kGridLeft, kGridTop, CellRect(kGridRows - 1, kGridColumns - 1).right,
                            CellRect(kGridRows - 1, kGridColumns - 1).bottom};
constexpr int kFocusInset = 2;

// Presses inside are day clicks; elsewhere they drag the window.
constexpr RECT kClickArea = {5, 52, 493, 355};
// The grid without its outermost pixels on the left and top and without the
// last pixel columns on the right.
constexpr RECT kHoverArea = {6, 53, 491, 352};

// The header strip on the picture's band, and the two combos between its texts.
constexpr RECT kHeaderEra = {11, 11, 44, 30};     // "公元"
constexpr RECT kHeaderYear = {96, 11, 117, 30};   // "年"
constexpr RECT kHeaderMonth = {157, 11, 179, 30}; // "月"
constexpr RECT kHeaderText = {179, 11, 350, 30};  // era, stem-branch year, animal
constexpr RECT kYearCombo = {45, 7, 45 + 50, 7 + 17};
constexpr RECT kMonthCombo = {118, 7, 118 + 38, 7 + 17};

// The picture's band of weekday names right above the grid, which the
// printed month takes with the grid.
constexpr int kWeekdayBandTop = 31;

constexpr RECT kWatermarkYear = {5, 52, 493, 203};
constexpr RECT kWatermarkMonth = {5, 203, 493, 355};

constexpr RECT kPanelRects[kPanelLines] = {
    {503, 41, 674, 60},   {503, 63, 674, 82},   {503, 84, 674, 160},  {503, 160, 674, 179},
    {503, 185, 674, 204}, {503, 209, 674, 228}, {503, 235, 674, 254}, {503, 260, 674, 279},
};

// Font heights (cell heights in pixels).
constexpr int kFontSmallHeight = 12;
constexpr int kFontPanelHeight = 13;
constexpr int kFontPanelDayHeight = 72;
constexpr int kFontWatermarkHeight = 150;
constexpr int kFontClockHeight = 24;
constexpr int kFontDayHeight = 35;

} // namespace zel_layout
