// The years in which each name of the festival tables is shown, as published
// in data/festivals/festival_years.tsv; for the engine's sources and tests only.
#pragma once

#include <climits>
#include <string_view>

namespace zel_engine {

enum class FestivalTable { Solar, Lunar, Week };

// Where the file leaves a year open: shown in every year before or after.
constexpr int kEarliest = INT_MIN;
constexpr int kLatest = INT_MAX;

// A name is shown in a year that any of its records covers (first..last,
// Gregorian years; a lunar festival by the lunar year that names its day).
struct FestivalYears {
    FestivalTable table;
    std::string_view key; // as the table's entry begins, "0502"
    std::string_view name;
    int first;
    int last;
};

inline constexpr FestivalYears kFestivalYears[] = {
#include "festival_years.inc"
};

} // namespace zel_engine
