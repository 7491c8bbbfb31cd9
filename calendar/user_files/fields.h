// The fields of a line of the user's files (GBK): separated by blanks,
// ideographic spaces or tabs, cut only between whole characters. Shared by
// the holiday file's lines and the own days' lines.
#pragma once

#include <string_view>
#include <vector>

// How a run of separators between two fields reads. The holiday file's
// columns are fixed (date, kind, name, holiday's date), so there a further
// tab of a run stands for an empty field and a name left out of a
// tab-separated line is seen rather than the next column taken for it. The
// own days' name may hold blanks and stands between the date and an
// optional year, so there any run is one gap, and tabs may line lines up.
enum class FieldGaps {
    EmptyFieldPerTab, // each tab of a run after the first gives an empty field
    OnePerRun,        // a run of any separators is one gap
};

// The fields in order, each a view into line (an empty field too, at its
// place); separators at either end give no field.
std::vector<std::string_view> SplitFields(std::string_view line, FieldGaps gaps);
