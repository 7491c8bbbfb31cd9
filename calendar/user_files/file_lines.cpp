/*
 * Cuts a user's file into raw lines at each LF code unit in the encoding DecodeText chose, keeping
 * each line's end, and pairs them one for one with the decoded GBK lines. ReadFileLines also
 * records the byte-order mark, the first line end and whether the file may be rewritten.
 * EncodeLine does the reverse for one GBK text: it is turned back into the file's encoding,
 * through UTF-8 for either UTF-16 order, so a writer can replace lines and leave the other bytes
 * as they are.
 */
#include "file_lines.h"

#include "utf8.h"

#include <cstdint>

namespace {

std::size_t UnitSize(FileEncoding encoding)
{
    return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be ? 2 : 1;
}

// The code unit at byte i (a byte, or a UTF-16 unit).
unsigned UnitAt(std::string_view bytes, std::size_t i, FileEncoding encoding)
{
    const auto a = static_cast<unsigned char>(bytes[i]);
    if (UnitSize(encoding) == 1)
        return a;
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    // The two bytes combine in the file's order: in little-endian, 0A 00 reads as 0x000A, the LF.
    return encoding == FileEncoding::Utf16Be ? (a << 8 | b) : (b << 8 | a);
}

// Lines end at LF, as DecodeTextLines cuts them; an odd last byte of UTF-16
// is a line of its own there too.
std::vector<std::string_view> SplitRawLines(std::string_view bytes, FileEncoding encoding)
{
    const std::size_t unit = UnitSize(encoding);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // i + unit <= size stops before an odd last byte of UTF-16, which then ends up in the trailing
    // line pushed below.
    for (std::size_t i = 0; i + unit <= bytes.size(); i += unit) {
        if (UnitAt(bytes, i, encoding) == '\n') {
            // The line keeps its LF, so raw lines joined in order give back the bytes after the
            // mark.
            lines.push_back(bytes.substr(start, i + unit - start));
            start = i + unit;
        }
    }
    // A tail without an LF is the last line. An empty input gives no lines at all.
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

void AppendUtf16(std::string& out, std::uint32_t unit, bool bigEndian)
{
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

// Precondition: utf8 is well-formed (our own texts, converted).
std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // NextUtf8 advances i; a sequence it rejects is written as U+FFFD.
        std::uint32_t code = NextUtf8(utf8, i).value_or(0xFFFD);
        if (code >= 0x10000) {
            // For U+1F600: 0x1F600 - 0x10000 = 0xF600, which gives a high unit of 0xD800 + 0x3D =
            // 0xD83D and a low unit of 0xDC00 + 0x200 = 0xDE00.
            code -= 0x10000; // 20 bits, split over a surrogate pair
            AppendUtf16(out, 0xD800 + (code >> 10), bigEndian);
            AppendUtf16(out, 0xDC00 + (code & 0x3FF), bigEndian);
        } else {
            AppendUtf16(out, code, bigEndian);
        }
    }
    return out;
}

} // namespace

bool EndsWithLf(std::string_view raw, FileEncoding encoding)
{
    const std::size_t unit = UnitSize(encoding);
    return raw.size() >= unit && UnitAt(raw, raw.size() - unit, encoding) == '\n';
}

std::string_view LineEndOf(std::string_view raw, FileEncoding encoding)
{
    if (!EndsWithLf(raw, encoding))
        return {};
    const std::size_t unit = UnitSize(encoding);
    // The CR is looked for one code unit before the LF, and only when the line has room for two
    // units.
    const bool cr = raw.size() >= 2 * unit && UnitAt(raw, raw.size() - 2 * unit, encoding) == '\r';
    return raw.substr(raw.size() - (cr ? 2 : 1) * unit);
}

FileLines ReadFileLines(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    FileLines file;
    DecodedText decoded = DecodeText(bytes, toGbk);
    file.encoding = decoded.encoding;
    file.bom = bytes.substr(0, decoded.nBom);
    file.raw = SplitRawLines(bytes.substr(file.bom.size()), file.encoding);
    file.text = std::move(decoded.lines);
    // The decoded lines are sized to the raw count so that text[i] and raw[i] stay the same line
    // of the file.
    file.text.resize(file.raw.size()); // the same cut; a missing line is never a day line
    if (decoded.bOddLength)
        file.unwritable = "文件长度不是偶数，不是完整的 UTF-16 文本";

    // The first line that ends in LF decides the file's line end: a two-unit end is CRLF, and a
    // file with no LF keeps kNewFileEol.
    file.eol = std::string(kNewFileEol);
    for (std::string_view raw : file.raw) {
        if (EndsWithLf(raw, file.encoding)) {
            file.eol =
                LineEndOf(raw, file.encoding).size() == 2 * UnitSize(file.encoding) ? "\r\n" : "\n";
            break;
        }
    }
    return file;
}

std::string EncodeLine(std::string_view gbk, FileEncoding encoding, const GbkToUtf8& toUtf8)
{
    switch (encoding) {
    case FileEncoding::Gbk: return std::string(gbk);
    case FileEncoding::Utf8: return toUtf8(gbk);
    case FileEncoding::Utf16Le: return Utf8ToUtf16(toUtf8(gbk), false);
    case FileEncoding::Utf16Be: return Utf8ToUtf16(toUtf8(gbk), true);
    }
    // Reached only for a value outside the four listed encodings; the GBK text is returned
    // unchanged.
    return std::string(gbk);
}
