// The line decoder of the user's texts: which encoding a file is read in, and
// that a stray byte costs its own line and no other.
#include "text_lines.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
    std::string text; // GBK, or for a fault the ASCII with '?'
    LineFault fault = LineFault::None;
};

void ExpectLines(const std::string& bytes, const std::vector<Line>& expected)
{
    const std::vector<TextLine> lines = DecodeTextLines(bytes, IconvToGbk);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(lines[i].nLine, static_cast<int>(i + 1));
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].fault, expected[i].fault);
    }
}

const std::string kUtf8Line = U8(u8"2027-01-01\t休\t元旦节");
const std::string kGbkLine = "2027-01-01\t休\t元旦节"; // narrow literals are GBK

} // namespace

TEST(TextLines, EncodingOfTheFile)
{
    using enum LineFault;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"UTF-8", kUtf8Line + "\n# x\n", {{kGbkLine}, {"# x"}}},
        {"UTF-8 with a byte-order mark", U8(u8"\uFEFF") + kUtf8Line, {{kGbkLine}}},
        {"GBK", kGbkLine + "\r\n" + kGbkLine + "\r\n", {{kGbkLine}, {kGbkLine}}},
        {"a stray byte in a UTF-8 file",
         kUtf8Line + "\n" + U8(u8"2027-01-02\t休\t元旦") + "\xFF\n" + kUtf8Line,
         {{kGbkLine}, {"2027-01-02\t???\t???????", Encoding}, {kGbkLine}}},
        {"a stray byte in a GBK file",
         kGbkLine + "\r\n" + "2027-01-02\t休\t元旦\x80\r\n",
         {{kGbkLine}, {"2027-01-02\t??\t?????", Encoding}}},
        // Lines of neither encoding vote for none: two of them do not turn
        // the one good UTF-8 line into GBK.
        {"stray bytes in more lines than good ones",
         U8(u8"# 注") + "\xFF\n" + kUtf8Line + "\nx\x80\n",
         {{"# ????", Encoding}, {kGbkLine}, {"x?", Encoding}}},
        {"GBK lines outnumber a UTF-8 line",
         kGbkLine + "\n" + kUtf8Line + "\n" + kGbkLine,
         {{kGbkLine}, {"2027-01-01\t???\t?????????", Encoding}, {kGbkLine}}},
        {"a tie goes to UTF-8",
         kGbkLine + "\n" + kUtf8Line,
         {{"2027-01-01\t??\t??????", Encoding}, {kGbkLine}}},
        {"a character GBK cannot hold", U8(u8"元旦😀"), {{"??????????", NotGbk}}},
        {"UTF-16 LE",
         Utf16File(u"# 节假日\r\n2027-01-01\t休\t元旦节\r\n", false),
         {{"# 节假日"}, {kGbkLine}}},
        {"UTF-16 BE", Utf16File(u"2027-01-01\t休\t元旦节\n", true), {{kGbkLine}}},
        {"UTF-16 beyond the BMP", Utf16File(u"元旦😀", false), {{"??????????", NotGbk}}},
        {"UTF-16 lone surrogate", Utf16File(u"a\xD800z\nok", false), {{"a?z", Encoding}, {"ok"}}},
        {"UTF-16 odd last byte", Utf16File(u"ok\nab", true) + "x", {{"ok"}, {"ab?", Encoding}}},
        // Without its byte-order mark every line of UTF-16 holds a NUL.
        {"UTF-16 without a byte-order mark",
         Utf16File(u"12\n34", false).substr(2),
         {{"1?2?", Encoding}, {"?3?4?", Encoding}}},
        {"line ends", "a\rb\r\n\n\r\nc", {{"a\rb"}, {""}, {""}, {"c"}}},
        // A web page's blanks, which GBK lacks: spaces become ' ', the
        // zero-width ones go; in UTF-8 and UTF-16 alike.
        {"no-break and narrow spaces",
         U8(u8"2027-01-01\u00A0休\u2002元旦节\u202F\u2009x\u2000\u200A"),
         {{"2027-01-01 休 元旦节  x  "}}},
        {"zero-width characters",
         U8(u8"\u200B2027-01-01\t休\u200C\t元\u200D旦节\uFEFF"),
         {{kGbkLine}}},
        {"web blanks in UTF-16",
         Utf16File(u"2027-01-01\u00A0休\u200B\t元旦节", false),
         {{"2027-01-01 休\t元旦节"}}},
        {"other characters GBK lacks stay faults", U8(u8"元旦\u2028"), {{"?????????", NotGbk}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectLines(c.bytes, c.lines);
    }
}

// The decision the writers of a file take from the reader.
TEST(TextLines, TheDecisionTaken)
{
    struct Case {
        const char* what;
        std::string bytes;
        FileEncoding encoding;
        std::size_t bom;
        bool oddLength;
    } const cases[] = {
        {"empty", "", FileEncoding::Utf8, 0, false},
        {"ASCII", "2027-01-01\n", FileEncoding::Utf8, 0, false},
        {"UTF-8 with its mark", U8(u8"\uFEFF") + kUtf8Line, FileEncoding::Utf8, 3, false},
        {"GBK", kGbkLine + "\n", FileEncoding::Gbk, 0, false},
        // Each line a fault of its own, but GBK's votes.
        {"GBK lines with a NUL", kGbkLine + '\0' + "\n" + kGbkLine + '\0', FileEncoding::Gbk, 0,
         false},
        {"UTF-16 LE", Utf16File(u"x", false), FileEncoding::Utf16Le, 2, false},
        {"UTF-16 BE of odd length", Utf16File(u"x", true) + "y", FileEncoding::Utf16Be, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = DecodeText(c.bytes, IconvToGbk);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.nBom, c.bom);
        EXPECT_EQ(decoded.bOddLength, c.oddLength);
        EXPECT_EQ(decoded.lines.size(), DecodeTextLines(c.bytes, IconvToGbk).size());
    }
}

TEST(TextLines, StrictUtf8AndWholeGbkCharacters)
{
    struct Case {
        const char* bytes;
        bool utf8, gbk;
    };
    const Case cases[] = {
        {"", true, true},
        {"plain", true, true},
        {"\xE4\xBC\x91", true, false},            // 休 in UTF-8
        {"\xE6\x98\xA5\xE8\x8A\x82", true, true}, // 春节 in UTF-8 is whole GBK characters too
        {"\xD0\xDD", false, true},                // 休 in GBK
        {"\xF0\x9F\x98\x80", true, true},         // U+1F600
        {"\xF4\x8F\xBF\xBF", true, true},         // U+10FFFF
        {"\xF4\x90\x80\x80", false, false},       // past U+10FFFF
        {"\xC0\xAF", false, true},                // overlong '/'
        {"\xE0\x80\xAF", false, false},           // overlong '/'
        {"\xED\xA0\x80", false, false},           // a surrogate
        {"\xE4\xBC", false, true},                // cut short
        {"\x80", false, false},
        {"\x81\x40", false, true}, // GBK's first character
        {"\xFE\xFE", false, true},
        {"\x81\x7F", false, false},
        {"\x81\x3F", false, false},
        {"\x81\xFF", false, false},
        {"\xFF\x40", false, false},
        {"a\x81", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
        EXPECT_EQ(IsGbk(c.bytes), c.gbk);
    }
}
