#include "text_lines.h"

#include "text_bytes.h"
#include "utf8.h"

#include <cstdint>

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// No text of either encoding holds a NUL; a UTF-16 file without its
// byte-order mark has one in every line.
bool HasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 without its byte-order mark to UTF-8; a lone surrogate or an odd
// last byte becomes a byte 0xFF, which no UTF-8 holds, so that line alone
// is refused.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            out += '\xFF';
        else
            AppendUtf8(out, u);
    }
    if (i < bytes.size())
        out += '\xFF';
    return out;
}

// Lines end at LF, with a CR before it dropped; a CR anywhere else stays,
// for the reader to refuse as a control character.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Precondition: utf8 is well-formed. The spaces of web pages that GBK lacks
// become ' ', the zero-width ones go.
std::string WithPlainBlanks(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t code = NextUtf8(utf8, i).value_or(0);
        if (code == 0xA0 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F)
            out += ' ';
        else if ((code >= 0x200B && code <= 0x200D) || code == 0xFEFF)
            continue;
        else
            out += utf8.substr(start, i - start);
    }
    return out;
}

std::string AsciiOnly(std::string_view line)
{
    std::string text(line);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            c = '?';
    }
    return text;
}

} // namespace

std::string LineFaultReason(LineFault fault)
{
    return fault == LineFault::NotGbk ? "含有 GBK 无法表示的字符" : "无法识别的编码";
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!NextUtf8(text, i))
            return false;
    }
    return true;
}

bool IsGbk(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80)
            continue;
        if (b == 0x80 || b == 0xFF || i + 1 == text.size())
            return false;
        const auto t = static_cast<unsigned char>(text[++i]);
        if (t < 0x40 || t == 0x7F || t == 0xFF)
            return false;
    }
    return true;
}

DecodedText DecodeText(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    DecodedText decoded;
    std::string utf16;
    bool utf8 = false;
    bool decided = false;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bytes.remove_prefix(kUtf8Bom.size());
        decoded.nBom = kUtf8Bom.size();
        utf8 = decided = true;
    } else if (bytes.substr(0, 2) == kUtf16LeBom || bytes.substr(0, 2) == kUtf16BeBom) {
        const bool bigEndian = bytes.substr(0, 2) == kUtf16BeBom;
        decoded.encoding = bigEndian ? FileEncoding::Utf16Be : FileEncoding::Utf16Le;
        decoded.nBom = 2;
        decoded.bOddLength = bytes.size() % 2 != 0;
        utf16 = Utf16ToUtf8(bytes.substr(2), bigEndian);
        bytes = utf16;
        utf8 = decided = true;
    }
    const std::vector<std::string_view> raw = SplitLines(bytes);
    if (!decided) {
        // GBK text is only rarely valid UTF-8, so a line of UTF-8 is a vote
        // for it; a line that is neither (a stray byte) votes for nothing.
        // Ties go to UTF-8, which editors write today.
        int utf8Lines = 0, gbkLines = 0;
        for (std::string_view line : raw) {
            if (IsAscii(line))
                continue;
            if (IsUtf8(line))
                ++utf8Lines;
            else if (IsGbk(line))
                ++gbkLines;
        }
        utf8 = utf8Lines >= gbkLines;
        decoded.encoding = utf8 ? FileEncoding::Utf8 : FileEncoding::Gbk;
    }

    std::vector<TextLine>& lines = decoded.lines;
    lines.reserve(raw.size());
    int number = 0;
    for (std::string_view line : raw) {
        TextLine out;
        out.nLine = ++number;
        if (HasNul(line)) {
            out.fault = LineFault::Encoding;
        } else if (IsAscii(line)) {
            out.text = std::string(line);
        } else if (!(utf8 ? IsUtf8(line) : IsGbk(line))) {
            out.fault = LineFault::Encoding;
        } else if (!utf8) {
            out.text = std::string(line);
        } else if (!toGbk || !toGbk(WithPlainBlanks(line), out.text)) {
            out.fault = LineFault::NotGbk;
        }
        if (out.fault != LineFault::None)
            out.text = AsciiOnly(line);
        lines.push_back(std::move(out));
    }
    return decoded;
}

std::vector<TextLine> DecodeTextLines(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    return DecodeText(bytes, toGbk).lines;
}
