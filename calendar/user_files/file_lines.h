// A user's text file cut into its lines as they are on disk, for a writer
// that replaces some lines and keeps every other byte: the file's encoding
// (UTF-8 with or without a byte-order mark, GBK, UTF-16 with its mark) and
// line ends stay, and new lines are written in the same ones. Shared by the
// holiday import and the own days' dialog. Pure; texts are GBK.
#pragma once

#include "text_bytes.h"
#include "text_lines.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// GBK to UTF-8; our own texts are whole GBK characters, so it cannot fail.
using GbkToUtf8 = std::function<std::string(std::string_view gbk)>;

// A new file: every Notepad, old ones too, reads UTF-8 with a byte-order
// mark as UTF-8, and CRLF as line ends.
inline constexpr std::string_view kNewFileEol = "\r\n";

struct FileLines {
    FileEncoding encoding = FileEncoding::Utf8;
    std::string_view bom;              // the byte-order mark as the file has it, or empty
    std::vector<std::string_view> raw; // each with its line end; raw[i] is line i + 1 of
                                       // DecodeTextLines
    std::vector<TextLine> text;        // the same lines as GBK
    std::string eol;                   // the file's first line end, "\r\n" or "\n" (ASCII);
                                       // kNewFileEol for a file without one
    // Why the file must not be rewritten (GBK, e.g. UTF-16 of odd length,
    // whose last byte no writer can keep); empty when it may be.
    std::string unwritable;
};

// The views point into bytes, which must outlive the result. The encoding is
// the one DecodeText read the file in, so lines written in it read back.
FileLines ReadFileLines(std::string_view bytes, const Utf8ToGbk& toGbk);

// Whether a raw line ends in LF (the file's last line may not).
bool EndsWithLf(std::string_view raw, FileEncoding encoding);

// The raw line's own line end as its bytes (LF or CR LF in the file's
// encoding), empty for a last line without one.
std::string_view LineEndOf(std::string_view raw, FileEncoding encoding);

// A GBK text in the file's encoding (no byte-order mark).
std::string EncodeLine(std::string_view gbk, FileEncoding encoding, const GbkToUtf8& toUtf8);
