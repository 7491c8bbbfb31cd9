#include "shown_argument.h"

#include <vector>

namespace {

constexpr size_t kShownHead = 40; // characters before the ellipsis
constexpr size_t kShownTail = kShownArgumentMax - kShownHead - 1;
const char kEllipsis[] = "\xE2\x80\xA6"; // U+2026 in UTF-8 (not a GBK literal)

std::string Hex(unsigned value, int digits)
{
    std::string text;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += "0123456789ABCDEF"[(value >> shift) & 0xF];
    return text;
}

// Length of the well-formed UTF-8 character at text[i], or 0; its code point in cp.
size_t CharacterAt(std::string_view text, size_t i, unsigned& cp)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string ShowArgument(std::string_view text)
{
    // One shown piece per character (or stray byte).
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        unsigned cp = 0;
        size_t length = CharacterAt(text, i, cp);
        if (length == 0) {
            pieces.push_back("\\x" + Hex(static_cast<unsigned char>(text[i]), 2));
            ++i;
            continue;
        }
        if (cp == '\n')
            pieces.push_back("\\n");
        else if (cp == '\r')
            pieces.push_back("\\r");
        else if (cp == '\t')
            pieces.push_back("\\t");
        else if (cp < 0x20 || cp == 0x7F)
            pieces.push_back("\\x" + Hex(cp, 2));
        else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029)
            pieces.push_back("\\u" + Hex(cp, 4));
        else
            pieces.emplace_back(text.substr(i, length));
        i += length;
    }
    std::string shown;
    bool cut = pieces.size() > kShownArgumentMax;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (cut && k == kShownHead) {
            shown += kEllipsis;
            k = pieces.size() - kShownTail;
        }
        shown += pieces[k];
    }
    return shown;
}
