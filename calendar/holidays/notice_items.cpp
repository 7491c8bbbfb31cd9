// An item's clauses into days, the weekend rule and the count's check (see
// notice_items.h and the head of holiday_notice.cpp).
#include "notice_items.h"

#include "notice_dates.h"

#include <algorithm>
#include <string_view>

namespace holiday_reading {

const HolidayFestival* FestivalAt(const CanonicalText& text, std::size_t i)
{
    for (const HolidayFestival& f : HolidayFestivals()) {
        if (MatchesAt(text, i, f.key))
            return &f;
    }
    return nullptr;
}

const HolidayFestival* FirstFestival(const CanonicalText& text, std::size_t from, std::size_t to)
{
    to = std::min(to, text.size());
    for (std::size_t i = from; i < to; ++i) {
        for (const HolidayFestival& f : HolidayFestivals()) {
            if (MatchesAt(text, i, f.key) && i + CharCount(f.key) <= to)
                return &f;
        }
    }
    return nullptr;
}

int DayCountIn(const CanonicalText& text, std::size_t from, std::size_t to, int& line)
{
    for (std::size_t i = from; i < to; ++i) {
        std::size_t at = kNotFound;
        if (MatchesAt(text, i, "共计"))
            at = i + 2;
        else if (MatchesAt(text, i, "共"))
            at = i + 1;
        else if (MatchesAt(text, i, "放假"))
            at = i + 2;
        if (at == kNotFound)
            continue;
        std::size_t n = 0;
        const int value = NumberAt(text, at, n);
        if (value > 0 && at + n < to && MatchesAt(text, at + n, "天")) {
            line = text[i].line;
            return value;
        }
    }
    return -1;
}

namespace {

// A date of a clause, or a range from it.
struct ClauseDate {
    WrittenDate date;
    std::size_t pos = 0;
    int rangeEnd = 0; // yyyymmdd of a range's last day, else 0
};

// One clause's dates and words: text[from, to).
struct Clause {
    std::vector<ClauseDate> dates;
    std::size_t from = 0, to = 0;
    bool datesOnly = true;
};

// The last day of a range from first to last; 0 where it has none (a fault
// of last, or of first, told where first is read).
int RangeEnd(const WrittenDate& first, const WrittenDate& last, int noticeYear,
             std::vector<HolidayFault>& faults)
{
    if (!last.Valid()) {
        faults.push_back(DateFault(last, noticeYear));
        return 0;
    }
    if (!first.Valid())
        return 0;
    if (last.Date() < first.Date())
        faults.push_back({last.line, "日期范围前后颠倒"});
    else if (ShiftDate(first.Date(), 366) < last.Date())
        faults.push_back({last.line, "日期范围过长"});
    else
        return last.Date();
    return 0;
}

// The annotation in parentheses at i, if any, checked against date: the
// index after it.
std::size_t SkipAnnotation(const CanonicalText& text, std::size_t i, std::size_t to,
                           const WrittenDate& date, const DateContext& ctx, ItemDays& item)
{
    if (i >= to || !IsAscii(text[i], '('))
        return i;
    const std::size_t close = ClosingParenthesis(text, i, to);
    CheckAnnotation(Slice(text, i + 1, close), date, ctx.noticeYear, item.faults);
    return std::min(close + 1, to);
}

// A range's last day after a date ending at i ("至", "-", "—", "～" and the
// date): the date's rangeEnd set, the index after it; i where none follows.
std::size_t ReadRangeEnd(const CanonicalText& text, std::size_t i, std::size_t to, DateContext& ctx,
                         ClauseDate& first, ItemDays& item)
{
    std::size_t j = i;
    if (j < to && MatchesAt(text, j, "至")) {
        ++j;
    } else {
        while (j < to && IsAscii(text[j], '-'))
            ++j;
    }
    if (j == i)
        return i;
    const DateContext saved = ctx;
    WrittenDate last;
    const std::size_t lastEnd = ReadDateAt(text, j, ctx, last);
    if (lastEnd == kNotFound || lastEnd > to) {
        ctx = saved;
        return i;
    }
    i = SkipAnnotation(text, lastEnd, to, last, ctx, item);
    first.rangeEnd = RangeEnd(first.date, last, ctx.noticeYear, item.faults);
    if (first.rangeEnd != 0)
        ctx.rangeFirst = first.date.Date(), ctx.rangeLast = first.rangeEnd;
    return i;
}

// Reads text[from, to) as a clause: its dates (and ranges), their
// annotations checked.
Clause ReadClause(const CanonicalText& text, std::size_t from, std::size_t to, DateContext& ctx,
                  ItemDays& item)
{
    Clause clause;
    clause.from = from, clause.to = to;
    std::size_t i = from;
    while (i < to) {
        ClauseDate cd;
        const std::size_t end = ReadDateAt(text, i, ctx, cd.date);
        if (end == kNotFound || end > to) {
            if (IsAscii(text[i], '(')) { // an annotation of no date
                i = ClosingParenthesis(text, i, to) + 1;
                continue;
            }
            if (!MatchesAt(text, i, "、") && !MatchesAt(text, i, "和") && !MatchesAt(text, i, "及"))
                clause.datesOnly = false;
            ++i;
            continue;
        }
        cd.pos = i;
        i = SkipAnnotation(text, end, to, cd.date, ctx, item);
        i = ReadRangeEnd(text, i, to, ctx, cd, item);
        if (!cd.date.Valid()) {
            item.faults.push_back(DateFault(cd.date, ctx.noticeYear));
            continue;
        }
        clause.dates.push_back(cd);
    }
    if (clause.dates.empty())
        clause.datesOnly = false;
    return clause;
}

void AddDates(std::set<int>& days, const ClauseDate& cd)
{
    days.insert(cd.date.Date());
    if (cd.rangeEnd != 0) {
        for (int d = ShiftDate(cd.date.Date(), 1); d <= cd.rangeEnd; d = ShiftDate(d, 1))
            days.insert(d);
    }
}

void AddAllDates(std::set<int>& days, const std::vector<ClauseDate>& dates)
{
    for (const ClauseDate& cd : dates)
        AddDates(days, cd);
}

// "延长2020年春节假期至2月2日" at extend: the holiday (where the item has no
// name) and its new last day.
void ReadExtension(const CanonicalText& text, const ItemText& itemText, const Clause& clause,
                   std::size_t extend, ItemDays& item)
{
    const std::size_t to = Find(text, "至", extend, clause.to);
    if (item.holiday.name.empty() && !itemText.named) {
        if (const HolidayFestival* f = FirstFestival(text, extend, to))
            item.holiday.name = f->name;
    }
    for (const ClauseDate& cd : clause.dates) {
        if (to != kNotFound && cd.pos > to) {
            item.holiday.nExtendTo = cd.date.Date();
            break;
        }
    }
}

// What one clause does with its dates (those of the clauses of dates alone
// before it first, then its own from index firstOwnDate): the rules at the
// head of holiday_notice.cpp. False where no rule takes the clause.
bool ApplyClause(const ItemText& itemText, const Clause& clause,
                 const std::vector<ClauseDate>& dates, std::size_t firstOwnDate, ItemDays& item)
{
    const CanonicalText& text = itemText.content;
    const std::size_t extend = Find(text, "延长", clause.from, clause.to);
    if (extend != kNotFound) {
        ReadExtension(text, itemText, clause, extend, item);
        return true;
    }
    // Clauses that say what a day stays: "照常公休", "为公休日", "中秋节…与国庆节重叠".
    if (ContainsAny(text, {"照常公休", "正常上班", "起上班", "为公休日", "重叠"}, clause.from,
                    clause.to))
        return true;
    if (ContainsAny(text, {"上班", "补班"}, clause.from, clause.to)) {
        AddAllDates(item.work, dates);
        return true;
    }
    const std::size_t moved = Find(text, "调至", clause.from, clause.to);
    if (moved != kNotFound) {
        for (std::size_t k = firstOwnDate; k < dates.size(); ++k) {
            if (dates[k].pos > moved)
                AddDates(item.off, dates[k]);
        }
        return true;
    }
    if (ContainsAny(text, {"放假", "补休", "休息", "调休"}, clause.from, clause.to)) {
        AddAllDates(item.off, dates);
        return true;
    }
    if (ContainsAny(text, {"法定假日", "法定节假日"}, clause.from, clause.to)) {
        AddAllDates(item.legal, dates);
        return true;
    }
    return dates.empty();
}

void NotUnderstood(const CanonicalText& text, std::size_t from, std::size_t to, ItemDays& item)
{
    item.faults.push_back({text[from].line, "无法理解：" + FaultQuote(text, from, to)});
}

// The end of the sentence from `from`: its '.' or ';' outside parentheses,
// or the text's end.
std::size_t SentenceEnd(const CanonicalText& text, std::size_t from)
{
    std::size_t end = from;
    for (int depth = 0; end < text.size(); ++end) {
        if (IsAscii(text[end], '('))
            ++depth;
        else if (IsAscii(text[end], ')'))
            depth = std::max(depth - 1, 0);
        else if (depth == 0 && (IsAscii(text[end], '.') || IsAscii(text[end], ';')))
            break;
    }
    return end;
}

// The clauses of the sentence content[from, end), cut at ',' and ':'
// outside parentheses; a clause of dates alone waits for the clause after it.
void ReadSentence(const ItemText& itemText, std::size_t from, std::size_t end, DateContext& ctx,
                  ItemDays& item)
{
    const CanonicalText& text = itemText.content;
    std::vector<ClauseDate> datesAwaitingClause;
    std::size_t awaitingFrom = 0;
    std::size_t clauseStart = from;
    for (std::size_t i = from, depth = 0; i <= end; ++i) {
        if (i < end) {
            if (IsAscii(text[i], '('))
                ++depth;
            else if (IsAscii(text[i], ')') && depth > 0)
                --depth;
            if (depth > 0 || !(IsAscii(text[i], ',') || IsAscii(text[i], ':')))
                continue;
        }
        const Clause clause = ReadClause(text, clauseStart, i, ctx, item);
        clauseStart = i + 1;
        if (clause.datesOnly) {
            if (datesAwaitingClause.empty())
                awaitingFrom = clause.from;
            datesAwaitingClause.insert(datesAwaitingClause.end(), clause.dates.begin(),
                                       clause.dates.end());
            continue;
        }
        std::vector<ClauseDate> dates = std::move(datesAwaitingClause);
        datesAwaitingClause.clear();
        const std::size_t firstOwnDate = dates.size();
        dates.insert(dates.end(), clause.dates.begin(), clause.dates.end());
        if (!ApplyClause(itemText, clause, dates, firstOwnDate, item))
            NotUnderstood(text, firstOwnDate > 0 ? awaitingFrom : clause.from, clause.to, item);
    }
    if (!datesAwaitingClause.empty()) // dates alone at the sentence's end
        NotUnderstood(text, awaitingFrom, std::min(end, text.size()), item);
}

// The days an item names, its count and extension; faults of dates,
// annotations and clauses no rule takes.
ItemDays ReadItem(const ItemText& itemText, int noticeYear)
{
    ItemDays item;
    item.holiday.name = itemText.name;
    item.holiday.nLine = itemText.line;
    DateContext ctx;
    ctx.noticeYear = noticeYear;
    ctx.newYearItem = itemText.festival && std::string_view(itemText.festival->key) == "元旦";
    const CanonicalText& text = itemText.content;
    for (std::size_t sentence = 0; sentence < text.size();) {
        const std::size_t end = SentenceEnd(text, sentence);
        // "鼓励…在除夕（2月9日）休息" is a wish, not a schedule.
        if (!MatchesAt(text, sentence, "鼓励")) {
            if (item.count < 0)
                item.count = DayCountIn(text, sentence, end, item.countLine);
            ReadSentence(itemText, sentence, end, ctx, item);
        }
        sentence = end + 1;
    }
    // A statutory day is a day off: "5月1日-3日为法定假日" (2003) names no other.
    item.off.insert(item.legal.begin(), item.legal.end());
    for (int day : item.off) {
        if (item.work.count(day))
            item.faults.push_back({item.holiday.nLine, DateText(day, noticeYear) + "既放假又上班"});
    }
    return item;
}

// The holidays a title names, as one name: "劳动节", or "中秋节、国庆节" for
// a run of festivals joined by "、" or "和"; the first one's festival.
std::string TitleHolidayName(const CanonicalText& title, const HolidayFestival*& first)
{
    first = nullptr;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const HolidayFestival* f = FestivalAt(title, i);
        if (!f)
            continue;
        first = f;
        std::string name = f->name;
        // Further festivals right after it; the key may be followed by 节.
        std::size_t j = i + CharCount(f->key);
        while (true) {
            if (MatchesAt(title, j, "节") && !MatchesAt(title, j, "节假日"))
                ++j;
            if (!(MatchesAt(title, j, "、") || MatchesAt(title, j, "和")))
                break;
            const HolidayFestival* next = FestivalAt(title, j + 1);
            if (!next)
                break;
            name += "、";
            name += next->name;
            j += 1 + CharCount(next->key);
        }
        return name;
    }
    return "";
}

// The date that gives a read item's holiday its year: its festival's own
// day, else its first day off or working day; an extension's by the
// festival its clause names.
int HolidayDateOf(const ItemText& itemText, const ItemDays& item, int year)
{
    const HolidayFestival* festival = itemText.festival;
    int holidayDate = 0;
    if (festival && year > 0)
        holidayDate = HolidayFestivalDate(*festival, year);
    if (holidayDate == 0 && item.holiday.nExtendTo == 0) {
        if (!item.off.empty())
            holidayDate = *item.off.begin();
        else if (!item.work.empty())
            holidayDate = *item.work.begin();
    }
    if (!festival && item.holiday.nExtendTo != 0) {
        // Named by its "延长…假期" clause.
        const CanonicalText name = CanonicalChars(item.holiday.name);
        if (const HolidayFestival* f = FirstFestival(name); f && year > 0)
            holidayDate = HolidayFestivalDate(*f, year);
    }
    return holidayDate;
}

// The days off of an item grown by the weekend rule: every day from its
// first to its last named day off that is no working day of it, then the
// weekend days that touch the block and are no working day of any item.
std::set<int> GrownDaysOff(ItemDays& item, const std::set<int>& workDays)
{
    std::set<int> off;
    if (item.off.empty())
        return off;
    const int first = *item.off.begin(), last = *item.off.rbegin();
    if (ShiftDate(first, 366) < last) {
        item.faults.push_back({item.holiday.nLine, "放假日期相隔过远"});
        return off;
    }
    for (int d = first; d <= last; d = ShiftDate(d, 1)) {
        if (!item.work.count(d) || item.off.count(d))
            off.insert(d);
    }
    for (int d = ShiftDate(first, -1); IsWeekend(d) && !workDays.count(d); d = ShiftDate(d, -1))
        off.insert(d);
    for (int d = ShiftDate(last, 1); IsWeekend(d) && !workDays.count(d); d = ShiftDate(d, 1))
        off.insert(d);
    return off;
}

} // namespace

std::vector<ItemDays> ReadItems(std::vector<ItemText>& items, const CanonicalText& about, int year)
{
    const HolidayFestival* named = nullptr;
    const std::string titleName = TitleHolidayName(about, named);
    std::vector<ItemDays> read;
    for (ItemText& itemText : items) {
        if (!itemText.named && !itemText.festival && named) {
            itemText.festival = named;
            itemText.name = titleName;
        }
        ItemDays item = ReadItem(itemText, year);
        const bool dated = !item.off.empty() || !item.work.empty() || item.holiday.nExtendTo != 0;
        if (!dated && !itemText.named && item.faults.empty())
            continue; // prose: "二、各地大专院校…推迟开学"
        if (!dated && item.faults.empty())
            item.faults.push_back({itemText.line, "没有放假日期"});
        if (item.holiday.name.empty())
            item.holiday.name = "放假";
        item.holiday.nHolidayDate = HolidayDateOf(itemText, item, year);
        read.push_back(std::move(item));
    }
    return read;
}

void AddItemsToNotice(std::vector<ItemDays>& read, HolidayNotice& notice, NoticeReading& reading)
{
    std::set<int> workDays;
    for (const ItemDays& item : read)
        workDays.insert(item.work.begin(), item.work.end());
    for (ItemDays& item : read) {
        const std::set<int> off = GrownDaysOff(item, workDays);
        // A count is checked against what was read: not after a date's fault.
        if (item.faults.empty() && item.count > 0 && item.count != static_cast<int>(off.size()))
            item.faults.push_back({item.countLine, "共" + std::to_string(item.count) + "天与所列" +
                                                       std::to_string(off.size()) + "天不符"});
        if (!item.faults.empty()) {
            reading.faults.insert(reading.faults.end(), item.faults.begin(), item.faults.end());
            continue;
        }
        NoticeHoliday& holiday = item.holiday;
        for (int d : off)
            holiday.days.push_back({d, HolidayKind::Off, holiday.name, holiday.nHolidayDate});
        for (int d : item.work)
            holiday.days.push_back({d, HolidayKind::Work, holiday.name, holiday.nHolidayDate});
        std::sort(holiday.days.begin(), holiday.days.end(),
                  [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
        notice.holidays.push_back(std::move(holiday));
    }
}

} // namespace holiday_reading
