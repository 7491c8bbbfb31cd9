// Which day a key on the month grid leads to, apart from any window: the
// window maps its virtual keys to GridKey and selects what this returns.
#pragma once

#include "day_texts.h"

#include <optional>

// The first and last day a key can select: the days of the listed years.
constexpr DayDate kFirstGridKeyDate = {kFirstLunarYear, 1, 1};
constexpr DayDate kLastGridKeyDate = {kLastLunarYear, 12, 31};

enum class GridKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// The day that key (with Ctrl when ctrl) selects from date:
//   Left/Right one day, Up/Down one week, PageUp/PageDown one month and
//   Ctrl+PageUp/PageDown one year (the day kept, or the month's last day when
//   it has fewer), Home/End the month's first and last day, Ctrl+Home today.
// Nothing when the day would lie outside kFirstGridKeyDate..kLastGridKeyDate,
// when date (or, for Ctrl+Home, today) is no real date, and for the other
// combinations with Ctrl. Defined for any integers.
std::optional<DayDate> DateAfterGridKey(DayDate date, GridKey key, bool ctrl, DayDate today);
