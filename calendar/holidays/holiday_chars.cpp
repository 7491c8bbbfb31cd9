// The canonical form of a GBK line's characters, and the matching, slicing
// and numbers on it (see holiday_chars.h).
#include "holiday_chars.h"

#include <algorithm>

namespace holiday_reading {

namespace {

// Traditional forms of the characters in the words the reader matches (and
// of the common ones around them), so that a reprint in Traditional
// characters reads like the simplified text. GBK holds both forms; each entry
// is one GBK character, which the array's size checks.
struct TraditionalForm {
    // Two bytes of one GBK character plus the literal's terminator.
    char traditional[3];
    char simplified[3];
};
constexpr TraditionalForm g_TraditionalForms[] = {
    {"國", "国"}, {"務", "务"}, {"辦", "办"}, {"廳", "厅"}, {"關", "关"}, {"於", "于"},
    {"節", "节"}, {"現", "现"}, {"將", "将"}, {"勞", "劳"}, {"動", "动"}, {"慶", "庆"},
    {"戰", "战"}, {"爭", "争"}, {"補", "补"}, {"調", "调"}, {"為", "为"}, {"爲", "为"},
    {"勵", "励"}, {"計", "计"}, {"週", "周"}, {"禮", "礼"}, {"農", "农"}, {"曆", "历"},
    {"歷", "历"}, {"臘", "腊"}, {"閏", "闰"}, {"長", "长"}, {"兩", "两"}, {"號", "号"},
    {"與", "与"}, {"連", "连"}, {"陰", "阴"}, {"發", "发"}, {"電", "电"}, {"會", "会"},
    {"個", "个"}, {"疊", "叠"}, {"門", "门"}, {"區", "区"}, {"後", "后"}, {"開", "开"},
    {"學", "学"}, {"職", "职"}, {"單", "单"}, {"規", "规"}, {"時", "时"}, {"間", "间"},
    {"統", "统"}, {"決", "决"}, {"紀", "纪"}, {"勝", "胜"}, {"並", "并"}, {"這", "这"},
    {"無", "无"}, {"過", "过"}, {"應", "应"}, {"業", "业"}, {"產", "产"}, {"經", "经"},
    {"營", "营"}, {"運", "运"}, {"輸", "输"}, {"遊", "游"}, {"確", "确"}, {"衛", "卫"},
    {"處", "处"}, {"報", "报"}, {"歡", "欢"}, {"樂", "乐"}, {"際", "际"}, {"錯", "错"},
    {"帶", "带"}, {"實", "实"}, {"屬", "属"}, {"構", "构"}, {"轄", "辖"}, {"華", "华"},
    {"協", "协"}, {"體", "体"}, {"們", "们"}, {"範", "范"}, {"圍", "围"}, {"數", "数"},
    {"說", "说"}, {"點", "点"}, {"當", "当"}, {"對", "对"}, {"議", "议"}, {"東", "东"},
    {"險", "险"}, {"稱", "称"}, {"準", "准"}, {"備", "备"}, {"積", "积"}, {"極", "极"},
    {"種", "种"}, {"黨", "党"}, {"擴", "扩"}, {"內", "内"}, {"籌", "筹"}, {"顧", "顾"},
    {"費", "费"}, {"貫", "贯"}, {"徹", "彻"}, {"隊", "队"}, {"參", "参"}, {"聯", "联"},
    {"團", "团"}, {"傳", "传"}, {"級", "级"}, {"總", "总"}, {"機", "机"}, {"條", "条"},
    {"據", "据"}, {"頒", "颁"}, {"佈", "布"}, {"辭", "辞"}, {"舊", "旧"}, {"歲", "岁"},
    {"驗", "验"}, {"檢", "检"}, {"醫", "医"}, {"療", "疗"}, {"藥", "药"}, {"緊", "紧"},
    {"預", "预"}, {"災", "灾"}, {"難", "难"}, {"質", "质"}, {"導", "导"}, {"織", "织"},
    {"組", "组"}, {"員", "员"}, {"問", "问"}, {"題", "题"}, {"維", "维"}, {"護", "护"},
    {"態", "态"}, {"勢", "势"}, {"價", "价"}, {"場", "场"}, {"廣", "广"}, {"線", "线"},
    {"車", "车"}, {"鐵", "铁"}, {"飛", "飞"}, {"遠", "远"}, {"邊", "边"}, {"陽", "阳"},
    {"貨", "货"}, {"購", "购"}, {"買", "买"}, {"賣", "卖"}, {"銷", "销"}, {"負", "负"},
    {"責", "责"}, {"財", "财"}, {"稅", "税"}, {"資", "资"}, {"薦", "荐"}, {"認", "认"},
    {"識", "识"}, {"讀", "读"}, {"書", "书"}, {"寫", "写"}, {"頁", "页"}, {"義", "义"},
    {"標", "标"}, {"邁", "迈"}, {"適", "适"}, {"選", "选"}, {"彈", "弹"}, {"鬥", "斗"},
    {"紛", "纷"}, {"館", "馆"}, {"園", "园"}, {"歸", "归"}, {"復", "复"}, {"遲", "迟"},
    {"滿", "满"}, {"則", "则"}, {"劃", "划"}, {"雜", "杂"}, {"獻", "献"}, {"祿", "禄"},
    {"遞", "递"}, {"畢", "毕"}, {"達", "达"}, {"來", "来"}, {"沒", "没"}, {"顛", "颠"},
    {"愛", "爱"}, {"賞", "赏"},
};
// The simplified form of a GBK character (lead << 8 | trail), or the
// character itself.
unsigned SimplifiedForm(unsigned c)
{
    // Built once on first use: 65536 entries that start as the identity, then each traditional
    // code is overwritten with its simplified code. Several traditional forms may share one
    // simplified form.
    static const std::vector<unsigned short> forms = [] {
        std::vector<unsigned short> v(0x10000);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<unsigned short>(i);
        const auto code = [](const char* s) {
            return static_cast<unsigned>(static_cast<unsigned char>(s[0])) << 8 |
                   static_cast<unsigned char>(s[1]);
        };
        for (const TraditionalForm& f : g_TraditionalForms)
            v[code(f.traditional)] = static_cast<unsigned short>(code(f.simplified));
        return v;
    }();
    // The mask keeps any argument inside the table.
    return forms[c & 0xFFFF];
}

GbkChar Ascii(unsigned char a, int line)
{
    // A single-byte character has trail 0. '~' is folded to '-', the same as the full-width dashes
    // below.
    return {a == '~' ? static_cast<unsigned char>('-') : a, 0, line};
}

// The canonical form of the GBK pair lead, trail; false for a blank.
bool CanonicalPair(unsigned char lead, unsigned char trail, TraditionalForms forms, GbkChar& c)
{
    // Full-width ASCII sits at A3A1..A3FE, 0x80 above the ASCII code: A3 B1 becomes 0x31 '1'. A3
    // FE becomes '~' and so, through Ascii, '-'.
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) { // full-width ASCII
        c = Ascii(static_cast<unsigned char>(trail - 0x80), c.line);
    } else if (lead == 0xA1 && trail == 0xA1) { // ideographic space
        // Dropped like an ASCII blank, so spacing never affects matching.
        return false;
    } else if (lead == 0xA1 && trail == 0xA3) { // 。
        c = Ascii('.', c.line);
    } else if ((lead == 0xA1 && (trail == 0xAA || trail == 0xAB)) ||
               (lead == 0xA8 && (trail == 0x43 || trail == 0x44)) ||
               (lead == 0xA9 && trail == 0xA4)) { // — ～ – ― ─
        c = Ascii('-', c.line);
    } else {
        unsigned code = static_cast<unsigned>(lead) << 8 | trail;
        // c.line was set by the caller; only lead and trail change here.
        if (forms == TraditionalForms::Simplified)
            code = SimplifiedForm(code);
        c.lead = static_cast<unsigned char>(code >> 8);
        c.trail = static_cast<unsigned char>(code);
    }
    return true;
}

void AppendBytes(std::string& out, const GbkChar& c)
{
    out += static_cast<char>(c.lead);
    // Single-byte characters carry trail 0, so only their lead byte is written.
    if (c.trail != 0)
        out += static_cast<char>(c.trail);
}

} // namespace

void AppendCanonical(CanonicalText& out, std::string_view gbk, int line, TraditionalForms forms)
{
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead < 0x80) {
            ++i;
            // Blanks, control bytes and DEL are dropped; every other ASCII byte becomes one
            // character.
            if (lead > ' ' && lead != 0x7F)
                out.push_back(Ascii(lead, line));
            continue;
        }
        // 0x80 and 0xFF start no GBK pair, and a lead byte at the very end has no trail, so each
        // is skipped alone.
        if (lead == 0x80 || lead == 0xFF || i + 1 >= gbk.size()) {
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(gbk[i + 1]);
        // GBK trail bytes run from 0x40 to 0xFE without 0x7F.
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
            ++i; // a lone lead byte: the next byte is read on its own
            continue;
        }
        i += 2;
        GbkChar c;
        c.line = line;
        if (CanonicalPair(lead, trail, forms, c))
            out.push_back(c);
    }
}

CanonicalText CanonicalChars(std::string_view gbk, int line, TraditionalForms forms)
{
    CanonicalText text;
    AppendCanonical(text, gbk, line, forms);
    return text;
}

bool IsAscii(const GbkChar& c, char ascii)
{
    // trail 0 keeps a two-byte character with the same lead byte from matching.
    return c.trail == 0 && c.lead == static_cast<unsigned char>(ascii);
}

bool IsDigit(const GbkChar& c)
{
    return c.trail == 0 && c.lead >= '0' && c.lead <= '9';
}

bool IsQuote(const GbkChar& c)
{
    // Wrapping c as a one-character text lets MatchesAt compare it with the two-byte quote marks.
    const CanonicalText one{c};
    return IsAscii(c, '"') || IsAscii(c, '\'') || MatchesAt(one, 0, "“") ||
           MatchesAt(one, 0, "”") || MatchesAt(one, 0, "‘") || MatchesAt(one, 0, "’") ||
           MatchesAt(one, 0, "「") || MatchesAt(one, 0, "」");
}

bool MatchesAt(const CanonicalText& text, std::size_t i, std::string_view word)
{
    std::size_t p = 0;
    // Walks the word's bytes alongside the text's characters: a one-byte text character must equal
    // one ASCII byte of the word, and a two-byte character must equal the next two bytes.
    while (p < word.size()) {
        if (i >= text.size())
            return false;
        const GbkChar& c = text[i++];
        if (static_cast<unsigned char>(word[p]) != c.lead)
            return false;
        if (c.trail == 0) {
            // A one-byte character with a high lead could only match the first half of a two-byte
            // character in the word.
            if (c.lead >= 0x80)
                return false;
            ++p;
        } else {
            if (p + 1 >= word.size() || static_cast<unsigned char>(word[p + 1]) != c.trail)
                return false;
            p += 2;
        }
    }
    return true;
}

std::size_t CharCount(std::string_view word)
{
    std::size_t n = 0;
    for (std::size_t p = 0; p < word.size(); ++n)
        p += static_cast<unsigned char>(word[p]) < 0x80 ? 1 : 2;
    return n;
}

std::size_t Find(const CanonicalText& text, std::string_view word, std::size_t from, std::size_t to)
{
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i) {
        // The whole match must end by to. A match that starts inside the range and runs past it is
        // rejected.
        if (MatchesAt(text, i, word) && i + CharCount(word) <= to)
            return i;
    }
    return kNotFound;
}

bool Contains(const CanonicalText& text, std::string_view word, std::size_t from, std::size_t to)
{
    return Find(text, word, from, to) != kNotFound;
}

bool ContainsAny(const CanonicalText& text, std::initializer_list<std::string_view> words,
                 std::size_t from, std::size_t to)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return Contains(text, w, from, to); });
}

bool EndsWith(const CanonicalText& text, std::string_view word)
{
    const std::size_t n = CharCount(word);
    // Compares only the last CharCount(word) characters.
    return text.size() >= n && MatchesAt(text, text.size() - n, word);
}

bool Equals(const CanonicalText& text, std::string_view word)
{
    // The size check stops a text that merely begins with the word from counting.
    return text.size() == CharCount(word) && MatchesAt(text, 0, word);
}

CanonicalText Slice(const CanonicalText& text, std::size_t from, std::size_t to)
{
    to = std::min(to, text.size());
    // Both ends are clamped; from at or past to gives an empty text.
    return from < to ? CanonicalText(text.begin() + static_cast<std::ptrdiff_t>(from),
                                     text.begin() + static_cast<std::ptrdiff_t>(to))
                     : CanonicalText();
}

std::string ToGbk(const CanonicalText& text, std::size_t from, std::size_t to)
{
    std::string s;
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i)
        AppendBytes(s, text[i]);
    return s;
}

std::string FaultQuote(const CanonicalText& text, std::size_t from, std::size_t to)
{
    std::string s;
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i) {
        const GbkChar& c = text[i];
        if (c.trail == 0 &&
            (c.lead == '(' || c.lead == ')' || c.lead == ',' || c.lead == ':' || c.lead == ';')) {
            // Brackets and separators go back to full width, 0x80 above ASCII: '(' 0x28 becomes A3
            // A8.
            s += static_cast<char>(0xA3);
            s += static_cast<char>(c.lead + 0x80);
            continue;
        }
        AppendBytes(s, c);
    }
    return s;
}

std::size_t ClosingParenthesis(const CanonicalText& text, std::size_t open, std::size_t to)
{
    // open is the index of '(' and the scan starts after it. For "(a(b)c)" depth goes to 2 at
    // index 2, back to 1 at 4, and to 0 at 6, which is returned. An unbalanced text returns to.
    int depth = 1;
    std::size_t close = open + 1;
    // Reads text[close] for every close below to, so to must not exceed text.size().
    for (; close < to; ++close) {
        if (IsAscii(text[close], '('))
            ++depth;
        else if (IsAscii(text[close], ')') && --depth == 0)
            break;
    }
    return close;
}

int DigitsAt(const CanonicalText& text, std::size_t i, std::size_t& count)
{
    count = 0;
    int value = 0;
    while (i + count < text.size() && IsDigit(text[i + count])) {
        // The value stops growing once it reaches 100000, so a long run cannot overflow while
        // count still counts every digit.
        if (value < 100000)
            value = value * 10 + (text[i + count].lead - '0');
        ++count;
    }
    return value;
}

int ChineseDigit(const GbkChar& c)
{
    // Both zero glyphs give 0, "两" gives 2, "十" gives 10, and anything else gives -1.
    static const char* const kDigits[] = {"零", "一", "二", "三", "四",
                                          "五", "六", "七", "八", "九"};
    const CanonicalText one{c};
    if (MatchesAt(one, 0, "〇") || MatchesAt(one, 0, "○"))
        return 0;
    for (int d = 0; d < 10; ++d) {
        if (MatchesAt(one, 0, kDigits[d]))
            return d;
    }
    if (MatchesAt(one, 0, "两"))
        return 2;
    if (MatchesAt(one, 0, "十"))
        return 10;
    return -1;
}

int ChineseNumberAt(const CanonicalText& text, std::size_t i, std::size_t& count)
{
    count = 0;
    int tens = 0, ones = -1;
    std::size_t j = i;
    // At most three characters are read. "二十三": 二 sets ones 2; 十 moves it to tens 2; 三 sets ones
    // 3, so 23 with count 3. "十五" takes tens 1 because no digit came before 十, giving 15.
    while (j < text.size() && j - i < 3) {
        const int d = ChineseDigit(text[j]);
        if (d < 0)
            break;
        if (d == 10) {
            // A second 十, or a second digit after ones is set, ends the number; "二三" reads as 2
            // with count 1.
            if (tens != 0)
                break;
            tens = ones <= 0 ? 1 : ones;
            ones = -1;
        } else {
            if (ones >= 0)
                break;
            ones = d;
        }
        ++j;
    }
    const int value = tens * 10 + std::max(ones, 0);
    // A lone zero reads as no number: the result is -1 and count stays 0.
    if (j == i || value == 0)
        return -1;
    count = j - i;
    return value;
}

int NumberAt(const CanonicalText& text, std::size_t i, std::size_t& count)
{
    const int value = DigitsAt(text, i, count);
    // Arabic digits come first. More than three digits is no number here: "2024" gives -1 with
    // count 4, while "12" gives 12.
    if (count > 0)
        return count <= 3 ? value : -1;
    return ChineseNumberAt(text, i, count);
}

} // namespace holiday_reading
