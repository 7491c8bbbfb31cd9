/*
 * Turns an argument into one short line for an error message. Each UTF-8 character, or each byte
 * that NextUtf8 rejects, becomes one piece, escaped if it is a control character. More than
 * kShownArgumentMax pieces keep only their first 40 and last 19 around an ellipsis.
 */
#include "shown_argument.h"

#include "utf8.h"

#include <vector>

namespace {

constexpr size_t kShownHead = 40; // characters before the ellipsis
// 60 - 40 - 1 = 19, so a cut text shows 40 + 1 + 19 = 60 characters, the same as the longest uncut
// one.
constexpr size_t kShownTail = kShownArgumentMax - kShownHead - 1;
const char kEllipsis[] = "\xE2\x80\xA6"; // U+2026 in UTF-8 (not a GBK literal)

std::string Hex(unsigned value, int digits)
{
    std::string text;
    // Digits come most significant first: Hex(0x2028, 4) takes the shifts 12, 8, 4 and 0 and gives
    // "2028".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += "0123456789ABCDEF"[(value >> shift) & 0xF];
    return text;
}

} // namespace

std::string ShowArgument(std::string_view text)
{
    // One shown piece per character (or stray byte).
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const std::optional<char32_t> cp = NextUtf8(text, i);
        if (!cp)
            pieces.push_back("\\x" + Hex(static_cast<unsigned char>(text[start]), 2));
        else if (*cp == '\n')
            pieces.push_back("\\n");
        else if (*cp == '\r')
            pieces.push_back("\\r");
        else if (*cp == '\t')
            pieces.push_back("\\t");
        else if (*cp < 0x20 || *cp == 0x7F)
            pieces.push_back("\\x" + Hex(*cp, 2));
        else if ((*cp >= 0x80 && *cp <= 0x9F) || *cp == 0x2028 || *cp == 0x2029)
            pieces.push_back("\\u" + Hex(*cp, 4));
        else
            pieces.emplace_back(text.substr(start, i - start));
    }
    std::string shown;
    // The cut happens only above the limit, so an argument of exactly 60 characters is shown
    // whole.
    bool cut = pieces.size() > kShownArgumentMax;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (cut && k == kShownHead) {
            shown += kEllipsis;
            // The jump leaves exactly the last kShownTail pieces for the loop. With 100 pieces, k
            // becomes 81, and pieces 81..99 (19 of them) follow the ellipsis.
            k = pieces.size() - kShownTail;
        }
        shown += pieces[k];
    }
    return shown;
}
