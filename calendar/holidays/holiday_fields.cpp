// The fields of the holiday file and the yearly JSON files, and which lines
// of a holiday file are its own (see holiday_fields.h). Schedule lines are
// told in the notice reader's canonical form of characters, so that both
// readers agree on every line: "2027-01-01 無" is a schedule line for both
// (and its kind a fault of the file reader), never a line neither reads.
#include "holiday_fields.h"

#include "calendar_engine.h"
#include "holiday_chars.h"
#include "text_bytes.h"

#include <algorithm>
#include <string>

int ParseHolidayDate(std::string_view text)
{
    constexpr std::size_t kLength = 10;
    if (text.size() != kLength || text[4] != '-' || text[7] != '-')
        return -1;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t k = 0; k < lengths[p]; ++k) {
            const char c = text[starts[p] + k];
            if (c < '0' || c > '9')
                return -1;
            parts[p] = parts[p] * 10 + (c - '0'); // at most 9999
        }
    }
    if (!IsValidDate(parts[0], parts[1], parts[2]))
        return 0;
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

namespace {

// The canonical form as GBK bytes: full-width digits and separators as
// ASCII, blanks dropped.
std::string CanonicalGbk(std::string_view gbk)
{
    using namespace holiday_reading;
    return ToGbk(CanonicalChars(gbk, 0));
}

// The digits from i, at most `most` of them, with i moved past them; their
// count is n.
int TakeDigits(std::string_view text, std::size_t& i, std::size_t most, std::size_t& n)
{
    int value = 0;
    for (n = 0; i < text.size() && IsDigitChar(text[i]) && n < most; ++i, ++n)
        value = value * 10 + (text[i] - '0'); // at most 9999
    return value;
}

bool TakeWord(std::string_view text, std::size_t& i, std::string_view word)
{
    if (text.substr(i, word.size()) != word)
        return false;
    i += word.size();
    return true;
}

} // namespace

int ReadScheduleDate(std::string_view gbk)
{
    const std::string text = CanonicalGbk(gbk);
    std::size_t i = 0, n = 0;
    const int year = TakeDigits(text, i, 4, n);
    if (n != 4 || i >= text.size())
        return -1;
    int month = 0, day = 0;
    const char separator = text[i];
    if (separator == '-' || separator == '/' || separator == '.') {
        ++i;
        month = TakeDigits(text, i, 2, n);
        if (n == 0 || i >= text.size() || text[i++] != separator)
            return -1;
        day = TakeDigits(text, i, 2, n);
        if (n == 0)
            return -1;
    } else {
        if (!TakeWord(text, i, "年"))
            return -1;
        month = TakeDigits(text, i, 2, n);
        if (n == 0 || !TakeWord(text, i, "月"))
            return -1;
        day = TakeDigits(text, i, 2, n);
        if (n == 0 || !TakeWord(text, i, "日"))
            return -1;
    }
    if (i != text.size())
        return -1;
    if (!IsValidDate(year, month, day))
        return 0;
    return year * 10000 + month * 100 + day;
}

bool IsScheduleLine(std::string_view gbk)
{
    const std::string text = CanonicalGbk(gbk);
    std::size_t i = 0, n = 0;
    TakeDigits(text, i, 8, n);
    if (n == 4 && i < text.size() &&
        (text[i] == '-' || text[i] == '/' || text[i] == '.' || TakeWord(text, i, "年"))) {
        // The rest of the date as typed, right or wrong.
        while (i < text.size()) {
            if (IsDigitChar(text[i]) || text[i] == '-' || text[i] == '/' || text[i] == '.')
                ++i;
            else if (!TakeWord(text, i, "月") && !TakeWord(text, i, "日"))
                break;
        }
    } else if (n != 8 || (i < text.size() && IsDigitChar(text[i]))) {
        return false;
    }
    return TakeWord(text, i, "休") || TakeWord(text, i, "班") || TakeWord(text, i, "无");
}

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}
