// The characters of a GBK line as the holiday readers match them. GBK trail
// bytes can be ASCII, so a line is first cut into whole characters in a
// canonical form, and every match is made on those, never on bytes. Internal
// to this folder: the notice reader's parts and the schedule lines' fields.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace holiday_reading {

// One character of a line: an ASCII byte (trail 0) or a GBK pair, and the
// number of the line it stands on.
struct GbkChar {
    unsigned char lead = 0;
    unsigned char trail = 0;
    int line = 0;
};
using CanonicalText = std::vector<GbkChar>;
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Whether Traditional forms are read as simplified ones: a notice reprinted
// in Traditional characters is, the schedule's own lines are typed as they are.
enum class TraditionalForms { Kept, Simplified };

// A line's characters in canonical form, appended to out: full-width ASCII as
// ASCII ("，" ","), "。" as '.', the dashes and tildes as '-', blanks and
// control characters dropped, bytes that are no GBK character skipped.
// Reading the canonical form again changes nothing.
void AppendCanonical(CanonicalText& out, std::string_view gbk, int line,
                     TraditionalForms forms = TraditionalForms::Simplified);
CanonicalText CanonicalChars(std::string_view gbk, int line = 0,
                             TraditionalForms forms = TraditionalForms::Simplified);

bool IsAscii(const GbkChar& c, char ascii);
bool IsDigit(const GbkChar& c);
// ' " and the curly and corner quotes.
bool IsQuote(const GbkChar& c);

// Whether the characters from i spell word (GBK, in canonical form).
bool MatchesAt(const CanonicalText& text, std::size_t i, std::string_view word);
// The number of characters of a GBK word.
std::size_t CharCount(std::string_view word);
// The first word that lies wholly inside text[from, to), else kNotFound.
std::size_t Find(const CanonicalText& text, std::string_view word, std::size_t from = 0,
                 std::size_t to = kNotFound);
bool Contains(const CanonicalText& text, std::string_view word, std::size_t from = 0,
              std::size_t to = kNotFound);
bool ContainsAny(const CanonicalText& text, std::initializer_list<std::string_view> words,
                 std::size_t from, std::size_t to);
bool EndsWith(const CanonicalText& text, std::string_view word);
bool Equals(const CanonicalText& text, std::string_view word);

CanonicalText Slice(const CanonicalText& text, std::size_t from, std::size_t to = kNotFound);
// text[from, to) as GBK bytes.
std::string ToGbk(const CanonicalText& text, std::size_t from = 0, std::size_t to = kNotFound);
// text[from, to) as a fault quotes it: the canonical "(" ")" "," ":" ";" in
// their full-width forms again.
std::string FaultQuote(const CanonicalText& text, std::size_t from, std::size_t to);

// The ')' that closes the '(' at open, counting nested pairs; to where
// text[open, to) does not close it.
std::size_t ClosingParenthesis(const CanonicalText& text, std::size_t open, std::size_t to);

// A run of ASCII digits at i: its value (capped) and its length in count.
int DigitsAt(const CanonicalText& text, std::size_t i, std::size_t& count);
// 〇○零一二…九 (and 两) as 0..9, 十 as 10; -1 for another character.
int ChineseDigit(const GbkChar& c);
// A Chinese number 1..99 at i ("七", "十二", "二十一"): its value and length;
// -1 for none.
int ChineseNumberAt(const CanonicalText& text, std::size_t i, std::size_t& count);
// A number of either kind at i (at most three ASCII digits); -1 for none.
int NumberAt(const CanonicalText& text, std::size_t i, std::size_t& count);

} // namespace holiday_reading
