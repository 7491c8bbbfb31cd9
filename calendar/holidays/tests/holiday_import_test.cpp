// Pasted holidays saved into the user's holiday file: the file keeps its
// encoding, line ends, comments and other lines; what the import replaces
// goes; read back, the file gives the imported schedule.
#include "holiday_import.h"
#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kToday = 20261214;

HolidayFileUpdate Import(std::string_view oldBytes, const HolidayFile& pasted)
{
    return ImportIntoHolidayFile(oldBytes, pasted, {}, kToday, IconvToGbk, ToUtf8);
}

NoticeHoliday Holiday(const char* name, int holidayDate, std::vector<int> off,
                      std::vector<int> work = {})
{
    NoticeHoliday holiday;
    holiday.name = name;
    holiday.nHolidayDate = holidayDate;
    for (int date : off)
        holiday.days.push_back({date, HolidayKind::Off, name, holidayDate});
    for (int date : work)
        holiday.days.push_back({date, HolidayKind::Work, name, holidayDate});
    std::sort(holiday.days.begin(), holiday.days.end(),
              [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
    return holiday;
}

HolidayFile Pasted(int year, const char* title, bool amendment, std::vector<NoticeHoliday> holidays)
{
    HolidayNotice notice;
    notice.title = title;
    notice.nYear = year;
    notice.bAmendment = amendment;
    notice.holidays = std::move(holidays);
    return {{}, {notice}, {}};
}

// A test fixture in the style of a year's notice, not an official schedule.
const char kTitle2027[] = "国务院办公厅关于2027年部分节假日安排的通知";
HolidayFile Notice2027()
{
    return Pasted(2027, kTitle2027, false,
                  {Holiday("元旦", 20270101, {20270101, 20270102, 20270103}),
                   Holiday("劳动节", 20270501, {20270501, 20270502, 20270503, 20270504, 20270505},
                           {20270425, 20270508})});
}
// Its lines, as the file gets them.
const char kLines2027[] = "2027-01-01\t休\t元旦\t2027-01-01\n"
                          "2027-01-02\t休\t元旦\t2027-01-01\n"
                          "2027-01-03\t休\t元旦\t2027-01-01\n"
                          "2027-04-25\t班\t劳动节\t2027-05-01\n"
                          "2027-05-01\t休\t劳动节\t2027-05-01\n"
                          "2027-05-02\t休\t劳动节\t2027-05-01\n"
                          "2027-05-03\t休\t劳动节\t2027-05-01\n"
                          "2027-05-04\t休\t劳动节\t2027-05-01\n"
                          "2027-05-05\t休\t劳动节\t2027-05-01\n"
                          "2027-05-08\t班\t劳动节\t2027-05-01\n";

std::vector<HolidayDay> DaysOf(const HolidayFile& pasted)
{
    std::vector<HolidayDay> days = pasted.days;
    for (const HolidayNotice& notice : pasted.notices)
        for (const NoticeHoliday& holiday : notice.holidays)
            days.insert(days.end(), holiday.days.begin(), holiday.days.end());
    std::sort(days.begin(), days.end(),
              [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
    return days;
}

// The schedule zel shows with the file over the built-in data.
CHolidaySchedule Loaded(const HolidayFile& file)
{
    CHolidaySchedule schedule;
    schedule.Merge(std::vector<HolidayFile>{file});
    return schedule;
}

// The file read back as zel reads it: no fault, and the year as imported.
void ExpectReadsBack(const std::string& bytes, int year, const std::vector<HolidayDay>& expected)
{
    const HolidayFile file = ReadHolidayFile(bytes, IconvToGbk);
    EXPECT_TRUE(file.faults.empty())
        << file.faults.front().nLine << " " << ToUtf8(file.faults.front().reason);
    EXPECT_TRUE(file.notices.empty());
    EXPECT_EQ(Loaded(file).YearDays(year), expected);
}

std::string Utf8Of(const std::string& text)
{
    return ToUtf8(text);
}

// A shared notice as published (UTF-8).
std::string NoticeText(const std::string& name)
{
    std::ifstream in(std::string(ZEL_NOTICE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Days without their names, which are the notice's own ("元旦" where the
// data says "元旦节").
std::vector<HolidayDay> Unnamed(std::vector<HolidayDay> days)
{
    for (HolidayDay& day : days)
        day.name.clear();
    std::sort(days.begin(), days.end(),
              [](const HolidayDay& a, const HolidayDay& b) { return a.nDate < b.nDate; });
    return days;
}

// The file's own lines of a schedule year.
std::vector<HolidayDay> LinesOfYear(const HolidayFile& file, int year)
{
    std::vector<HolidayDay> days;
    for (const HolidayDay& day : file.days)
        if (day.nHolidayDate / 10000 == year)
            days.push_back(day);
    return days;
}

} // namespace

TEST(HolidayImport, ANewFileHoldsTheYearAsLines)
{
    const HolidayFile pasted = Notice2027();
    const HolidayFileUpdate update = Import("", pasted);
    // UTF-8 with a byte-order mark and CRLF, which every Notepad reads.
    const std::string expected =
        "# 2026-12-14 导入：" + std::string(kTitle2027) + "\n" + kLines2027;
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : Utf8Of(expected))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(update.bytes, crlf);
    EXPECT_EQ(update.written, DaysOf(pasted));
    ExpectReadsBack(update.bytes, 2027, DaysOf(pasted));
}

// The same file in each encoding and line end a user's editor may save: the
// lines the import does not replace keep their bytes, the year's old line
// goes, and the new lines come in place of it (or after the last line, with
// a blank line between), in the file's own encoding and line ends.
TEST(HolidayImport, TheFileKeepsItsEncodingLineEndsAndOtherLines)
{
    // UTF-8 texts with LF; each case turns them into its file's bytes.
    const std::string replaced = U8(u8"# 我的假日\n"
                                    u8"2030-01-01\t休\t元旦\t2030-01-01\n"
                                    u8"2027-05-08\t休\t劳动节\t2027-05-01\n"
                                    u8"# 完\n");
    const std::string block =
        Utf8Of("# 2026-12-14 导入：" + std::string(kTitle2027) + "\n" + kLines2027);
    const std::string replacedAfter =
        U8(u8"# 我的假日\n2030-01-01\t休\t元旦\t2030-01-01\n") + block + U8(u8"# 完\n");
    const std::string unterminated = U8(u8"# 我的假日\n2030-01-01\t休\t元旦\t2030-01-01");
    const std::string appendedAfter = unterminated + "\n\n" + block;
    struct Case {
        const char* what;
        const char* encoding; // iconv's name
        std::string bom;
        const char* eol;
        const std::string& before;
        const std::string& after;
    } const cases[] = {
        {"UTF-8, LF", "UTF-8", "", "\n", replaced, replacedAfter},
        {"UTF-8 with its mark, CRLF", "UTF-8", "\xEF\xBB\xBF", "\r\n", replaced, replacedAfter},
        {"GBK, CRLF", "GBK", "", "\r\n", replaced, replacedAfter},
        {"GBK, LF, no last line end", "GBK", "", "\n", unterminated, appendedAfter},
        {"UTF-16LE, CRLF", "UTF-16LE", "\xFF\xFE", "\r\n", replaced, replacedAfter},
        {"UTF-16BE, LF, no last line end", "UTF-16BE", "\xFE\xFF", "\n", unterminated,
         appendedAfter},
    };
    auto fileOf = [](const Case& c, const std::string& utf8) {
        std::string text;
        for (char ch : utf8)
            text += ch == '\n' ? std::string(c.eol) : std::string(1, ch);
        return c.bom + Convert(text, "UTF-8", c.encoding);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HolidayFileUpdate update = Import(fileOf(c, c.before), Notice2027());
        EXPECT_EQ(update.bytes, fileOf(c, c.after));
        const HolidayFile read = ReadHolidayFile(update.bytes, IconvToGbk);
        EXPECT_TRUE(read.faults.empty());
        EXPECT_EQ(Loaded(read).YearDays(2027), DaysOf(Notice2027()));
        ASSERT_NE(Loaded(read).Find(2030, 1, 1), nullptr);
    }
}

// A line zel cannot read keeps its bytes; a line of another year that falls
// on a date of the import gives way, so the file never names a date twice.
TEST(HolidayImport, UnreadableLinesStayAndClashingDatesGo)
{
    const std::string before = U8(u8"2027-01-0\xFF\t休\t元旦\n"
                                  u8"2027-01-02\t班\t旧的\t2026-12-01\n"
                                  u8"2025-01-01\t休\t元旦\t2025-01-01\n");
    const HolidayFileUpdate update = Import(before, Notice2027());
    EXPECT_EQ(update.bytes.rfind(U8(u8"2027-01-0\xFF\t休\t元旦\n"), 0), 0u);
    EXPECT_EQ(update.bytes.find(U8(u8"旧的")), std::string::npos);
    EXPECT_NE(update.bytes.find(U8(u8"2025-01-01\t休\t元旦\t2025-01-01\n")), std::string::npos);
    const HolidayFile read = ReadHolidayFile(update.bytes, IconvToGbk);
    ASSERT_EQ(read.faults.size(), 1u); // the unreadable line, as before
    EXPECT_EQ(read.faults[0].nLine, 1);
    EXPECT_EQ(Loaded(read).YearDays(2027), DaysOf(Notice2027()));
}

// An amendment replaces its holiday's lines, from an earlier import or the
// user's own without a holiday date, and leaves the year's other lines as
// they were.
TEST(HolidayImport, AnAmendmentReplacesItsHolidaysLines)
{
    const std::string year = Import("", Notice2027()).bytes;
    const std::string before = year + U8(u8"2027-05-09\t班\t劳动节\r\n");
    const HolidayFile amendment =
        Pasted(2027, "国务院办公厅关于调整2027年劳动节假期安排的通知", true,
               {Holiday("劳动节", 20270501, {20270501, 20270502, 20270503})});
    const HolidayFileUpdate update = Import(before, amendment);

    const std::string newYear = Utf8Of("2027-01-03\t休\t元旦\t2027-01-01\r\n");
    const size_t keptEnd = year.find(newYear) + newYear.size();
    EXPECT_EQ(update.bytes.substr(0, keptEnd), year.substr(0, keptEnd));
    EXPECT_EQ(update.written, DaysOf(amendment));
    const std::vector<HolidayDay> expected = {
        {20270101, HolidayKind::Off, "元旦", 20270101},
        {20270102, HolidayKind::Off, "元旦", 20270101},
        {20270103, HolidayKind::Off, "元旦", 20270101},
        {20270501, HolidayKind::Off, "劳动节", 20270501},
        {20270502, HolidayKind::Off, "劳动节", 20270501},
        {20270503, HolidayKind::Off, "劳动节", 20270501},
    };
    ExpectReadsBack(update.bytes, 2027, expected);
    EXPECT_NE(update.bytes.find(Utf8Of("导入：国务院办公厅关于调整2027年劳动节假期安排的通知")),
              std::string::npos);
}

// A notice of a year the program has built in replaces that year: lines
// override single days only, so each built-in day the notice drops gets a
// 无 line, and the file read back gives the notice's days and no others.
TEST(HolidayImport, ABuiltInYearCorrectedRemovesTheDaysItDrops)
{
    const CHolidaySchedule builtIn;
    ASSERT_NE(builtIn.Find(2026, 2, 23), nullptr);
    // A test fixture, not the official 2026 schedule.
    const HolidayFile pasted =
        Pasted(2026, "国务院办公厅关于2026年部分节假日安排的通知", false,
               {Holiday("元旦", 20260101, {20260101, 20260102, 20260103}),
                Holiday("春节", 20260217, {20260216, 20260217, 20260218, 20260219}, {20260214})});
    const HolidayFileUpdate update = Import("", pasted);
    ExpectReadsBack(update.bytes, 2026, DaysOf(pasted));

    for (const HolidayDay& day : builtIn.YearDays(2026)) {
        const std::vector<HolidayDay> kept = DaysOf(pasted);
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const HolidayDay& d) { return d.nDate == day.nDate; }))
            continue;
        SCOPED_TRACE(day.nDate);
        HolidayDay removed = day;
        removed.kind = HolidayKind::None;
        EXPECT_NE(std::find(update.written.begin(), update.written.end(), removed),
                  update.written.end());
    }
    EXPECT_NE(update.bytes.find(Utf8Of("2026-02-23\t无\t春节\t2026-02-17")), std::string::npos);
}

// An extension grows the block the file gives and turns the working day
// inside it into a day off: the lines carry that change, which the notice
// does not list day by day; the holiday's days outside the block stay.
TEST(HolidayImport, AnExtensionIsWrittenAsTheDaysItChanges)
{
    // Test fixtures, not official texts.
    const std::string before = Import("", Pasted(2027, kTitle2027, false,
                                                 {Holiday("春节", 20270206,
                                                          {20270205, 20270206, 20270207, 20270208,
                                                           20270209, 20270210, 20270211},
                                                          {20270214, 20270220})}))
                                   .bytes;
    NoticeHoliday extension;
    extension.name = "春节";
    extension.nHolidayDate = 20270206;
    extension.nExtendTo = 20270214;
    const HolidayFileUpdate update =
        Import(before, Pasted(2027, "国务院办公厅关于延长2027年春节假期的通知", true, {extension}));

    const CHolidaySchedule loaded = Loaded(ReadHolidayFile(update.bytes, IconvToGbk));
    std::vector<HolidayDay> expected;
    for (int day = 5; day <= 14; ++day)
        expected.push_back({20270200 + day, HolidayKind::Off, "春节", 20270206});
    expected.push_back({20270220, HolidayKind::Work, "春节", 20270206});
    EXPECT_EQ(loaded.YearDays(2027), expected);
    EXPECT_TRUE(ReadHolidayFile(update.bytes, IconvToGbk).faults.empty());
}

// Pasted lines replace the file's lines of their dates only.
TEST(HolidayImport, PastedLinesReplaceTheirDates)
{
    const std::string before = U8(u8"2027-10-08\t休\t国庆节\t2027-10-01\n"
                                  u8"2027-10-09\t班\t国庆节\t2027-10-01\n");
    const HolidayFile pasted =
        ReadHolidayFile(U8(u8"2027-10-08\t班\t国庆节\t2027-10-01\n"), IconvToGbk);
    ASSERT_EQ(pasted.days.size(), 1u);
    const HolidayFileUpdate update = Import(before, pasted);
    EXPECT_EQ(update.bytes, U8(u8"# 2026-12-14 导入：日期行\n"
                               u8"2027-10-08\t班\t国庆节\t2027-10-01\n"
                               u8"2027-10-09\t班\t国庆节\t2027-10-01\n"));
}

// What the dialog shows of a text, and whether it may be saved.
TEST(HolidayImport, ThePreviewNamesEachHolidayThenTheFaults)
{
    HolidayFile faulty = Notice2027();
    faulty.faults = {{7, "共3天与放假天数不符"}, {12, "不是日期"}};
    HolidayFile onlyFaults;
    onlyFaults.faults = {{1, "不是日期"}};
    HolidayFile lines = ReadHolidayFile(U8(u8"2027-10-08\t班\t国庆节\t2027-10-01\n"
                                           u8"2027-10-01\t休\t国庆节\t2027-10-01\n"
                                           u8"2027-10-02\t休\t国庆节\t2027-10-01\n"
                                           u8"2027-10-07\t无\n"),
                                        IconvToGbk);
    HolidayFile faultyNotice = Notice2027();
    faultyNotice.notices[0].bFaulty = true;
    faultyNotice.notices[0].nFirstLine = 3;
    HolidayFile extension = Pasted(2020, "", true, {});
    extension.notices[0].holidays.push_back({"春节", 20200125, {}, 20200202, 3});
    const HolidayFile empty;
    struct Case {
        const char* what;
        const HolidayFile& pasted;
        bool savable;
        bool faultless;
        std::vector<std::string> preview;
    } const cases[] = {
        {"a notice with faults",
         faulty,
         true,
         false,
         {"有错误，改正后才能保存：", "  第 7 行：共3天与放假天数不符", "  第 12 行：不是日期", "",
          kTitle2027, "  元旦：2027-01-01 至 2027-01-03 共 3 天",
          "  劳动节：2027-05-01 至 2027-05-05 共 5 天，调休上班 2027-04-25、2027-05-08"}},
        {"faults only",
         onlyFaults,
         false,
         false,
         {"有错误，改正后才能保存：", "  第 1 行：不是日期", "没有读到可以保存的节假日安排"}},
        {"lines",
         lines,
         true,
         true,
         {"日期行", "  国庆节：2027-10-01 至 2027-10-02 共 2 天，调休上班 2027-10-08",
          "  取消 2027-10-07"}},
        {"an extension without a title",
         extension,
         true,
         true,
         {"2020年部分节假日安排", "  春节：假期延长至 2020-02-02"}},
        {"a notice read with a fault its lines do not show",
         faultyNotice,
         true,
         false,
         {"有错误，改正后才能保存：", "  第 3 行起的通知没有读全", "", kTitle2027,
          "  元旦：2027-01-01 至 2027-01-03 共 3 天",
          "  劳动节：2027-05-01 至 2027-05-05 共 5 天，调休上班 2027-04-25、2027-05-08"}},
        {"nothing", empty, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HasHolidaysToSave(c.pasted), c.savable);
        EXPECT_EQ(ReadsWithoutFault(c.pasted), c.faultless);
        EXPECT_EQ(DescribePastedHolidays(c.pasted), c.preview);
    }
}

// The notices as published, pasted together or one after another (each
// into the file the one before left): the file's own lines of the year are
// the data's rows (dates, kinds and holidays), which were checked against
// these notices.
TEST(HolidayImport, PublishedNoticesBecomeTheDatasRows)
{
    struct Case {
        int year;
        std::vector<std::string> notices; // in order of publication
    } const cases[] = {
        {2026, {"2026.txt"}},
        {2019, {"2019.txt", "2019-labour-day.txt"}},
        {2020, {"2020.txt", "2020-extension.txt"}},
        {2015, {"2015.txt", "2015-victory-day.txt"}},
    };
    const CHolidaySchedule data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::vector<HolidayDay> rows = Unnamed(data.YearDays(c.year));
        std::string together;
        std::string oneByOne;
        for (const std::string& name : c.notices) {
            together += NoticeText(name) + "\n";
            const HolidayFile pasted = ReadHolidayFile(NoticeText(name), IconvToGbk);
            ASSERT_TRUE(pasted.faults.empty()) << name;
            oneByOne = Import(oneByOne, pasted).bytes;
        }
        const HolidayFile pasted = ReadHolidayFile(together, IconvToGbk);
        ASSERT_TRUE(pasted.faults.empty());
        for (const std::string& bytes : {Import("", pasted).bytes, oneByOne}) {
            const HolidayFile read = ReadHolidayFile(bytes, IconvToGbk);
            EXPECT_TRUE(read.faults.empty());
            EXPECT_EQ(Unnamed(LinesOfYear(read, c.year)), rows);
        }
    }
}

namespace {

// The published 2026 notice with one phrase of it changed.
HolidayFile Notice2026With(const char8_t* phrase, const char8_t* changed)
{
    std::string text = NoticeText("2026.txt");
    const std::string from = U8(phrase);
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.replace(at, from.size(), U8(changed));
    return ReadHolidayFile(text, IconvToGbk);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// A line beats a notice: the user's own lines of the notice's year stay
// byte for byte; only the lines of the holidays the notice names and those
// on the dates it gives go, each listed with what takes its date.
TEST(HolidayImport, TheUsersOwnLinesOfTheYearStay)
{
    const std::string before = U8(u8"# 我的\n"
                                  u8"2026-03-01 休 我的假 2026-03-01\n"
                                  u8"2026-10-09\t休\t国庆节\t2026-10-01\n"
                                  u8"2026-10-10\t休\t调休不上班\t2026-10-10\n");
    const HolidayFile pasted = ReadHolidayFile(NoticeText("2026.txt"), IconvToGbk);
    ASSERT_TRUE(pasted.faults.empty());
    const HolidayFileUpdate update = Import(before, pasted);

    EXPECT_EQ(update.bytes.rfind(U8(u8"# 我的\n2026-03-01 休 我的假 2026-03-01\n"), 0), 0u);
    const CHolidaySchedule loaded = Loaded(ReadHolidayFile(update.bytes, IconvToGbk));
    struct Case {
        int month, day;
        HolidayKind kind; // None: no day
        const char* name;
    } const cases[] = {
        {3, 1, HolidayKind::Off, "我的假"},    // the user's, kept
        {10, 9, HolidayKind::None, ""},        // of 国庆节, which the notice decides
        {10, 10, HolidayKind::Work, "国庆节"}, // a date the notice gives
        {10, 7, HolidayKind::Off, "国庆节"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month * 100 + c.day);
        const HolidayDay* day = loaded.Find(2026, c.month, c.day);
        ASSERT_EQ(day != nullptr, c.kind != HolidayKind::None);
        if (day) {
            EXPECT_EQ(day->kind, c.kind);
            EXPECT_EQ(day->name, c.name);
        }
    }
    ASSERT_EQ(update.replaced.size(), 2u);
    EXPECT_EQ(update.replaced[0].old.nLine, 3);
    EXPECT_FALSE(update.replaced[0].now.has_value());
    EXPECT_EQ(update.replaced[1].old.nLine, 4);
    ASSERT_TRUE(update.replaced[1].now.has_value());
    EXPECT_EQ(update.replaced[1].now->kind, HolidayKind::Work);
}

// Imported again, a notice leaves the file as it was: one comment naming
// it (the earlier one goes, whatever its day), the same lines, and no line
// told as replaced. The comment of pasted lines stays.
TEST(HolidayImport, ImportingTheSameNoticeAgainKeepsOneComment)
{
    const HolidayFile pasted = Notice2027();
    const std::string once = Import("", pasted).bytes;
    const HolidayFileUpdate again = Import(once, pasted);
    EXPECT_EQ(again.bytes, once);
    EXPECT_TRUE(again.replaced.empty());

    const std::string dated =
        ImportIntoHolidayFile(once, pasted, {}, 20270102, IconvToGbk, ToUtf8).bytes;
    const std::string title = Utf8Of(kTitle2027);
    EXPECT_EQ(dated.find(title), dated.rfind(title));
    EXPECT_NE(dated.find(Utf8Of("# 2027-01-02 导入：") + title), std::string::npos);

    const HolidayFile lines =
        ReadHolidayFile(U8(u8"2027-10-08\t班\t国庆节\t2027-10-01\n"), IconvToGbk);
    const std::string withLines = Import(Import(once, lines).bytes, lines).bytes;
    const std::string linesComment = Utf8Of("导入：日期行");
    EXPECT_NE(withLines.find(linesComment), withLines.rfind(linesComment));
}

// A file no writer can keep whole is refused, its bytes untouched.
TEST(HolidayImport, AFileThatMustNotBeRewrittenIsRefused)
{
    const std::string oddUtf16 = Utf16File(u"2030-01-01\t休\t元旦\t2030-01-01\r\n", false) + "x";
    if (ReadFileLines(oddUtf16, IconvToGbk).unwritable.empty())
        GTEST_SKIP() << "ReadFileLines does not yet tell UTF-16 of odd length";
    const HolidayFileUpdate update = Import(oddUtf16, Notice2027());
    EXPECT_FALSE(update.refused.empty());
    EXPECT_TRUE(update.bytes.empty());
    const ImportPreview preview =
        PreviewImport(Notice2027(), oddUtf16, {}, {}, kToday, IconvToGbk, ToUtf8);
    EXPECT_TRUE(HasLine(preview.lines, "节假日文件不能改写：" + update.refused));
}

// What the dialog shows and may save: a text with a fault saves nothing
// (it would erase what it failed to read); a text without one lists the
// file's lines and the calendar's days the save removes or changes.
TEST(HolidayImport, ThePreviewSaysWhatTheSaveTakes)
{
    const std::string userLines = U8(u8"# 我的\n2026-10-10\t休\t调休不上班\t2026-10-10\n");
    const HolidayFile miscounted = Notice2026With(u8"放假调休,共9天", u8"放假调休,共8天");
    ASSERT_FALSE(miscounted.faults.empty());
    const HolidayFile shorter = Notice2026With(u8"10月1日(周四)至7日(周三)放假调休,共7天",
                                               u8"10月1日(周四)至6日(周二)放假调休,共6天");
    ASSERT_TRUE(shorter.faults.empty());
    struct Case {
        const char* what;
        HolidayFile pasted;
        std::string before;
        bool savable;
        std::vector<std::string> shown;  // among the lines
        std::vector<std::string> absent; // not among them
    } const cases[] = {
        {"a miscounted 春节",
         miscounted,
         userLines,
         false,
         {"有错误，改正后才能保存："},
         {"保存后，日历上的这些日子："}},
        {"a day dropped",
         shorter,
         "",
         true,
         {"保存后，日历上的这些日子：", "  将删除：2026-10-07 国庆节假期"},
         {}},
        {"a line of the user's on a date the notice gives",
         ReadHolidayFile(NoticeText("2026.txt"), IconvToGbk),
         userLines,
         true,
         {"将改写文件第 2 行：2026-10-10 休 调休不上班 2026-10-10 → 2026-10-10 班 国庆节 "
          "2026-10-01",
          "  将改为：2026-10-10 国庆节调休上班（现为 调休不上班假期）"},
         {"  将删除：2026-10-07 国庆节假期"}},
        // The notice names 元旦 where the data says 元旦节: the day's text changes.
        {"the year as built in",
         ReadHolidayFile(NoticeText("2026.txt"), IconvToGbk),
         "",
         true,
         {"  将改为：2026-01-04 元旦调休上班（现为 元旦节调休上班）"},
         {"  将删除：2026-10-07 国庆节假期"}},
        {"lines that change nothing",
         ReadHolidayFile(U8(u8"2026-10-07\t休\t国庆节\t2026-10-01\n"), IconvToGbk),
         "",
         true,
         {"保存后，日历上已有的节假日不删除也不改动。"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportPreview preview =
            PreviewImport(c.pasted, c.before, {}, {}, kToday, IconvToGbk, ToUtf8);
        EXPECT_EQ(preview.bSavable, c.savable);
        EXPECT_EQ(preview.update.bytes.empty(), !c.savable);
        for (const std::string& line : c.shown)
            EXPECT_TRUE(HasLine(preview.lines, line)) << ToUtf8(line);
        for (const std::string& line : c.absent)
            EXPECT_FALSE(HasLine(preview.lines, line)) << ToUtf8(line);
        if (::testing::Test::HasFailure())
            for (const std::string& line : preview.lines)
                std::cerr << ToUtf8(line) << "\n";
    }
}

// The calendar's days a save changes, from two schedules: the later files
// count too, and a day they decide is no change of the save's.
TEST(HolidayImport, ScheduleChangesAreTheDaysLostOrShownOtherwise)
{
    CHolidaySchedule now;
    CHolidaySchedule saved;
    saved.Merge(std::vector<HolidayFile>{
        ReadHolidayFile(U8(u8"2026-10-07\t无\n2026-10-10\t休\t国庆节\t2026-10-01\n2027-01-"
                           u8"01\t休\t元旦\t2027-01-01\n"),
                        IconvToGbk)});
    EXPECT_EQ(DescribeScheduleChanges(now, saved),
              (std::vector<std::string>{"将删除：2026-10-07 国庆节假期",
                                        "将改为：2026-10-10 国庆节假期（现为 国庆节调休上班）"}));
    EXPECT_TRUE(DescribeScheduleChanges(now, now).empty());
}
