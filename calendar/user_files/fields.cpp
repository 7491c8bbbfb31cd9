#include "fields.h"

#include "text_bytes.h"

namespace {

// The length of the separator at line[i]: a tab, a blank or an ideographic
// space; 0 for none. Precondition: i is at a character's start.
std::size_t SeparatorAt(std::string_view line, std::size_t i)
{
    if (line[i] == '\t' || line[i] == ' ')
        return 1;
    return line.substr(i, 2) == "\xA1\xA1" ? 2 : 0;
}

} // namespace

std::vector<std::string_view> SplitFields(std::string_view line, FieldGaps gaps)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size() && SeparatorAt(line, i) != 0)
        i += SeparatorAt(line, i);
    while (i < line.size()) {
        const std::size_t start = i;
        while (i < line.size() && SeparatorAt(line, i) == 0)
            i += GbkCharLength(line, i);
        fields.push_back(line.substr(start, i - start));
        int tabs = 0;
        while (i < line.size() && SeparatorAt(line, i) != 0) {
            tabs += line[i] == '\t';
            i += SeparatorAt(line, i);
        }
        if (i == line.size() || gaps == FieldGaps::OnePerRun)
            continue;
        for (; tabs > 1; --tabs)
            fields.push_back(line.substr(i, 0));
    }
    return fields;
}
