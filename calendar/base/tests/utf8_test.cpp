// The one UTF-8 decoder: each boundary of well-formed UTF-8, and how far it
// steps over what is not.
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char32_t kBad = 0xFFFFFFFF; // stands for "no character" in the cases

// Decodes the whole text with kBad for each failure, checking on every call that the index moved
// forward, stayed within the text, and moved exactly one byte when nothing was read, so a decoder
// that stalled or skipped fails.
std::vector<char32_t> Decode(std::string_view text)
{
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t before = i;
        const std::optional<char32_t> code = NextUtf8(text, i);
        EXPECT_GT(i, before);
        EXPECT_LE(i, text.size());
        if (!code) {
            EXPECT_EQ(i, before + 1) << "an error steps one byte";
        }
        codes.push_back(code.value_or(kBad));
    }
    return codes;
}

TEST(Utf8, NextCharacterOrError)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> codes;
    } const cases[] = {
        {"ascii and NUL", std::string("a\0~", 3), {'a', 0, '~'}},
        {"two bytes", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"three bytes", "\xE0\xA0\x80\xE5\x81\x87\xEF\xBF\xBF", {0x800, 0x5047, 0xFFFF}},
        {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
        {"overlong two", "\xC0\xAF\xC1\xBF", {kBad, kBad, kBad, kBad}},
        {"overlong three", "\xE0\x9F\xBF", {kBad, kBad, kBad}},
        {"overlong four", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {kBad, kBad, kBad, kBad, kBad, kBad}},
        {"past U+10FFFF", "\xF4\x90\x80\x80\xF5\x80", {kBad, kBad, kBad, kBad, kBad, kBad}},
        {"lone continuation",
         "\x80"
         "a",
         {kBad, 'a'}},
        // A broken character costs its lead byte; what follows is read anew.
        {"cut short by ASCII",
         "\xE5\x81"
         "a",
         {kBad, kBad, 'a'}},
        {"cut short by a lead", "\xE5\xE5\x81\x87", {kBad, 0x5047}},
        {"cut short by the end", "a\xF0\x9F\x93", {'a', kBad, kBad, kBad}},
        {"GBK bytes", "\xBC\xD9", {kBad, kBad}},
    };
    // In "cut short by a lead" the first E5 wants two continuation bytes, meets E5 and costs one
    // byte; then E5 81 87 builds 5, 0x141 and 0x5047.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.codes);
    }
}

} // namespace
