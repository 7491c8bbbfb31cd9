/*
 * Cuts a text file's bytes into raw lines and keeps the file's byte-order mark, encoding and line
 * ending, so that lines can be dropped and new ones written in the file's own form. ReadFileLines
 * finds the mark and cuts at LF code units. It pairs each raw line with DecodeTextLines' GBK text
 * and takes the line ending from the first terminated line. EncodeLine turns GBK text back into
 * the file's encoding, going through UTF-8 for UTF-16.
 */
#include "file_lines.h"

#include "utf8.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

std::size_t UnitSize(FileEncoding encoding)
{
    return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be ? 2 : 1;
}

// The code unit at byte i (a byte, or a UTF-16 unit).
unsigned UnitAt(std::string_view bytes, std::size_t i, FileEncoding encoding)
{
    // Callers make sure a whole unit lies at i: SplitRawLines through its loop bound, EndsWithLf
    // and LineEndOf through their size checks.
    const auto a = static_cast<unsigned char>(bytes[i]);
    if (UnitSize(encoding) == 1)
        return a;
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    // Little-endian bytes 0A 00 give (0x00 << 8 | 0x0A) = 0x0A, a line feed.
    return encoding == FileEncoding::Utf16Be ? (a << 8 | b) : (b << 8 | a);
}

// Lines end at LF, as DecodeTextLines cuts them; an odd last byte of UTF-16
// is a line of its own there too.
std::vector<std::string_view> SplitRawLines(std::string_view bytes, FileEncoding encoding)
{
    const std::size_t unit = UnitSize(encoding);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Stepping by whole units means that in UTF-16 a 0x0A byte inside another character never ends
    // a line.
    for (std::size_t i = 0; i + unit <= bytes.size(); i += unit) {
        if (UnitAt(bytes, i, encoding) == '\n') {
            // Each line keeps its own terminator, so joining the raw lines gives back the bytes
            // after the mark.
            lines.push_back(bytes.substr(start, i + unit - start));
            start = i + unit;
        }
    }
    // Bytes after the last LF, an odd trailing byte of UTF-16 included, form a last line with no
    // terminator.
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
        std::uint32_t code = NextUtf8(utf8, i).value_or(0xFFFD);
        // For example U+1F600 leaves 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200
        // = 0xDE00.
        if (code >= 0x10000) {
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
    // A CR unit right before the LF makes the ending two units long, otherwise it is one.
    const bool cr = raw.size() >= 2 * unit && UnitAt(raw, raw.size() - 2 * unit, encoding) == '\r';
    return raw.substr(raw.size() - (cr ? 2 : 1) * unit);
}

FileLines ReadFileLines(std::string_view bytes, const Utf8ToGbk& toGbk)
{
    FileLines file;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        file.bom = bytes.substr(0, kUtf8Bom.size());
    } else if (bytes.substr(0, 2) == kUtf16LeBom) {
        file.encoding = FileEncoding::Utf16Le;
        file.bom = bytes.substr(0, 2);
    } else if (bytes.substr(0, 2) == kUtf16BeBom) {
        file.encoding = FileEncoding::Utf16Be;
        file.bom = bytes.substr(0, 2);
    }
    file.raw = SplitRawLines(bytes.substr(file.bom.size()), file.encoding);
    // The decoder gets the bytes with their mark, while the raw lines were cut after it.
    file.text = DecodeTextLines(bytes, toGbk);
    file.text.resize(file.raw.size()); // the same cut; a missing line is never a day line

    // Without a mark the decoder takes GBK or UTF-8 by the file's lines: a
    // line it read as GBK keeps its bytes.
    if (file.bom.empty()) {
        for (std::size_t i = 0; i < file.raw.size(); ++i) {
            std::string_view raw = file.raw[i];
            if (EndsWithLf(raw, file.encoding))
                raw.remove_suffix(1);
            if (!raw.empty() && raw.back() == '\r')
                raw.remove_suffix(1);
            // An ASCII line reads the same either way, so only a non-ASCII line whose decoded text
            // equals its own bytes shows GBK, and the first such line decides for the whole file.
            if (file.text[i].fault == LineFault::None && !IsAscii(raw) &&
                file.text[i].text == raw) {
                file.encoding = FileEncoding::Gbk;
                break;
            }
        }
    }

    // This ending is kept only when no line ends with LF, as for an empty file or a single line
    // with no terminator.
    file.eol = std::string(kNewFileEol);
    for (std::string_view raw : file.raw) {
        if (EndsWithLf(raw, file.encoding)) {
            // The first terminated line decides: an ending two units long is CRLF. It is kept as
            // narrow text and encoded by EncodeLine when written.
            file.eol =
                LineEndOf(raw, file.encoding).size() == 2 * UnitSize(file.encoding) ? "\r\n" : "\n";
            break;
        }
    }
    return file;
}

// No byte-order mark is ever added here. UTF-16 is made from the UTF-8 form, in the byte order the
// encoding names.
std::string EncodeLine(std::string_view gbk, FileEncoding encoding, const GbkToUtf8& toUtf8)
{
    switch (encoding) {
    case FileEncoding::Gbk: return std::string(gbk);
    case FileEncoding::Utf8: return toUtf8(gbk);
    case FileEncoding::Utf16Le: return Utf8ToUtf16(toUtf8(gbk), false);
    case FileEncoding::Utf16Be: return Utf8ToUtf16(toUtf8(gbk), true);
    }
    return std::string(gbk);
}
