#include "day_texts.h"

#include "almanac.h"
#include "calendar_engine.h"
#include "format.h"
#include "own_days.h"

#include <climits>

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Byte length of the character at pos: a lead byte of 0x80 or more goes with
// the byte after it (when there is one).
size_t CharLength(const std::string& text, size_t pos)
{
    if (static_cast<unsigned char>(text[pos]) < 0x80)
        return 1;
    return pos + 1 < text.size() ? 2 : 1;
}

std::string FirstChars(const std::string& text, int chars)
{
    size_t end = 0;
    for (int i = 0; i < chars && end < text.size(); ++i)
        end += CharLength(text, end);
    return text.substr(0, end);
}

LunarDate ToLunar(int year, int month, int day)
{
    LunarDate lunar;
    lunar.nYear = year;
    lunar.nMonth = month;
    lunar.nDay = day;
    SolarToLunar(lunar);
    return lunar;
}

// The engine leaves all lunar fields 0 outside the days its table covers.
bool IsCovered(const LunarDate& lunar)
{
    return lunar.nMonth != 0;
}

int FloorMod(int a, int b)
{
    int r = a % b;
    return r < 0 ? r + b : r;
}

// The note of a grid cell before shortening, and its colour.
TextRun ChooseCellNote(const DayDate& date, const LunarDate& lunar, bool inMonth)
{
    ColorRole plain = inMonth ? ColorRole::Black : ColorRole::Grey;
    if (!IsCovered(lunar))
        return {std::string(), plain};

    std::string festival = GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap);
    if (!festival.empty())
        return {festival, ColorRole::Red};

    std::string term = GetTermName(date.nYear, date.nMonth, date.nDay);
    if (!term.empty()) {
        if (IsSectionalTerm(term))
            return {term, ColorRole::Red};
        return {term, inMonth ? ColorRole::Green : ColorRole::Grey};
    }

    // With no lunar festival and no term, the full notes are the short ones.
    std::string notes = GetDayNotes(date.nYear, date.nMonth, date.nDay, false);
    if (!notes.empty()) {
        if (!inMonth)
            return {notes, ColorRole::Grey};
        return {notes, Contains(notes, "黑色星期五") ? ColorRole::Black : ColorRole::Blue};
    }

    if (lunar.nDay == 1) {
        std::string name = lunar.bLeap ? "闰" : "";
        return {name + GetLunarMonthName(lunar.nMonth) + "月", plain};
    }
    return {GetLunarDayName(lunar.nDay), plain};
}

// The animal of the stem-branch year of a date, which changes at 立春 and not
// on 1 January: the cycle year of 1 June is the one that began at 立春 of the
// same Gregorian year.
std::string GetGanZhiYearAnimal(int year, int month, int day)
{
    LunarDate date{year, month, day};
    LunarDate june{year, 6, 1};
    return GetAnimal(GetGanZhi(date, 1) == GetGanZhi(june, 1) ? year : year - 1);
}

std::vector<OwnDayOn> OwnDaysOn(const DayDate& date, const COwnDays* ownDays)
{
    return ownDays ? ownDays->On(date.nYear, date.nMonth, date.nDay) : std::vector<OwnDayOn>{};
}

// The cell's note for the user's own days, already shortened: the first's
// name, with "等" when there are more; empty for a day without one.
TextRun OwnCellNote(const DayDate& date, const COwnDays* ownDays)
{
    const std::vector<OwnDayOn> own = OwnDaysOn(date, ownDays);
    if (own.empty())
        return {};
    const std::string& name = own.front().day.name;
    if (own.size() == 1)
        return {ShortenCellNote(name), ColorRole::Orange};
    // Four characters and "等" fill a cell as the shortened notes do.
    return {(name.size() + 2 <= 12 ? name : FirstChars(name, 4)) + "等", ColorRole::Orange};
}

// The own days' texts with their counts, each followed by a blank.
std::string OwnDaysNote(const DayDate& date, const COwnDays* ownDays)
{
    std::string note;
    for (const OwnDayOn& on : OwnDaysOn(date, ownDays))
        note += on.text + " ";
    return note;
}

PanelLine MakeLine(std::string text, ColorRole color)
{
    PanelLine line;
    line.text = std::move(text);
    line.color = color;
    if (!line.text.empty())
        line.runs.push_back({line.text, color});
    return line;
}

} // namespace

DayDate NextDay(DayDate date)
{
    AddDays(date.nYear, date.nMonth, date.nDay, 1);
    return date;
}

DayDate GetEasterSunday(int year)
{
    // The Gregorian Easter dates repeat every 5 700 000 years; reducing first
    // keeps every intermediate small and non-negative for any int.
    int y = FloorMod(year, 5700000);
    int a = y % 19;
    int b = y / 100;
    int c = y % 100;
    int d = b / 4;
    int e = b % 4;
    int f = (b + 8) / 25;
    int g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30; // 0..29
    int i = c / 4;
    int k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7; // 0..6
    int m = (a + 11 * h + 22 * l) / 451;      // 0 or 1
    int n = h + l - 7 * m + 114;              // 3 Mar 22 .. 4 Apr 25 as 31 * month + day - 1
    return {year, n / 31, n % 31 + 1};
}

bool IsEasterSunday(int year, int month, int day)
{
    if (month != 3 && month != 4)
        return false;
    DayDate easter = GetEasterSunday(year);
    return easter.nMonth == month && easter.nDay == day;
}

std::vector<DayNote> GetDayNoteParts(int year, int month, int day, bool full)
{
    std::vector<DayNote> parts;
    auto add = [&parts](NoteKind kind, std::string text) {
        if (!text.empty())
            parts.push_back({kind, std::move(text)});
    };
    if (full) {
        add(NoteKind::Term, GetTermName(year, month, day));
        LunarDate lunar = ToLunar(year, month, day);
        if (IsCovered(lunar))
            add(NoteKind::LunarFestival,
                GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap));
    }
    add(NoteKind::SolarFestival, GetSolarFestival(year, month, day));
    add(NoteKind::WeekFestival, GetWeekFestival(year, month, day));
    if (day == 13 && DayOfWeek(year, month, day) == 5)
        add(NoteKind::BlackFriday, "黑色星期五");
    if (IsEasterSunday(year, month, day))
        add(NoteKind::Easter, "复活节");
    return parts;
}

std::string GetDayNotes(int year, int month, int day, bool full)
{
    std::string notes;
    for (const DayNote& part : GetDayNoteParts(year, month, day, full))
        notes += part.text + ' ';
    return notes;
}

std::string GetTermMomentText(int year, int month, int day)
{
    int term = GetTermOfDay(year, month, day);
    if (term < 0)
        return "";
    SYSTEMTIME st = GetTermTime(year, term);
    return Format("%s %d月%d日 %02d:%02d 北京时间", g_TermNames[term].c_str(), st.wMonth, st.wDay,
                  st.wHour, st.wMinute);
}

std::string ShortenCellNote(const std::string& note)
{
    if (note.size() <= 12)
        return note;
    return FirstChars(note, 4) + "…";
}

std::string ShortenPanelNotes(const std::string& notes)
{
    if (notes.size() <= 20)
        return notes;
    size_t end = 0;
    while (end < 20)
        end += CharLength(notes, end); // ends at 20 or 21
    return notes.substr(0, end) + "……";
}

DayDate GetGridCellDate(int year, int month, int cell)
{
    int first = DayOfWeek(year, month, 1); // 0..6, cells before the 1st
    int day = cell - first + 1;
    if (day < 1) {
        if (month == 1 && year == INT_MIN)
            return {}; // no year before it: an empty cell
        int prevYear = month == 1 ? year - 1 : year;
        int prevMonth = month == 1 ? 12 : month - 1;
        return {prevYear, prevMonth, day + SolarMonthDays(prevYear, prevMonth)};
    }
    int length = SolarMonthDays(year, month);
    if (day > length) {
        if (month == 12 && year == INT_MAX)
            return {};
        int nextYear = month == 12 ? year + 1 : year;
        int nextMonth = month == 12 ? 1 : month + 1;
        return {nextYear, nextMonth, day - length};
    }
    return {year, month, day};
}

int GetGridCellOf(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        return 0;
    return DayOfWeek(year, month, 1) + day - 1; // 0..6 + 0..30
}

HolidayMark GetHolidayMark(HolidayKind kind)
{
    switch (kind) {
    case HolidayKind::Off: return {"休", ColorRole::Red};
    case HolidayKind::Work: return {"班", ColorRole::DarkGrey};
    case HolidayKind::None: break;
    }
    return {};
}

std::string GetHeaderText(int year)
{
    LunarDate june{year, 6, 1};
    return Format("%s 农历%s年 【%s】", GetEraName(year).c_str(), GetGanZhi(june, 1).c_str(),
                  GetAnimal(year).c_str());
}

MonthView BuildMonthView(int year, int month, int selectedDay, const CHolidaySchedule* holidays,
                         const COwnDays* ownDays)
{
    MonthView view;
    view.header = GetHeaderText(year);
    view.watermarkYear = Format("%d", year);
    view.watermarkMonth = Format("%.2d", month);

    // The first, third and fifth Saturday of the month are green, the others red.
    int saturdays = 0;
    // The cells' days in turn; after an empty cell (no year an int can hold)
    // the grid's own count goes on.
    auto cellAfter = [&](const DayDate& d, int next) {
        return d.nMonth == 0 ? GetGridCellDate(year, month, next) : NextDay(d);
    };
    DayDate date = GetGridCellDate(year, month, 0);
    for (int cell = 0; cell < kGridCells; ++cell, date = cellAfter(date, cell)) {
        MonthCell& out = view.cells[cell];
        out.date = date;
        out.bInMonth = date.nMonth == month;
        out.number = date.nMonth == 0 ? "" : Format("%d", date.nDay);
        if (out.bInMonth) {
            out.bSelected = date.nDay == selectedDay;
            int weekday = cell % kGridColumns;
            if (weekday == 0) {
                out.numberColor = ColorRole::Red;
            } else if (weekday == 6) {
                out.numberColor = saturdays % 2 == 0 ? ColorRole::Green : ColorRole::Red;
                ++saturdays;
            } else {
                out.numberColor = ColorRole::Black;
            }
        } else {
            out.numberColor = ColorRole::Grey;
        }
        TextRun note = OwnCellNote(date, ownDays);
        if (note.text.empty()) {
            note = ChooseCellNote(date, ToLunar(date.nYear, date.nMonth, date.nDay), out.bInMonth);
            note.text = ShortenCellNote(note.text);
        }
        out.note = note.text;
        out.noteColor = note.color;
        if (const HolidayDay* holiday =
                holidays ? holidays->Find(date.nYear, date.nMonth, date.nDay) : nullptr)
            out.holiday = holiday->kind;
    }
    return view;
}

namespace {

// Line 4: the lunar festival and the term; the term decides the colour when
// there is one, else the lunar festival.
PanelLine PanelFestivalLine(int year, int month, int day, const LunarDate& lunar)
{
    std::string festivals;
    ColorRole festivalColor = ColorRole::Blue;
    if (IsCovered(lunar)) {
        std::string festival = GetLunarFestival(lunar.nYear, lunar.nMonth, lunar.nDay, lunar.bLeap);
        if (!festival.empty()) {
            festivals = festival + " ";
            festivalColor = ColorRole::Red;
        }
    }
    std::string term = GetTermName(year, month, day);
    if (!term.empty()) {
        festivals += term;
        festivalColor = IsSectionalTerm(term) ? ColorRole::Red : ColorRole::Green;
    }
    return MakeLine(festivals, festivalColor);
}

// The days since the last term and until the next. Both texts are centred and
// symmetric around the same middle, so the grey overlay covers the red middle
// and leaves the two term names red.
PanelLine PanelTermDistanceLine(int year, int month, int day)
{
    int since = 0;
    int until = 0;
    std::string previous = GetNearTerm(year, month, day, 1, since);
    std::string next = GetNearTerm(year, month, day, 2, until);
    PanelLine distance;
    distance.text = Format("%s已过%d天 %d天后是%s", previous.c_str(), since, until, next.c_str());
    distance.color = ColorRole::Red;
    std::string middle = Format("已过%d天 %d天后是", since, until);
    distance.overlay = "  " + middle + "  ";
    distance.overlayColor = ColorRole::Grey;
    distance.runs = {{previous, ColorRole::Red}, {middle, ColorRole::Grey}, {next, ColorRole::Red}};
    return distance;
}

// The lunar month with its size and the lunar day; empty outside the table.
// A day of the Qing has its reign year in place of "农历", and no "日", which
// would not fit the longest ("康熙二十一年 十一月大 初一" fills the line).
PanelLine PanelLunarLine(const LunarDate& lunar)
{
    std::string lunarLine;
    if (IsCovered(lunar)) {
        int length =
            lunar.bLeap ? LeapMonthDays(lunar.nYear) : LunarMonthDays(lunar.nYear, lunar.nMonth);
        std::string size = length == 30 ? "大" : length == 29 ? "小" : "";
        std::string monthName = (lunar.bLeap ? "闰" : "") + GetLunarMonthName(lunar.nMonth);
        const std::string reign = GetReignYearName(lunar.nYear);
        if (reign.empty())
            lunarLine = Format("农历　%s月%s %s日", monthName.c_str(), size.c_str(),
                               GetLunarDayName(lunar.nDay).c_str());
        else
            lunarLine = Format("%s %s月%s %s", reign.c_str(), monthName.c_str(), size.c_str(),
                               GetLunarDayName(lunar.nDay).c_str());
    }
    return MakeLine(lunarLine, ColorRole::Blue);
}

PanelLine PanelGanZhiLine(int year, int month, int day)
{
    LunarDate gregorian{year, month, day};
    return MakeLine(Format("%s(%s)年 %s月 %s日", GetGanZhi(gregorian, 1).c_str(),
                           GetGanZhiYearAnimal(year, month, day).c_str(),
                           GetGanZhi(gregorian, 2).c_str(), GetGanZhi(gregorian, 3).c_str()),
                    ColorRole::Blue);
}

// The schedule's name of a day followed by a blank, as a note; empty for
// other days.
std::string HolidayNote(int year, int month, int day, const CHolidaySchedule* holidays)
{
    std::string text = holidays ? HolidayDayText(holidays->Find(year, month, day)) : "";
    return text.empty() ? text : text + " ";
}

// The schedule of a year after its last one, up to next year, is what a
// user would look for and has yet to import; later years are too far off
// to be published.
bool IsScheduleToLoad(int year, int month, int day, const CHolidaySchedule* holidays, int thisYear)
{
    if (!holidays || thisYear == 0 || year > thisYear + 1 || holidays->Find(year, month, day))
        return false;
    const std::vector<int> years = holidays->Years();
    return !years.empty() && year > years.back();
}

// The other first day of a month whose first day is uncertain, for a day of
// it ("本月初一或为2057年9月28日"); empty for a day of any other month.
std::string FragileMonthText(const LunarDate& lunar)
{
    const int other =
        IsCovered(lunar) ? GetFragileMonthOtherStart(lunar.nYear, lunar.nMonth, lunar.bLeap) : 0;
    if (other == 0)
        return "";
    return Format("本月初一或为%d年%d月%d日", other / 10000, other / 100 % 100, other % 100);
}

// A day's own days, all where they fit and else the first and how many;
// today's, where it has none, those of the nearest day of the next week.
std::string OwnDaysPanelText(const DayDate& date, const COwnDays* ownDays, const DayDate& today)
{
    const std::vector<OwnDayOn> own = OwnDaysOn(date, ownDays);
    if (!own.empty()) {
        std::string all;
        for (const OwnDayOn& on : own)
            all += (all.empty() ? "" : " ") + on.text;
        if (all.size() <= kPanelLineBytes)
            return all;
        return ShortenPanelNotes(own.front().text) + Format("等%d个", static_cast<int>(own.size()));
    }
    if (!ownDays || !(date == today))
        return {};
    const std::vector<OwnDayOn> coming = ownDays->Coming(today, kOwnDaysAhead);
    if (coming.empty())
        return {};
    std::string names;
    for (const OwnDayOn& on : coming)
        names += (names.empty() ? "" : "、") + on.day.name;
    const int days = DaysBetween(coming.front().date.nYear, coming.front().date.nMonth,
                                 coming.front().date.nDay, today.nYear, today.nMonth, today.nDay);
    return Format("%d天后：", days) + ShortenPanelNotes(names);
}

PanelLine PanelNotesLine(int year, int month, int day, const CHolidaySchedule* holidays,
                         const COwnDays* ownDays, const DayDate& today)
{
    const int thisYear = today.nYear;
    const std::string own = OwnDaysPanelText({year, month, day}, ownDays, today);
    if (!own.empty())
        return MakeLine(own, ColorRole::Orange);
    // The notes are in the grid's cell and the tip; the line has no room for both.
    if (IsScheduleToLoad(year, month, day, holidays, thisYear))
        return MakeLine(ScheduleNotLoadedText(year), ColorRole::DarkGrey);
    const std::string fragile = FragileMonthText(ToLunar(year, month, day));
    if (!fragile.empty())
        return MakeLine(fragile, ColorRole::DarkGrey);
    std::string notes =
        HolidayNote(year, month, day, holidays) + GetDayNotes(year, month, day, false);
    ColorRole notesColor = Contains(notes, "黑色星期五") ? ColorRole::Black : ColorRole::Blue;
    return MakeLine(ShortenPanelNotes(notes), notesColor);
}

} // namespace

std::string ScheduleNotLoadedText(int year)
{
    return Format("%d年放假安排未载入", year);
}

DayPanel BuildDayPanel(int year, int month, int day, const CHolidaySchedule* holidays,
                       const COwnDays* ownDays, DayDate today)
{
    DayPanel panel;
    LunarDate lunar = ToLunar(year, month, day);
    panel.lines[0] = MakeLine(Format("%d年%d月", year, month), ColorRole::Blue);
    panel.lines[1] =
        MakeLine(GetWeekdayName(year, month, day) + " " + GetConstellation(year, month, day),
                 ColorRole::Blue);
    panel.lines[kPanelDayLine] = MakeLine(Format("%d", day), ColorRole::Blue);
    panel.lines[3] = PanelFestivalLine(year, month, day, lunar);
    panel.lines[kPanelTermLine] = PanelTermDistanceLine(year, month, day);
    panel.lines[5] = PanelLunarLine(lunar);
    panel.lines[6] = PanelGanZhiLine(year, month, day);
    panel.lines[7] = PanelNotesLine(year, month, day, holidays, ownDays, today);
    return panel;
}

DayTip BuildDayTip(int year, int month, int day, const CHolidaySchedule* holidays,
                   const COwnDays* ownDays)
{
    DayTip tip;
    LunarDate lunar = ToLunar(year, month, day);
    LunarDate gregorian{year, month, day};
    tip.lines[0] = Format("%d 年 %d 月 %d 日", year, month, day);
    tip.lines[1] = GetWeekdayName(year, month, day);
    // A day of the Qing: its reign year, without blanks, which fills the
    // tip's width at most ("光绪三十二年闰4月30日").
    const std::string reign = GetReignYearName(lunar.nYear);
    if (IsCovered(lunar) && !reign.empty())
        tip.lines[2] =
            reign + Format(lunar.bLeap ? "闰%d月%d日" : "%d月%d日", lunar.nMonth, lunar.nDay);
    else if (IsCovered(lunar))
        tip.lines[2] = Format(lunar.bLeap ? "农历 闰%d 月 %d 日" : "农历 %d 月 %d 日", lunar.nMonth,
                              lunar.nDay);
    tip.lines[3] = Format("%s年 %s月 %s日", GetGanZhi(gregorian, 1).c_str(),
                          GetGanZhi(gregorian, 2).c_str(), GetGanZhi(gregorian, 3).c_str());
    tip.details = OwnDaysNote({year, month, day}, ownDays) +
                  HolidayNote(year, month, day, holidays) + GetDayNotes(year, month, day, true);
    const std::string fragile = FragileMonthText(lunar);
    if (!fragile.empty())
        tip.details += fragile + "（朔在午夜前后） ";
    return tip;
}

std::string BuildDayName(int year, int month, int day, const CHolidaySchedule* holidays,
                         const COwnDays* ownDays)
{
    const DayTip tip = BuildDayTip(year, month, day, holidays, ownDays);
    std::string name = Format("%d年%d月%d日 ", year, month, day) + tip.lines[1] + " ";
    const LunarDate lunar = ToLunar(year, month, day);
    if (IsCovered(lunar)) {
        const std::string reign = GetReignYearName(lunar.nYear);
        name +=
            Format("%s%s%s月%s ", reign.empty() ? "农历" : reign.c_str(), lunar.bLeap ? "闰" : "",
                   GetLunarMonthName(lunar.nMonth).c_str(), GetLunarDayName(lunar.nDay).c_str());
    }
    name += tip.lines[3] + " " + tip.details;
    // The details end with a blank when there are any.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Last, so that a listener hears the day before its almanac.
    const DayAlmanac almanac = GetDayAlmanac(year, month, day);
    if (!almanac.yi.empty()) {
        for (const std::string& part : {std::string(" ") + kAlmanacYiLabel, almanac.yi,
                                        std::string(" ") + kAlmanacJiLabel, almanac.ji})
            name += part;
    }
    return name;
}
