// A user's text file as lines of GBK: the one place where the readers of
// holiday files and pasted notices decide the bytes' encoding. UTF-8 (with
// or without a byte-order mark), GBK, or UTF-16 with a byte-order mark
// (Notepad's "Unicode"); LF or CRLF line ends. Without a byte-order mark
// the file's encoding is that of most of its lines that are not plain ASCII
// (a line of neither encoding counts for none), so one stray byte spoils only
// its own line. A line with a NUL is no text (UTF-16 without its mark).
// The blanks that web pages carry and GBK lacks are read as blanks: no-break
// and the narrower spaces (U+00A0, U+2000..U+200A, U+202F) as ' ', and the
// zero-width ones (U+200B..U+200D, U+FEFF inside the text) not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 to GBK; false for text that GBK cannot hold.
using Utf8ToGbk = std::function<bool(std::string_view utf8, std::string& gbk)>;

enum class LineFault {
    None,
    Encoding, // not text of the file's encoding
    NotGbk,   // UTF-8 with a character that GBK cannot hold
};

struct TextLine {
    int nLine = 0;    // from 1
    std::string text; // GBK; for a line with a fault, its ASCII bytes with '?' for the rest
    LineFault fault = LineFault::None;
};

enum class FileEncoding { Utf8, Gbk, Utf16Le, Utf16Be };

// What the decoder made of a file: the writers of a file (file_lines.h) take
// its encoding from here, so that what they write reads back the same way.
struct DecodedText {
    FileEncoding encoding = FileEncoding::Utf8;
    std::size_t nBom = 0;    // bytes of the byte-order mark at the start
    bool bOddLength = false; // UTF-16 of an odd number of bytes
    std::vector<TextLine> lines;
};

DecodedText DecodeText(std::string_view bytes, const Utf8ToGbk& toGbk);
std::vector<TextLine> DecodeTextLines(std::string_view bytes, const Utf8ToGbk& toGbk);

// Why a line with a fault was not read, in GBK.
std::string LineFaultReason(LineFault fault);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text);

// Whole GBK characters only (lead byte 0x81..0xFE, trail 0x40..0xFE but 0x7F).
bool IsGbk(std::string_view text);
