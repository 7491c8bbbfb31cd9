// Runs zelcal as a process and compares its output with the day texts.
#include "almanac.h"
#include "calendar_engine.h"
#include "cli_platform.h"
#include "date_query.h"
#include "day_texts.h"
#include "holidays.h"
#include "output_file.h"
#include "own_days.h"
#include "text_lines.h"
#include "views.h"

#include "gbk_to_utf8.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Result {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// zelcal (or a copy of it at program) with these arguments, its output
// through pipes (standard output into the file stdoutPath instead when given,
// standard input from the file stdinPath).
Result RunZelcal(std::vector<std::string> args, const char* stdoutPath = nullptr,
                 const char* stdinPath = nullptr, const std::string& program = ZELCAL_PATH)
{
    args.insert(args.begin(), program);
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath)
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (stdinPath)
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char*> argv = Argv(args);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    Result result;
    if (spawned == 0) {
        // Both at once: a long message must not wait for the other pipe.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* texts[2] = {&result.out, &result.err};
        char buffer[4096];
        while (fds[0].fd >= 0 || fds[1].fd >= 0) {
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                break;
            for (int k = 0; k < 2; ++k) {
                if (fds[k].fd < 0 || fds[k].revents == 0)
                    continue;
                ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
                if (n > 0)
                    texts[k]->append(buffer, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    fds[k].fd = -1; // poll skips it; closed below
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out[0]);
    close(err[0]);
    return result;
}

// zelcal on a pseudo-terminal; colour is switched by the environment.
std::string RunOnTerminal(std::vector<std::string> args, const char* noColor,
                          const char* colorTerm = nullptr)
{
    args.insert(args.begin(), ZELCAL_PATH);
    std::vector<char*> argv = Argv(args);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (noColor)
            setenv("NO_COLOR", noColor, 1);
        else
            unsetenv("NO_COLOR");
        setenv("TERM", "xterm", 1);
        if (colorTerm)
            setenv("COLORTERM", colorTerm, 1);
        else
            unsetenv("COLORTERM");
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            break; // bounded: a hung child fails the test instead of blocking it
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break; // EIO once the child has closed the terminal
    }
    close(master);
    waitpid(pid, nullptr, 0);
    return text;
}

std::string Trim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The built-in schedules, as zelcal has them without a user's file; and no
// own days.
const CHolidaySchedule g_Holidays;
const COwnDays g_NoOwnDays;

// The cells with the own days' column last (its text given by ownDays' own
// list of the day, joined by 、).
std::string ExpectedMonthTsv(int year, int month, const COwnDays& ownDays = g_NoOwnDays)
{
    MonthView view = BuildMonthView(year, month, 0, &g_Holidays, &ownDays);
    std::string text = "header\t" + Utf8(view.header) + "\n";
    for (const MonthCell& cell : view.cells) {
        std::string own;
        for (const OwnDayOn& on : ownDays.On(cell.date.nYear, cell.date.nMonth, cell.date.nDay))
            own += (own.empty() ? "" : Utf8("、")) + Utf8(on.text);
        text += FormatDate(cell.date) + "\t" + (cell.bInMonth ? "1" : "0") + "\t" +
                ColorName(cell.noteColor) + "\t" + Utf8(Trim(cell.note)) + "\t" +
                Utf8(GetHolidayMark(cell.holiday).text) + "\t" + own + "\n";
    }
    return text;
}

// The panel, tip and details lines; the own days' line is the caller's.
std::string ExpectedDayTsv(const DayDate& date, const COwnDays& ownDays = g_NoOwnDays)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay, &g_Holidays, &ownDays);
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay, &g_Holidays, &ownDays);
    std::string text;
    for (int i = 0; i < kPanelLines; ++i)
        text += "panel" + std::to_string(i + 1) + "\t" + Utf8(Trim(panel.lines[i].text)) + "\n";
    for (int i = 0; i < 4; ++i)
        text += "tip" + std::to_string(i + 1) + "\t" + Utf8(Trim(tip.lines[i])) + "\n";
    text += "details\t" + Utf8(Trim(tip.details)) + "\n";
    const DayAlmanac almanac = GetDayAlmanac(date.nYear, date.nMonth, date.nDay);
    text += "almanac_yi\t" + Utf8(almanac.yi) + "\nalmanac_ji\t" + Utf8(almanac.ji) + "\n";
    text += "almanac_jianchu\t" + Utf8(almanac.jianchu) + "\n";
    text += "almanac_chongsha\t" + Utf8(almanac.chongsha) + "\n";
    return text + "almanac_pengzu\t" + Utf8(almanac.pengzu) + "\n";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Zelcal, MonthTsvIsTheMonthView)
{
    struct Case {
        int year, month;
    } const cases[] = {{2009, 2},  {2009, 4}, {2009, 8},  {2009, 12}, {1900, 1}, {1645, 1},
                       {2049, 12}, {2101, 1}, {2301, 2}, {1, 1},     {9999, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " " + std::to_string(c.month));
        Result result = RunZelcal({"--tsv", std::to_string(c.year), std::to_string(c.month)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, ExpectedMonthTsv(c.year, c.month));
    }
    // A few lines written out, to be sure of the format itself: the own
    // days' column is there, empty.
    std::vector<std::string> april = Lines(RunZelcal({"2009", "4", "--tsv"}).out);
    ASSERT_EQ(april.size(), 43u);
    EXPECT_EQ(april[0], Utf8("header\t建国60年 农历己丑年 【牛】"));
    EXPECT_EQ(april[1], Utf8("2009-03-29\t0\tgrey\t初三\t\t"));
    EXPECT_EQ(april[7], Utf8("2009-04-04\t1\tred\t清明\t休\t"));
    EXPECT_EQ(april[15], Utf8("2009-04-12\t1\tblue\t复活节\t\t"));
    EXPECT_EQ(april[23], Utf8("2009-04-20\t1\tgreen\t谷雨\t\t"));
    EXPECT_EQ(april[34], Utf8("2009-05-01\t0\tgrey\t劳动节\t休\t"));
}

TEST(Zelcal, DayTsvIsThePanelAndTheTip)
{
    for (DayDate date :
         {DayDate{2009, 4, 12}, DayDate{2009, 6, 23}, DayDate{2009, 1, 10}, DayDate{2013, 12, 13},
          DayDate{2026, 2, 14}, DayDate{2025, 10, 1}, DayDate{2001, 12, 29}, DayDate{1644, 12, 25},
          DayDate{2099, 1, 1}, DayDate{2101, 1, 29}, DayDate{1, 1, 1}}) {
        SCOPED_TRACE(FormatDate(date));
        Result result = RunZelcal({FormatDate(date), "--tsv"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, ExpectedDayTsv(date) + "days\t\n");
    }
    std::vector<std::string> lines = Lines(RunZelcal({"--tsv", "2009-04-12"}).out);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[4], Utf8("panel5\t清明已过8天 23天后是立夏"));
    EXPECT_EQ(lines[5], Utf8("panel6\t农历　三月小 十七日"));
    EXPECT_EQ(lines[6], Utf8("panel7\t己丑(牛)年 戊辰月 丁亥日"));
    EXPECT_EQ(lines[7], Utf8("panel8\t复活节"));
    EXPECT_EQ(lines[10], Utf8("tip3\t农历 3 月 17 日"));
    EXPECT_EQ(lines[12], Utf8("details\t复活节"));
    EXPECT_EQ(lines[15], Utf8("almanac_jianchu\t危"));
    EXPECT_EQ(lines[16], Utf8("almanac_chongsha\t冲蛇(辛巳)煞西"));
    // A day without an almanac keeps the keys, with empty values.
    const std::vector<std::string> before = Lines(RunZelcal({"--tsv", "1644-12-25"}).out);
    ASSERT_EQ(before.size(), 19u);
    EXPECT_EQ(before[13], "almanac_yi\t");
    EXPECT_EQ(lines[18], "days\t");
}

TEST(Zelcal, MonthTableShowsEveryCell)
{
    Result result = RunZelcal({"2009", "2"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos); // not a terminal: no colours
    std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 3u + 2 * kGridRows);
    EXPECT_NE(lines[0].find(Utf8("公元 2009 年 2 月")), std::string::npos);
    EXPECT_NE(lines[0].find(Utf8("建国60年 农历己丑年 【牛】")), std::string::npos);

    // Each row: a line of numbers (grey days in parentheses, 休 or 班 beside
    // the day) and a line of notes, in grid order.
    MonthView view = BuildMonthView(2009, 2, 0, &g_Holidays);
    for (int row = 0; row < kGridRows; ++row) {
        std::istringstream numbers(lines[3 + 2 * row]);
        std::string note_line = lines[4 + 2 * row];
        size_t from = 0;
        for (int column = 0; column < kGridColumns; ++column) {
            const MonthCell& cell = view.cells[row * kGridColumns + column];
            std::string number;
            numbers >> number;
            EXPECT_EQ(number, (cell.bInMonth ? cell.number : "(" + cell.number + ")") +
                                  Utf8(GetHolidayMark(cell.holiday).text));
            std::string note = Utf8(Trim(cell.note));
            size_t at = note_line.find(note, from);
            ASSERT_NE(at, std::string::npos) << note;
            from = at + note.size();
        }
    }
    EXPECT_EQ(lines[3 + 2 * 4].substr(0, 12), "    (1)     "); // 1 March 2009, row 5
    EXPECT_EQ(lines[3].substr(0, 12), Utf8("    1班    "));    // 1 February 2009, a make-up day
}

// On a term's day the day's part ends with the term's moment, China Standard
// Time; the almanac's five lines follow (a blank line and four).
TEST(Zelcal, DayOfATermNamesItsMoment)
{
    struct Case {
        const char* date;
        const char* last; // GBK
    } const cases[] = {
        {"2009-02-04", "立春 2月4日 00:49 北京时间"},
        {"2026-06-05", "芒种 6月5日 23:48 北京时间"},
        {"2009-12-22", "冬至 12月22日 01:46 北京时间"},
        {"2009-02-03", "戊子年 乙丑月 己卯日"}, // no term: the tip's last line, no notes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        Result result = RunZelcal({c.date});
        ASSERT_EQ(result.status, 0);
        std::vector<std::string> lines = Lines(result.out);
        ASSERT_GT(lines.size(), 5u);
        EXPECT_EQ(lines[lines.size() - 5], "");
        lines.resize(lines.size() - 5);
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), Utf8(c.last));
    }
}

TEST(Zelcal, DayShowsPanelLinesThenTip)
{
    Result result = RunZelcal({"2009-04-12"});
    ASSERT_EQ(result.status, 0);
    // GBK literals, as everything here: compared after conversion.
    std::vector<std::string> expected = {
        "2009年4月",
        "星期日 白羊座",
        "12",
        "",
        "清明已过8天 23天后是立夏",
        "农历　三月小 十七日",
        "己丑(牛)年 戊辰月 丁亥日",
        "复活节",
        "",
        "2009 年 4 月 12 日",
        "星期日",
        "农历 3 月 17 日",
        "己丑年 戊辰月 丁亥日",
        "复活节",
        "",
        "宜：" + GetDayAlmanac(2009, 4, 12).yi,
        "忌：" + GetDayAlmanac(2009, 4, 12).ji,
        "危日　冲蛇(辛巳)煞西",
        "彭祖百忌：丁不剃头头必生疮 亥不嫁娶不利新郎",
    };
    for (std::string& line : expected)
        line = Utf8(line);
    EXPECT_EQ(Lines(result.out), expected);
    // No almanac before the calendar's years: the day ends with its details.
    const std::vector<std::string> before = Lines(RunZelcal({"1644-12-25"}).out);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), Utf8(Trim(BuildDayTip(1644, 12, 25).details)));
}

TEST(Zelcal, LunarQuery)
{
    struct Case {
        std::vector<std::string> args;
        const char* date;
    } const cases[] = {
        {{"--lunar", "2009", "5", "1", "--leap"}, "2009-06-23\n"},
        {{"--leap", "--lunar", "2009", "5", "1"}, "2009-06-23\n"},
        {{"--lunar", "2009", "5", "1"}, "2009-05-24\n"},
        {{"--lunar", "2049", "12", "20"}, "2050-01-13\n"},
        {{"--lunar", "1941", "6", "30", "--leap"}, "1941-08-22\n"},
        {{"--lunar", "2090", "8", "1", "--leap"}, "2090-09-24\n"},
        {{"--lunar", "2100", "12", "29"}, "2101-01-28\n"},
        {{"--lunar", "1645", "1", "1"}, "1645-01-28\n"},
        {{"--lunar", "1933", "6", "1"}, "1933-07-23\n"},
        {{"--lunar", "2262", "1", "1", "--leap"}, "2262-02-20\n"},
        {{"--lunar", "2300", "12", "30"}, "2301-02-09\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        Result result = RunZelcal(c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, c.date);
        EXPECT_EQ(result.err, "");
    }
}

// A reign year of the Qing where --lunar takes its year, in every form; a
// fault with its reason elsewhere and for what no era has.
TEST(Zelcal, EraYears)
{
    struct Case {
        std::vector<std::string> args; // GBK
        int status;
        std::string out;
        std::string err; // GBK
    } const cases[] = {
        {{"--lunar", "光绪10", "8", "3"}, 0, "1884-09-21\n", ""},
        {{"--lunar", "光绪十年", "8", "3"}, 0, "1884-09-21\n", ""},
        {{"--lunar", "光绪10年", "8", "3"}, 0, "1884-09-21\n", ""},
        {{"--lunar", "光绪元年", "1", "1"}, 0, "1875-02-06\n", ""},
        {{"--lunar", "康熙六十一年", "1", "1"}, 0, "1722-02-16\n", ""},
        {{"--lunar", "宣统3", "12", "30"}, 0, "1912-02-17\n", ""},
        {{"--lunar", "宣统4", "1", "1"},
         2,
         "",
         "zelcal: lunar year '宣统4': 宣统 has only 3 years (lunar 1909..1911)\n"},
        {{"--lunar", "光绪0", "1", "1"},
         2,
         "",
         "zelcal: lunar year '光绪0' gives no year of 光绪 (from 1, 元年: 光绪10, 光绪十年, "
         "光绪元年)\n"},
        {{"--lunar", "民国10", "1", "1"},
         2,
         "",
         "zelcal: lunar year '民国10' is neither a number nor an era year (顺治, 康熙, 雍正, "
         "乾隆, 嘉庆, 道光, 咸丰, 同治, 光绪, 宣统 and its year: 光绪10, 光绪十年)\n"},
        // Gregorian years: the era's year is a lunar one.
        {{"光绪10", "8"},
         2,
         "",
         "zelcal: year '光绪10' is an era year, which counts lunar years: use --lunar (zelcal -h "
         "shows the usage)\n"},
        {{"光绪10-8-3"},
         2,
         "",
         "zelcal: year '光绪10' is an era year, which counts lunar years: use --lunar (zelcal -h "
         "shows the usage)\n"},
        {{"--holidays", "光绪十年"},
         2,
         "",
         "zelcal: year '光绪十年' is an era year, which counts lunar years: use --lunar (zelcal "
         "-h shows the usage)\n"},
        {{"--ics", "1880..光绪10"},
         2,
         "",
         "zelcal: year '光绪10' is an era year, which counts lunar years: use --lunar (zelcal -h "
         "shows the usage)\n"},
        {{"--days", "光绪10"},
         2,
         "",
         "zelcal: year '光绪10' is an era year, which counts lunar years: use --lunar (zelcal -h "
         "shows the usage)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        std::string joined;
        for (const std::string& arg : c.args) {
            args.push_back(Utf8(arg));
            joined += args.back() + " ";
        }
        SCOPED_TRACE(joined);
        const Result result = RunZelcal(args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, Utf8(c.err));
    }
}

// The day view says what the panel and the tip say: a reign year, a month
// whose first day may move.
TEST(Zelcal, DayOfTheQingAndOfAnUncertainMonth)
{
    struct Case {
        const char* date;
        std::vector<std::string> lines; // GBK, each a line of the view
        bool fragile;
    } const cases[] = {
        {"1884-09-21", {"光绪十年 八月大 初三", "光绪十年8月3日"}, false},
        {"1912-02-17", {"宣统三年 十二月大 三十", "宣统三年12月30日"}, false},
        {"2057-09-29",
         {"本月初一或为2057年9月28日", "本月初一或为2057年9月28日（朔在午夜前后）"},
         true},
        {"2057-10-28", {"农历　十月小 初一日"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const Result result = RunZelcal({c.date});
        ASSERT_EQ(result.status, 0);
        const std::vector<std::string> lines = Lines(result.out);
        for (const std::string& line : c.lines)
            EXPECT_EQ(std::count(lines.begin(), lines.end(), Utf8(line)), 1) << Utf8(line);
        EXPECT_EQ(result.out.find(Utf8("本月初一或为")) != std::string::npos, c.fragile);
    }
}

TEST(Zelcal, BadInputGivesOneLineAndStatus2)
{
    const std::vector<std::string> cases[] = {
        {"foo"},
        {"2009-13-01"},
        {"2009-02-30"},
        {"2009-4-31"},
        {"2009-04-12x"},
        {"2009-004-12"},
        {"2009", "13"},
        {"2009", "0"},
        {"0", "1"},
        {"10000", "1"},
        {"-5", "1"},
        {"0000-01-01"},
        {"0"},
        {"10000"},
        {"-5"},
        {"--tsv", "12345678901234567890"},
        {"2009", "4", "5"},
        {"2009", "x"},
        {"--bogus"},
        {"--leap", "2009", "4"},
        {"--lunar", "2009", "5", "30", "--leap"},
        {"--lunar", "2010", "5", "1", "--leap"},
        {"--lunar", "1941", "6", "30"},
        {"--lunar", "2009", "13", "1"},
        {"--lunar", "1644", "12", "1"},
        {"--lunar", "2100", "12", "30"},
        {"--lunar", "2301", "1", "1"},
        {"--lunar", "2009", "5"},
        {"--tsv", "2009-02-29"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string joined;
        for (const std::string& arg : args)
            joined += arg + " ";
        SCOPED_TRACE(joined);
        Result result = RunZelcal(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("zelcal: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.back(), '\n');
    }
}

TEST(Zelcal, HelpAndToday)
{
    Result help = RunZelcal({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zelcal", 0), 0u);
    EXPECT_EQ(help.err, "");
    // Every part of the usage reaches the terminal as UTF-8, the almanac's words too.
    EXPECT_TRUE(IsUtf8(help.out));
    EXPECT_NE(help.out.find(Utf8("宜 and 忌")), std::string::npos);

    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    Result month = RunZelcal({"--tsv"});
    EXPECT_EQ(month.status, 0);
    EXPECT_EQ(month.out, ExpectedMonthTsv(today.nYear, today.nMonth));
}

TEST(Zelcal, ColoursOnlyOnATerminal)
{
    // On a terminal: Sunday red, the first Saturday green, the 4th of April
    // (清明) red, grey neighbour days, the selected day reversed.
    std::string colored = RunOnTerminal({"2009", "4"}, nullptr);
    EXPECT_NE(colored.find("\x1b[31m"), std::string::npos);
    EXPECT_NE(colored.find("\x1b[32m"), std::string::npos);
    EXPECT_NE(colored.find("\x1b[34m"), std::string::npos);
    EXPECT_NE(colored.find("\x1b[90m(29)\x1b[0m"), std::string::npos);
    EXPECT_NE(
        RunOnTerminal({"2009-04-12"}, nullptr).find(Utf8("\x1b[31m清明\x1b[0m\x1b[90m已过8天")),
        std::string::npos);

    std::string plain = RunOnTerminal({"2009", "4"}, "1");
    EXPECT_NE(plain.find("(29)"), std::string::npos);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_EQ(RunOnTerminal({"--tsv", "2009", "4"}, nullptr).find('\x1b'), std::string::npos);
}

// ---- The year view -------------------------------------------------------------

// A UTF-8 line by terminal columns: a wide character in its first column and
// an empty string in its second.
std::vector<std::string> Columns(const std::string& line)
{
    std::vector<std::string> columns;
    for (size_t i = 0; i < line.size();) {
        size_t length = 1;
        while (i + length < line.size() && (line[i + length] & 0xC0) == 0x80)
            ++length;
        const std::string character = line.substr(i, length);
        columns.push_back(character);
        if (DisplayWidth(character) == 2)
            columns.push_back("");
        i += length;
    }
    return columns;
}

// The text of columns from..from + width - 1, without blanks.
std::string Slice(const std::vector<std::string>& columns, size_t from, size_t width)
{
    std::string text;
    for (size_t i = from; i < from + width && i < columns.size(); ++i) {
        if (columns[i] != " ")
            text += columns[i];
    }
    return text;
}

// A day as the year view shows it: weekday column, mark, note (UTF-8).
struct YearDay {
    int nDay = 0;
    int nColumn = 0;
    std::string mark;
    std::string note;
};

// The year view read back: for each month its days in the order shown. Two
// months a row of 35 columns each, 4 between them; a cell of 5 columns holds
// the day's number and mark, the line under it (where there is one) its note.
std::vector<std::vector<YearDay>> ReadYearView(const std::vector<std::string>& lines)
{
    constexpr size_t kCell = 5, kMonth = 7 * kCell, kGap = 4;
    std::vector<std::vector<YearDay>> months(12);
    size_t i = 1;
    for (int pair = 0; pair < 6; ++pair) {
        SCOPED_TRACE("months " + std::to_string(2 * pair + 1) + " and " +
                     std::to_string(2 * pair + 2));
        EXPECT_EQ(lines.at(i++), "");
        const std::vector<std::string> title = Columns(lines.at(i++));
        for (int m = 0; m < 2; ++m)
            EXPECT_EQ(Slice(title, m * (kMonth + kGap), kMonth),
                      std::to_string(2 * pair + m + 1) + Utf8("月"));
        EXPECT_EQ(Slice(Columns(lines.at(i++)), 0, kMonth), Utf8("日一二三四五六"));
        while (i < lines.size() && !lines[i].empty()) {
            const std::vector<std::string> days = Columns(lines[i++]);
            std::vector<std::string> notes;
            if (i < lines.size() && lines[i].find_first_of("0123456789") == std::string::npos &&
                !lines[i].empty())
                notes = Columns(lines[i++]);
            for (int m = 0; m < 2; ++m) {
                for (int column = 0; column < 7; ++column) {
                    const size_t at = m * (kMonth + kGap) + column * kCell;
                    // Each cell begins with its blank: the columns are where they belong.
                    for (const std::vector<std::string>& line : {days, notes})
                        EXPECT_TRUE(at >= line.size() || line[at] == " ") << at;
                    const std::string cell = Slice(days, at, kCell);
                    if (cell.empty())
                        continue;
                    const size_t digits = cell.find_first_not_of("0123456789");
                    YearDay day{std::atoi(cell.c_str()), column,
                                digits == std::string::npos ? "" : cell.substr(digits),
                                Slice(notes, at, kCell)};
                    months[2 * pair + m].push_back(day);
                }
            }
        }
    }
    EXPECT_EQ(i, lines.size());
    return months;
}

// Every day of the twelve months in order, in its weekday's column, with 休
// or 班 as the schedule has it; every line within 80 columns.
TEST(ZelcalYear, TwelveMonthsWithinEightyColumns)
{
    for (int year : {2026, 2024, 2002, 1645, 1949, 2101, 2301, 1, 9999}) {
        SCOPED_TRACE(year);
        Result result = RunZelcal({std::to_string(year)});
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], Utf8("公元 " + std::to_string(year) + " 年  " + GetHeaderText(year)));
        for (const std::string& line : lines)
            EXPECT_LE(DisplayWidth(line), 80) << line;

        const std::vector<std::vector<YearDay>> months = ReadYearView(lines);
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(month);
            const std::vector<YearDay>& days = months[month - 1];
            ASSERT_EQ(static_cast<int>(days.size()), SolarMonthDays(year, month));
            for (int day = 1; day <= SolarMonthDays(year, month); ++day) {
                const YearDay& shown = days[day - 1];
                EXPECT_EQ(shown.nDay, day);
                EXPECT_EQ(shown.nColumn, DayOfWeek(year, month, day));
                const HolidayDay* holiday = g_Holidays.Find(year, month, day);
                const char* mark = !holiday ? "" : holiday->kind == HolidayKind::Work ? "班" : "休";
                EXPECT_EQ(shown.mark, Utf8(mark)) << day;
                // Outside the lunar table (1645-01-28 .. 2301-02-09) no note.
                const bool lunar = (year >= 1646 && year <= 2300) ||
                                   (year == 2301 && (month == 1 || (month == 2 && day <= 9))) ||
                                   (year == 1645 && (month > 1 || day >= 28));
                EXPECT_EQ(!shown.note.empty(), lunar) << day;
            }
        }
    }
}

// Under a day its lunar day, or the month view's note where it fits in two
// characters (a festival of three ending in 节 without it).
TEST(ZelcalYear, LunarDayOrFestivalUnderEachDay)
{
    const std::vector<std::vector<YearDay>> months = ReadYearView(Lines(RunZelcal({"2026"}).out));
    struct Case {
        int month, day;
        const char* note; // GBK
    } const cases[] = {
        {1, 1, "元旦"},  {1, 5, "小寒"},  {1, 18, "三十"}, {1, 19, "初一"}, // 十二月 is too wide
        {2, 14, "情人"}, {2, 16, "除夕"}, {2, 17, "春节"}, {3, 3, "元宵"},  {3, 19, "二月"},
        {3, 2, "十四"},  {9, 25, "中秋"}, {10, 1, "国庆"}, {6, 19, "端午"}, {12, 22, "冬至"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(months.at(c.month - 1).at(c.day - 1).note, Utf8(c.note));
    }
}

// On a terminal the numbers, marks and notes take the month view's colours,
// and today is reversed in this year only.
TEST(ZelcalYear, ColoursAsTheMonthView)
{
    const std::string colored = RunOnTerminal({"2026"}, nullptr);
    EXPECT_NE(colored.find(Utf8("14\x1b[0m\x1b[90m班\x1b[0m")), std::string::npos);
    EXPECT_NE(colored.find(Utf8("16\x1b[31m休\x1b[0m")), std::string::npos);
    EXPECT_NE(colored.find(Utf8("\x1b[31m春节\x1b[0m")), std::string::npos);
    EXPECT_NE(colored.find(Utf8("\x1b[32m六\x1b[0m")), std::string::npos);
    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    EXPECT_NE(RunOnTerminal({std::to_string(today.nYear)}, nullptr).find("\x1b[7;"),
              std::string::npos);
    EXPECT_EQ(RunOnTerminal({std::to_string(today.nYear - 1)}, nullptr).find("\x1b[7;"),
              std::string::npos);
    EXPECT_EQ(RunOnTerminal({"2026"}, "1").find('\x1b'), std::string::npos);
}

// One line a day: the month view's lines of the year's days, in order.
TEST(ZelcalYear, TsvIsTheMonthsDays)
{
    struct Case {
        int year;
        size_t lines;
    } const cases[] = {{2026, 365}, {2024, 366}, {1900, 365}, {2000, 366}, {2101, 365}, {1645, 365}, {2300, 365}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        std::string expected;
        for (int month = 1; month <= 12; ++month) {
            for (const std::string& line : Lines(ExpectedMonthTsv(c.year, month))) {
                if (line.find("\t1\t") == 10)
                    expected += line + "\n";
            }
        }
        Result result = RunZelcal({"--tsv", std::to_string(c.year)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(Lines(result.out).size(), c.lines);
        EXPECT_EQ(result.out, expected);
    }
}

} // namespace

namespace {

// A fresh folder for one test, removed with what is in it.
class CScratchFolder {
public:
    CScratchFolder()
    {
        char path[] = "/tmp/zelcal_test.XXXXXX";
        if (mkdtemp(path))
            m_path = path;
    }
    ~CScratchFolder()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder (without . and ..).
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

mode_t ModeOf(const std::string& path, bool followLinks = true)
{
    struct stat info {};
    int result = followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
    return result == 0 ? info.st_mode : 0;
}

// Every kind of output goes to -o FILE as it goes to standard output, with no
// colours, and -o - is standard output itself.
TEST(ZelcalOutputFile, HoldsWhatStandardOutputGets)
{
    setenv("SOURCE_DATE_EPOCH", "1800000000", 1);
    const std::vector<std::string> cases[] = {
        {"2009", "4"},
        {"2009-04-12"},
        {"--tsv", "2009", "4"},
        {"--tsv", "2009-04-12"},
        {"2026"},
        {"--tsv", "2026"},
        {"--holidays", "2026", "--leave"},
        {"--lunar", "2009", "5", "1", "--leap"},
        {"--ics", "2027", "--lunar-days"},
        {"--ics", "2026", "--only-anniversaries", "--anniversary", "8", "3", "name"},
        {"-h"},
        {"--version"},
    };
    mode_t mask = umask(0);
    umask(mask);
    for (const std::vector<std::string>& c : cases) {
        SCOPED_TRACE(c[0] + " " + (c.size() > 1 ? c[1] : ""));
        CScratchFolder folder;
        Result expected = RunZelcal(c);
        ASSERT_EQ(expected.status, 0);
        ASSERT_FALSE(expected.out.empty());

        std::string path = folder / "out.txt";
        std::vector<std::string> args = c;
        args.insert(args.end(), {"-o", path});
        Result written = RunZelcal(args);
        EXPECT_EQ(written.status, 0);
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(written.err, "");
        EXPECT_EQ(FileText(path), expected.out);
        EXPECT_EQ(ModeOf(path) & 07777, 0666 & ~mask);
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"out.txt"});

        // Again over a file of other text: replaced whole, its mode kept.
        WriteText(path, "old text that is longer than the month's first line, and more");
        chmod(path.c_str(), 0640);
        EXPECT_EQ(RunZelcal(args).status, 0);
        EXPECT_EQ(FileText(path), expected.out);
        EXPECT_EQ(ModeOf(path) & 07777, 0640u);
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"out.txt"});

        args.back() = "-";
        Result dash = RunZelcal(args);
        EXPECT_EQ(dash.status, 0);
        EXPECT_EQ(dash.out, expected.out);
    }
    EXPECT_EQ(RunOnTerminal({"2009", "4", "-o", "/dev/null"}, nullptr), "");
    unsetenv("SOURCE_DATE_EPOCH");
}

// The temporary file is new, of its own short name in the target's folder,
// and gone afterwards: what the user has beside the target stays as it is.
TEST(ZelcalOutputFile, TemporaryFileTakesNothingOfTheUsers)
{
    std::string chinese;
    while (chinese.size() < 255)
        chinese += "\xE5\x86\x9C"; // 农, 85 of them: 255 bytes
    struct Case {
        std::string name;
        const char* beside; // a name the user has next to it
        bool folder;        // ... as a folder rather than a file
    } const cases[] = {
        {"april.txt", "april.txt.part", false}, {"april.txt", "april.txt.part", true},
        {"april.txt", "april.txt.tmp", false},  {std::string(251, 'a'), "", false},
        {std::string(255, 'a'), "", false},     {chinese, "", false},
    };
    Result expected = RunZelcal({"2009", "4"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.name.size()) + " bytes, beside " + c.beside);
        CScratchFolder folder;
        std::set<std::string> names = {c.name};
        if (*c.beside) {
            names.insert(c.beside);
            if (c.folder)
                mkdir((folder / c.beside).c_str(), 0755);
            else
                WriteText(folder / c.beside, "mine");
        }
        Result result = RunZelcal({"2009", "4", "-o", folder / c.name});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(FileText(folder / c.name), expected.out);
        EXPECT_EQ(Names(folder.Path()), names);
        if (*c.beside && !c.folder) {
            EXPECT_EQ(FileText(folder / c.beside), "mine");
        } else if (*c.beside) {
            EXPECT_TRUE(S_ISDIR(ModeOf(folder / c.beside)));
        }
    }
}

// Two runs writing one file at the same moment both succeed.
TEST(ZelcalOutputFile, RunsAtOnceDoNotClash)
{
    CScratchFolder folder;
    std::string path = folder / "cal.ics";
    setenv("SOURCE_DATE_EPOCH", "1800000000", 1);
    std::string expected = RunZelcal({"--ics", "2027", "--lunar-days"}).out;
    constexpr int kRuns = 4;
    std::vector<pid_t> pids;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<std::string> args = {ZELCAL_PATH, "--ics", "2027", "--lunar-days", "-o", path};
        std::vector<char*> argv = Argv(args);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(FileText(path), expected);
    EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"cal.ics"});
    unsetenv("SOURCE_DATE_EPOCH");
}

// A link is written through and stays a link; what is not a regular file is
// written in place; what cannot be written leaves nothing and says why.
TEST(ZelcalOutputFile, LinksDevicesAndFailures)
{
    Result expected = RunZelcal({"2009", "4"});
    CScratchFolder folder;
    mkdir((folder / "sub").c_str(), 0755);
    WriteText(folder / "real.txt", "old");
    ASSERT_EQ(symlink("real.txt", (folder / "link.txt").c_str()), 0);
    ASSERT_EQ(symlink("link.txt", (folder / "chain.txt").c_str()), 0);
    ASSERT_EQ(symlink("../new.txt", (folder / "sub/dangling.txt").c_str()), 0);
    ASSERT_EQ(symlink((folder / "sub").c_str(), (folder / "folder-link").c_str()), 0);
    struct Case {
        const char* name;  // written with -o
        const char* lands; // where the text must be
    } const cases[] = {
        {"link.txt", "real.txt"},
        {"chain.txt", "real.txt"},
        {"sub/dangling.txt", "new.txt"},
        {"folder-link/in-sub.txt", "sub/in-sub.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(folder / "real.txt", "old");
        Result result = RunZelcal({"2009", "4", "-o", folder / c.name});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(FileText(folder / c.lands), expected.out);
    }
    for (const char* link : {"link.txt", "chain.txt", "sub/dangling.txt", "folder-link"})
        EXPECT_TRUE(S_ISLNK(ModeOf(folder / link, false))) << link;
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"sub", "real.txt", "link.txt",
                                                           "chain.txt", "new.txt", "folder-link"}));
    EXPECT_EQ(Names(folder / "sub"), (std::set<std::string>{"dangling.txt", "in-sub.txt"}));

    // /dev/stdout (a link to the pipe here): written in place, not replaced.
    Result stdoutDevice = RunZelcal({"2009", "4", "-o", "/dev/stdout"});
    EXPECT_EQ(stdoutDevice.status, 0);
    EXPECT_EQ(stdoutDevice.out, expected.out);
    EXPECT_TRUE(S_ISLNK(ModeOf("/dev/stdout", false)));

    // A fifo, held open for reading and writing here so that neither side waits.
    std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(RunZelcal({"2009", "4", "-o", fifo}).status, 0);
    std::string fromFifo(expected.out.size() + 16, '\0');
    ssize_t n = read(reader, fromFifo.data(), fromFifo.size());
    close(reader);
    fromFifo.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(fromFifo, expected.out);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

    // Failures: status 1, one line that names the file and the reason, and
    // nothing new in the folders.
    std::set<std::string> before = Names(folder.Path());
    struct Failure {
        std::string path;
        std::string message;
    } const failures[] = {
        {"/dev/full", "zelcal: cannot write /dev/full: No space left on device\n"},
        {folder / "sub", "zelcal: cannot write " + (folder / "sub") + ": Is a directory\n"},
        {folder / "none/x.txt",
         "zelcal: cannot write " + (folder / "none/x.txt") + ": No such file or directory\n"},
        {folder / "real.txt/x.txt",
         "zelcal: cannot write " + (folder / "real.txt/x.txt") + ": Not a directory\n"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.path);
        Result result = RunZelcal({"2009", "4", "-o", f.path});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, f.message);
    }
    EXPECT_EQ(Names(folder.Path()), before);
    EXPECT_EQ(Names(folder / "sub"), (std::set<std::string>{"dangling.txt", "in-sub.txt"}));
}

TEST(ZelcalOutputFile, StandardOutputFailureIsSaid)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"2009", "4"},
                                                 {"--tsv", "2009-04-12"},
                                                 {"-h"},
                                                 {"--ics", "2027", "-o", "-"}}) {
        SCOPED_TRACE(args[0]);
        Result result = RunZelcal(args, "/dev/full");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "zelcal: cannot write standard output: No space left on device\n");
    }
}

// Messages repeat an argument on one line: control characters escaped, long
// ones cut, numbers as typed however long.
TEST(Zelcal, MessagesShowArgumentsOnOneLine)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string longName(100000, 'x');
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message; // the whole line, or "" when only bounded
    } const cases[] = {
        {{"2009\n13"}, 2, "zelcal: '2009\\n13' is not a date (YYYY-MM-DD)\n"},
        {{"--x\x1b[31m\t"},
         2,
         "zelcal: unknown option '--x\\x1B[31m\\t' (zelcal -h shows the usage)\n"},
        {{"\xff\r", "4"}, 2, "zelcal: year '\\xFF\\r' is not a number\n"},
        {{"a\xc2\x85z", "4"}, 2, "zelcal: year 'a\\u0085z' is not a number\n"},
        {{"12345678901234567890", "4"},
         2,
         "zelcal: year 12345678901234567890 is outside 1..9999\n"},
        {{"2009", "99999999999999"}, 2, "zelcal: month 99999999999999 is not in 1..12\n"},
        {{"-00000000000000012", "4"}, 2, "zelcal: year -00000000000000012 is outside 1..9999\n"},
        {{"--lunar", "2009", "1", "123456789012345678"},
         2,
         "zelcal: there is no lunar date 2009 month 1 day 123456789012345678\n"},
        {{"--ics", "20\n27"}, 2, "zelcal: '20\\n27' is not YEAR or YEAR..YEAR\n"},
        {{"2009", "4", "-o", "/nonexistent\n/x"},
         1,
         "zelcal: cannot write /nonexistent\\n/x: No such file or directory\n"},
        {{longName, "4"},
         2,
         "zelcal: year '" + std::string(40, 'x') + ellipsis + std::string(19, 'x') +
             "' is not a number\n"},
        {{"2009", "4", "-o", "/nonexistent/" + longName}, 1, ""},
        {{"--ics", "2027.." + longName}, 2, ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args)
            joined += arg.substr(0, 40) + " ";
        SCOPED_TRACE(joined);
        Result result = RunZelcal(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        if (!c.message.empty()) {
            EXPECT_EQ(result.err, c.message);
        }
        EXPECT_EQ(result.err.rfind("zelcal: ", 0), 0u);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_LT(result.err.size(), 400u);
    }
}

} // namespace

namespace {

// XDG_CONFIG_HOME set for one test (zelcal reads zel/节假日.txt there).
class CConfigHome {
public:
    explicit CConfigHome(const std::string& path)
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_bHadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~CConfigHome()
    {
        if (m_bHadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    CConfigHome(const CConfigHome&) = delete;
    CConfigHome& operator=(const CConfigHome&) = delete;

private:
    bool m_bHadOld = false;
    std::string m_old;
};

// The 2026 schedule as the State Council announced it.
TEST(ZelcalHolidays, YearSchedule)
{
    CScratchFolder config;
    CConfigHome home(config.Path());
    Result year = RunZelcal({"--holidays", "2026"});
    EXPECT_EQ(year.status, 0);
    EXPECT_EQ(year.err, "");
    EXPECT_EQ(
        year.out,
        Utf8("元旦节      2026-01-01 至 2026-01-03  共 3 天  调休上班 2026-01-04\n"
             "春节        2026-02-15 至 2026-02-23  共 9 天  调休上班 2026-02-14 2026-02-28\n"
             "清明节      2026-04-04 至 2026-04-06  共 3 天\n"
             "劳动节      2026-05-01 至 2026-05-05  共 5 天  调休上班 2026-05-09\n"
             "端午节      2026-06-19 至 2026-06-21  共 3 天\n"
             "中秋节      2026-09-25 至 2026-09-27  共 3 天\n"
             "国庆节      2026-10-01 至 2026-10-07  共 7 天  调休上班 2026-09-20 2026-10-10\n"));
    // A schedule that begins in the year before: 2002's 元旦 working days.
    EXPECT_NE(RunZelcal({"--holidays", "2002"})
                  .out.find(Utf8("元旦节      2002-01-01 至 2002-01-03  共 3 天  调休上班 "
                                 "2001-12-29 2001-12-30\n")),
              std::string::npos);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } const cases[] = {
        {{"--holidays", "2027"},
         1,
         Utf8("zelcal: no holiday schedule for 2027 (built in: 2002..2026; another year goes in "
              "节假日.txt, see zelcal -h)\n")},
        {{"--holidays", "2001"}, 1, ""},
        {{"--holidays"}, 2, ""},
        {{"--holidays", "2026", "2"}, 2, ""},
        {{"--holidays", "0"}, 2, "zelcal: year 0 is outside 1..9999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Result result = RunZelcal(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    }
}

// --leave: each holiday followed by its plans; N up to 5.
TEST(ZelcalHolidays, LeavePlans)
{
    CScratchFolder config;
    CConfigHome home(config.Path());
    Result two = RunZelcal({"--holidays", "2026", "--leave", "2"});
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.err, "");
    EXPECT_EQ(two.out,
              Utf8("元旦节      2026-01-01 至 2026-01-03  共 3 天  调休上班 2026-01-04\n"
                   "    请1天：12月31日，连休4天：12月31日—1月3日\n"
                   "    请2天：12月30日—31日，连休5天：12月30日—1月3日\n"
                   "春节        2026-02-15 至 2026-02-23  共 9 天  调休上班 2026-02-14 2026-02-28\n"
                   "    请1天：2月14日，连休10天：2月14日—23日\n"
                   "    请2天：2月13日—14日，连休11天：2月13日—23日\n"
                   "清明节      2026-04-04 至 2026-04-06  共 3 天\n"
                   "    请1天：4月3日，连休4天：4月3日—6日\n"
                   "    请2天：4月2日—3日，连休5天：4月2日—6日\n"
                   "劳动节      2026-05-01 至 2026-05-05  共 5 天  调休上班 2026-05-09\n"
                   "    请1天：4月30日，连休6天：4月30日—5月5日\n"
                   "    请2天：4月29日—30日，连休7天：4月29日—5月5日\n"
                   "端午节      2026-06-19 至 2026-06-21  共 3 天\n"
                   "    请1天：6月18日，连休4天：6月18日—21日\n"
                   "    请2天：6月17日—18日，连休5天：6月17日—21日\n"
                   "中秋节      2026-09-25 至 2026-09-27  共 3 天\n"
                   "    请1天：9月24日，连休4天：9月24日—27日\n"
                   "    请2天：9月23日—24日，连休5天：9月23日—27日\n"
                   "国庆节      2026-10-01 至 2026-10-07  共 7 天  调休上班 2026-09-20 2026-10-10\n"
                   "    请1天：9月30日，连休8天：9月30日—10月7日\n"
                   "    请2天：9月29日—30日，连休9天：9月29日—10月7日\n"));

    // Without N five days: the holidays' lines as --holidays prints them,
    // each followed by its plans.
    Result five = RunZelcal({"--holidays", "2026", "--leave"});
    EXPECT_EQ(five.status, 0);
    std::vector<std::string> holidays;
    std::vector<std::string> plans;
    for (const std::string& line : Lines(five.out))
        (line.rfind("    ", 0) == 0 ? plans : holidays).push_back(line);
    EXPECT_EQ(holidays, Lines(RunZelcal({"--holidays", "2026"}).out));
    EXPECT_EQ(plans.size(), 7u * 5);
    EXPECT_NE(
        five.out.find(Utf8("    请5天：9月23日—24日、9月28日—30日，连休15天：9月23日—10月7日\n"
                           "国庆节")),
        std::string::npos);
    EXPECT_EQ(RunZelcal({"--holidays", "2026", "--leave", "5"}).out, five.out);

    // A user's holiday whose days off hold two working days: one day of
    // leave buys nothing.
    ASSERT_EQ(mkdir((config / "zel").c_str(), 0700), 0);
    WriteText(config / "zel/" + Utf8("节假日.txt"),
              Utf8("2030-05-06 休 乙节\n2030-05-07 班 乙节 2030-05-06\n"
                   "2030-05-08 休 乙节 2030-05-06\n2030-05-09 班 乙节 2030-05-06\n"
                   "2030-05-10 休 乙节 2030-05-06\n"));
    Result mended = RunZelcal({"--holidays", "2030", "--leave", "1"});
    EXPECT_EQ(mended.status, 0);
    EXPECT_EQ(mended.err, "");
    EXPECT_EQ(mended.out, Utf8("乙节        2030-05-06 至 2030-05-10  共 3 天  调休上班 "
                               "2030-05-07 2030-05-09\n"
                               "    请1天以内的假不能连休更久\n"));
    EXPECT_NE(RunZelcal({"--holidays", "2030", "--leave", "2"})
                  .out.find(Utf8("    请2天：5月7日、5月9日，连休9天：5月4日—12日\n")),
              std::string::npos);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } const cases[] = {
        {{"--holidays", "2026", "--leave", "6"}, 2, "zelcal: leave days 6 is not in 1..5\n"},
        {{"--holidays", "2026", "--leave", "0"}, 2, "zelcal: leave days 0 is not in 1..5\n"},
        {{"--holidays", "2026", "--leave", "-1"}, 2, "zelcal: leave days -1 is not in 1..5\n"},
        {{"--holidays", "2026", "--leave", "x"}, 2, "zelcal: leave days 'x' is not a number\n"},
        {{"--holidays", "2026", "--leave", ""}, 2, "zelcal: leave days '' is not a number\n"},
        {{"--leave", "3"},
         2,
         "zelcal: --leave goes with --holidays YEAR (zelcal -h shows the usage)\n"},
        {{"2026", "--leave"},
         2,
         "zelcal: --leave goes with --holidays YEAR (zelcal -h shows the usage)\n"},
        {{"--ics", "2026", "--holidays", "--leave"},
         2,
         "zelcal: --leave goes with --holidays YEAR (zelcal -h shows the usage)\n"},
        {{"--tsv", "--holidays", "2026", "--leave"}, 2, ""},
        {{"--holidays", "--leave", "2026"}, 2, ""},
        {{"--holidays", "2027", "--leave"},
         1,
         Utf8("zelcal: no holiday schedule for 2027 (built in: 2002..2026; another year goes in "
              "节假日.txt, see zelcal -h)\n")},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE(joined);
        Result result = RunZelcal(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    }
}

// 休 and 班 beside the day number, in red and grey on a terminal (in zel's
// own red and dark grey where it takes any colour); the day view names the day.
TEST(ZelcalHolidays, GridMarksAndDayNames)
{
    CScratchFolder config;
    CConfigHome home(config.Path());
    std::string colored = RunOnTerminal({"2026", "2"}, nullptr);
    EXPECT_NE(colored.find(Utf8("14\x1b[0m\x1b[90m班\x1b[0m")), std::string::npos);
    EXPECT_NE(colored.find(Utf8("16\x1b[31m休\x1b[0m")), std::string::npos);
    std::string trueColor = RunOnTerminal({"2026", "2"}, nullptr, "truecolor");
    EXPECT_NE(trueColor.find(Utf8("14\x1b[0m\x1b[38;2;96;96;96m班\x1b[0m")), std::string::npos);
    EXPECT_NE(trueColor.find(Utf8("16\x1b[38;2;233;2;6m休\x1b[0m")), std::string::npos);
    std::string plain = RunZelcal({"2026", "2"}).out;
    EXPECT_NE(plain.find(Utf8("14班")), std::string::npos);
    EXPECT_NE(plain.find(Utf8("23休")), std::string::npos);
    EXPECT_EQ(plain.find(Utf8("24休")), std::string::npos);
    // Years without a schedule show no marks.
    std::string unmarked = RunZelcal({"2027", "2"}).out + RunZelcal({"2001", "2"}).out;
    EXPECT_EQ(unmarked.find(Utf8("休")), std::string::npos);
    EXPECT_EQ(unmarked.find(Utf8("班")), std::string::npos);

    struct Case {
        const char* date;
        const char* details; // GBK
    } const cases[] = {
        {"2026-02-14", "details\t春节调休上班 情人节"},
        {"2026-02-17", "details\t春节假期 春节"},
        {"2025-10-06", "details\t国庆节、中秋节假期 中秋节 老人节 国际住房日"},
        {"2001-12-29", "details\t元旦节调休上班"},
        {"2026-02-24", "details\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        std::vector<std::string> lines = Lines(RunZelcal({"--tsv", c.date}).out);
        ASSERT_EQ(lines.size(), 19u);
        EXPECT_EQ(lines[12], Utf8(c.details));
    }
}

// The user's files: beside the program and in the configuration folder; a
// line mends its own day of the built-in data (无 removes one), and bad lines
// are reported while the good ones count.
TEST(ZelcalHolidays, UserFiles)
{
    CScratchFolder config;
    CConfigHome home(config.Path());
    ASSERT_EQ(mkdir((config / "zel").c_str(), 0700), 0);
    const std::string file = config / "zel/" + Utf8("节假日.txt");
    WriteText(file, "\xEF\xBB\xBF" + Utf8("# 2027 and a mended 2026\r\n"
                                          "2027-01-01\t休\t元旦节\t2027-01-01\r\n"
                                          "2026-12-27\t班\t元旦节\t2027-01-01\r\n"
                                          "2026-10-08\t休\t国庆节\t2026-10-01\r\n"
                                          "2026-10-10\t无\t国庆节\t2026-10-01\r\n"
                                          "2027-01-02\t无\t元旦节\t2027-01-01\r\n"
                                          "2027-02-30\t休\t春节\t2027-02-06\r\n"));
    Result year = RunZelcal({"--holidays", "2027"});
    EXPECT_EQ(year.status, 0);
    EXPECT_EQ(year.out,
              Utf8("元旦节      2027-01-01 至 2027-01-01  共 1 天  调休上班 2026-12-27\n"));
    EXPECT_EQ(year.err, "zelcal: " + file + Utf8(":7: 没有这一天\n"));
    std::vector<std::string> mended = Lines(RunZelcal({"--holidays", "2026"}).out);
    ASSERT_EQ(mended.size(), 7u);
    EXPECT_EQ(mended[0],
              Utf8("元旦节      2026-01-01 至 2026-01-03  共 3 天  调休上班 2026-01-04"));
    EXPECT_EQ(mended[6],
              Utf8("国庆节      2026-10-01 至 2026-10-08  共 8 天  调休上班 2026-09-20"));

    // A GBK file beside the program (a copy of it in a folder of its own)
    // applies first; the configuration folder's lines win.
    CScratchFolder program;
    ASSERT_EQ(
        std::system(("cp '" + std::string(ZELCAL_PATH) + "' '" + program.Path() + "/'").c_str()),
        0);
    WriteText(program / Utf8("节假日.txt"), "2028-01-01\t休\t元旦节\t2028-01-01\n"
                                            "2027-01-02\t休\t元旦节\t2027-01-01\n");
    auto runCopy = [&](const std::string& year) {
        std::vector<std::string> args = {program / "zelcal", "--holidays", year};
        std::vector<char*> argv = Argv(args);
        int out[2];
        if (pipe(out) != 0)
            return std::string("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(out[0]);
        if (spawned == 0)
            waitpid(pid, nullptr, 0);
        return text;
    };
    EXPECT_EQ(runCopy("2028"), Utf8("元旦节      2028-01-01 至 2028-01-01  共 1 天\n"));
    // Its 2027-01-02 is removed again by the configuration folder's line.
    EXPECT_EQ(runCopy("2027"),
              Utf8("元旦节      2027-01-01 至 2027-01-01  共 1 天  调休上班 2026-12-27\n"));
}

// --check-holidays: every day the file gives, in date order as lines of the
// file's own format, then "ok" and their count; with faults the days still
// used, then the faults, and status 2. "-" reads standard input alike.
TEST(ZelcalHolidays, CheckFile)
{
    CScratchFolder folder;
    const std::string good = folder / "good.txt";
    const std::string bad = folder / "bad.txt";
    const std::string mend = folder / "mend.txt";
    const std::string large = folder / "large.txt";
    WriteText(good, Utf8("# 2027\n2027-01-01\t休\t元旦节\t2027-01-01\n"
                         "2026-12-27\t班\t元旦节\t2027-01-01\n"));
    // GBK bytes, as an older Notepad saves them.
    WriteText(bad, "2027-01-01\t休\t元旦节\t2027-01-01\r\n20270102\t休\t元旦节\r\n"
                   "2027-01-03\t放\t元旦节\r\n2027-01-01\t班\t元旦节\r\n");
    // A day added to a built-in holiday and one taken from it: the file gives
    // those days alone, the one taken as a line of kind 无.
    WriteText(mend, Utf8("2026-10-10 无 国庆节 2026-10-01\n2026-10-08 休 国庆节 2026-10-01\n"));
    std::string tooLarge(1 << 20, '#');
    tooLarge += '\n';
    WriteText(large, tooLarge);

    const std::string goodDays = Utf8("2026-12-27\t班\t元旦节\t2027-01-01\n"
                                      "2027-01-01\t休\t元旦节\t2027-01-01\n");
    const std::string badFaults = Utf8(":2: 日期应写作 2027-01-01\n") + "@" +
                                  Utf8(":3: 类别不是休、班或无\n") + "@" +
                                  Utf8(":4: 与第 1 行同一日期而类别不同\n");
    auto faultsOf = [&](const std::string& name) {
        std::string text = name + badFaults;
        for (size_t at; (at = text.find('@')) != std::string::npos;)
            text.replace(at, 1, name);
        return text;
    };
    struct Case {
        std::string file;
        const char* input; // standard input's file
        int status;
        std::string out;
        std::string err;
    } const cases[] = {
        {good, nullptr, 0, goodDays + Utf8("ok: 2 天\n"), ""},
        {"-", good.c_str(), 0, goodDays + Utf8("ok: 2 天\n"), ""},
        {mend, nullptr, 0,
         Utf8("2026-10-08\t休\t国庆节\t2026-10-01\n2026-10-10\t无\t国庆节\t2026-10-01\nok: 2 天\n"),
         ""},
        {bad, nullptr, 2, Utf8("2027-01-01\t休\t元旦节\t2027-01-01\n") + faultsOf(bad), ""},
        {"-", bad.c_str(), 2, Utf8("2027-01-01\t休\t元旦节\t2027-01-01\n") + faultsOf("<stdin>"),
         ""},
        {folder / "missing.txt", nullptr, 2, "",
         "zelcal: cannot read " + folder / "missing.txt" + ": no such file\n"},
        {large, nullptr, 2, "", "zelcal: cannot read " + large + ": larger than 1 MiB\n"},
        {"-", large.c_str(), 2, "", "zelcal: cannot read standard input: larger than 1 MiB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " < " + (c.input ? c.input : "(none)"));
        Result result = RunZelcal({"--check-holidays", c.file}, nullptr, c.input);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(RunZelcal({"--check-holidays", good, "2026"}).status, 2);

    // What it prints is a holiday file that gives the same days again.
    for (const std::string& file : {good, mend}) {
        SCOPED_TRACE(file);
        Result first = RunZelcal({"--check-holidays", file});
        const std::string kept = folder / "kept.txt";
        WriteText(kept, first.out.substr(0, first.out.rfind("ok: ")));
        EXPECT_EQ(RunZelcal({"--check-holidays", kept}).out, first.out);
    }
}

// A pasted notice gives its days as they will be used: a year's notice the
// whole year, an amendment or extension its holiday's days as merged onto
// the built-in data (an extension the grown block). Each as the data file's
// rows (date, kind and holiday date; the names are the notice's own).
TEST(ZelcalHolidays, CheckNotices)
{
    // The data's rows, "date<TAB>kind<TAB>holiday date".
    std::vector<std::string> rows;
    std::ifstream data(ZEL_HOLIDAY_DATA);
    for (std::string line; std::getline(data, line);) {
        std::vector<std::string> fields;
        for (size_t start = 0, tab; start != std::string::npos;
             start = tab == std::string::npos ? tab : tab + 1) {
            tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
        }
        if (line[0] != '#' && fields.size() == 4)
            rows.push_back(fields[0] + "\t" + fields[1] + "\t" + fields[3]);
    }
    ASSERT_GT(rows.size(), 800u);
    auto rowsOf = [&](const std::string& holidayDate) { // "YYYY" or "YYYY-MM-DD"
        std::vector<std::string> chosen;
        for (const std::string& row : rows) {
            if (row.compare(row.rfind('\t') + 1, holidayDate.size(), holidayDate) == 0)
                chosen.push_back(row);
        }
        return chosen;
    };

    struct Case {
        std::vector<std::string> notices; // pasted one after the other
        std::string holidayDate;
    } const cases[] = {
        {{"2026.txt"}, "2026"},
        {{"2007.txt"}, "2007"},
        {{"2020-extension.txt", "2020.txt"}, "2020"},
        {{"2020-extension.txt"}, "2020-01-25"},
        {{"2019-labour-day.txt"}, "2019-05-01"},
        {{"2015-victory-day.txt"}, "2015-09-03"},
    };
    CScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notices[0] + " " + c.holidayDate);
        std::string text;
        for (const std::string& notice : c.notices)
            text += FileText(std::string(ZEL_NOTICE_DIR) + "/" + notice) + "\n";
        WriteText(folder / "pasted.txt", text);
        Result result =
            RunZelcal({"--check-holidays", "-"}, nullptr, (folder / "pasted.txt").c_str());
        EXPECT_EQ(result.status, 0) << result.out;
        std::vector<std::string> lines = Lines(result.out);
        ASSERT_FALSE(lines.empty());
        const std::vector<std::string> expected = rowsOf(c.holidayDate);
        EXPECT_EQ(lines.back(), "ok: " + std::to_string(expected.size()) + Utf8(" 天"));
        lines.pop_back();
        for (std::string& line : lines) // the name goes: it is the notice's
            line.erase(line.find('\t', 13), line.rfind('\t') - line.find('\t', 13));
        EXPECT_EQ(lines, expected);
    }

    // A notice cut after its fourth item: the days of the items it gives,
    // then the fault naming those it lacks, status 2; in the user's folder
    // it leaves the year's other holidays as they were.
    std::string cut;
    {
        std::istringstream whole(FileText(std::string(ZEL_NOTICE_DIR) + "/2026.txt"));
        std::string line;
        for (int n = 0; n < 7 && std::getline(whole, line); ++n)
            cut += line + "\n";
    }
    WriteText(folder / "cut.txt", cut);
    Result result = RunZelcal({"--check-holidays", "-"}, nullptr, (folder / "cut.txt").c_str());
    EXPECT_EQ(result.status, 2);
    std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(Utf8("未读到：端午节、中秋节、国庆节")), std::string::npos)
        << lines.back();
    std::vector<std::string> expected;
    for (const char* holiday : {"2026-01-01", "2026-02-17", "2026-04-05", "2026-05-01"}) {
        const std::vector<std::string> rowsOfHoliday = rowsOf(holiday);
        expected.insert(expected.end(), rowsOfHoliday.begin(), rowsOfHoliday.end());
    }
    std::sort(expected.begin(), expected.end());
    lines.pop_back();
    for (std::string& line : lines)
        line.erase(line.find('\t', 13), line.rfind('\t') - line.find('\t', 13));
    EXPECT_EQ(lines, expected);
}

// ---- The user's own days (纪念日.txt) ----------------------------------------

// Own days across the customs, as a user writes them: UTF-8 with a
// byte-order mark and CRLF. Lunar 2026 has no leap month and its fourth and
// seventh months have 29 days; lunar 2025 has a leap sixth month of 29 days
// and a fourth month of 29; lunar 2020 a leap fourth month of 29.
const char kOwnDaysFile[] = "\xEF\xBB\xBF"
                            "# 家里的日子\r\n"
                            "农历 8-3 妈妈的生日 1956\r\n"
                            "农历 闰4-30 爷爷忌日\r\n"
                            "公历 5-4 结婚纪念日 1998\r\n"
                            "公历 2-29 小林生日 2004\r\n"
                            "农历 7-30 外婆的寿辰 1940\r\n"
                            "公历 10-1 新家 2026\r\n"
                            "公历 12-25 小店开业 2030\r\n"
                            "农历 闰6-30 太爷爷忌日\r\n"
                            "农历 12-20 老师的生日 2000\r\n"
                            "公历 9-13 小明生日 2016\r\n";

// A file's text in GBK (as the literals here are) written as UTF-8.
std::string Utf8File(const char* gbk)
{
    std::string text = gbk;
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    return bom ? "\xEF\xBB\xBF" + Utf8(text.substr(3)) : Utf8(text);
}

COwnDays OwnDaysOf(const std::string& bytes)
{
    return COwnDays(ReadOwnDaysFile(bytes, GbkFromUtf8).days);
}

// The configuration folder of one test with zel/纪念日.txt in it.
class COwnDaysHome {
public:
    explicit COwnDaysHome(const std::string& bytes) : m_home(m_config.Path())
    {
        mkdir((m_config / "zel").c_str(), 0700);
        WriteText(Path(), bytes);
    }
    std::string Path() const { return m_config / "zel/" + Utf8("纪念日.txt"); }

private:
    CScratchFolder m_config;
    CConfigHome m_home;
};

// --days: a year's own days in date order, each with its count and, where
// the date is not the one the file gives (a lunar day, or a 2-29 moved), where
// it fell and why.
TEST(ZelcalOwnDays, YearList)
{
    COwnDaysHome home(Utf8File(kOwnDaysFile));
    struct Case {
        const char* year;
        const char* out; // GBK
    } const cases[] = {
        {"2026",
         "2026-02-07  老师的生日（25岁）    农历乙巳年十二月二十\n"
         "2026-02-28  小林生日（22岁）      公历2月29日：本年无2月29日\n"
         "2026-05-04  结婚纪念日（28周年）\n"
         "2026-06-14  爷爷忌日              "
         "农历丙午年四月廿九（闰四月三十：本年无闰四月，四月小）\n"
         "2026-08-12  太爷爷忌日            农历丙午年六月三十（闰六月三十：本年无闰六月）\n"
         "2026-09-10  外婆的寿辰（86岁）    农历丙午年七月廿九（七月三十：七月小）\n"
         "2026-09-13  妈妈的生日（70岁）    农历丙午年八月初三\n"
         "2026-09-13  小明生日（10岁）\n"
         "2026-10-01  新家\n"},
        {"2025", "2025-01-19  老师的生日（24岁）    农历甲辰年十二月二十\n"
                 "2025-02-28  小林生日（21岁）      公历2月29日：本年无2月29日\n"
                 "2025-05-04  结婚纪念日（27周年）\n"
                 "2025-05-26  爷爷忌日              "
                 "农历乙巳年四月廿九（闰四月三十：本年无闰四月，四月小）\n"
                 "2025-08-22  太爷爷忌日            农历乙巳年闰六月廿九（闰六月三十：闰六月小）\n"
                 "2025-09-13  小明生日（9岁）\n"
                 "2025-09-21  外婆的寿辰（85岁）    农历乙巳年七月三十\n"
                 "2025-09-24  妈妈的生日（69岁）    农历乙巳年八月初三\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Result result = RunZelcal({"--days", c.year});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, Utf8(c.out));
    }

    // Lines of other years: a leap fourth month that has no 30th, 2-29 in a
    // leap year, no count in the start year itself, nothing before it.
    struct LineCase {
        const char* year;
        const char* line; // GBK
        bool bShown;
    } const lines[] = {
        {"2020", "2020-06-20  爷爷忌日              农历庚子年闰四月廿九（闰四月三十：闰四月小）",
         true},
        {"2020", "2020-01-14  老师的生日（19岁）    农历己亥年十二月二十", true},
        {"2024", "2024-02-29  小林生日（20岁）", true},
        {"2004", "2004-02-29  小林生日", true},
        {"2003", "小林生日", false},
        {"2029", "小店开业", false},
        {"2030", "2030-12-25  小店开业", true},
    };
    for (const LineCase& c : lines) {
        SCOPED_TRACE(std::string(c.year) + " " + Utf8(c.line));
        std::vector<std::string> out = Lines(RunZelcal({"--days", c.year}).out);
        if (c.bShown) {
            EXPECT_EQ(std::count(out.begin(), out.end(), Utf8(c.line)), 1);
        } else {
            for (const std::string& line : out)
                EXPECT_EQ(line.find(Utf8(c.line)), std::string::npos);
        }
    }

    // This year by default; the texts in orange on a terminal.
    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    EXPECT_EQ(RunZelcal({"--days"}).out, RunZelcal({"--days", std::to_string(today.nYear)}).out);
    EXPECT_NE(RunOnTerminal({"--days", "2026"}, nullptr)
                  .find(Utf8("2026-05-04  \x1b[33m结婚纪念日（28周年）\x1b[0m")),
              std::string::npos);
}

// A bad line of the user's file is told on standard error at every run, and
// the rest is used; --days without any own day says where they go.
TEST(ZelcalOwnDays, FaultsAndErrors)
{
    const std::string bad = Utf8File(kOwnDaysFile) + Utf8("农历 13-1 坏日子\r\n");
    COwnDaysHome home(bad);
    const OwnDaysFile read = ReadOwnDaysFile(bad, GbkFromUtf8);
    ASSERT_EQ(read.faults.size(), 1u);
    const std::string told =
        "zelcal: " + home.Path() + ":12: " + Utf8(read.faults[0].reason) + "\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--days", "2026"},
                                                 {"2026", "9"},
                                                 {"--tsv", "2026-09-13"},
                                                 {"--ics", "2026", "--only-anniversaries"}}) {
        SCOPED_TRACE(args[0]);
        Result result = RunZelcal(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, told);
        EXPECT_NE(result.out.find(Utf8("妈妈的生日")), std::string::npos);
    }
    // Not where no own day is shown.
    EXPECT_EQ(RunZelcal({"--lunar", "2026", "8", "3"}).err, "");
    EXPECT_EQ(RunZelcal({"--holidays", "2026"}).err, "");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } const cases[] = {
        {{"--days", "1644"}, 2, "zelcal: year 1644 is outside 1645..2300\n"},
        {{"--days", "2301"}, 2, "zelcal: year 2301 is outside 1645..2300\n"},
        {{"--days", "x"}, 2, "zelcal: year 'x' is not a number\n"},
        {{"--days", "2026", "9"}, 2, ""},
        {{"--days", "--tsv"}, 2, ""},
        {{"--days", "--ics", "2026"}, 2, ""},
        {{"--days", "--holidays", "2026"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        Result result = RunZelcal(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        // Bad input stops zelcal before it reads the user's files.
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
    }

    // Days, but none in the year: nothing to list, and no fault.
    {
        COwnDaysHome later(Utf8("公历 12-25 小店开业 2030\n"));
        Result none = RunZelcal({"--days", "2026"});
        EXPECT_EQ(none.status, 0);
        EXPECT_EQ(none.out, "");
        EXPECT_EQ(none.err, "");
    }
    CScratchFolder empty;
    CConfigHome none(empty.Path());
    Result nothing = RunZelcal({"--days", "2026"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_EQ(nothing.err, Utf8("zelcal: no own days: they go in 纪念日.txt, see zelcal -h\n"));
}

// The month grid and --tsv, the day view and its --tsv show the own days:
// the cell's note is the day texts', and the last column of a month's cell
// and the day's "days" line give every own day of the date with its count.
TEST(ZelcalOwnDays, GridDayAndTsv)
{
    COwnDaysHome home(Utf8File(kOwnDaysFile));
    const COwnDays days = OwnDaysOf(Utf8File(kOwnDaysFile));
    ASSERT_EQ(days.Days().size(), 10u);
    for (int month : {2, 5, 6, 9}) {
        SCOPED_TRACE(month);
        Result result = RunZelcal({"--tsv", "2026", std::to_string(month)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, ExpectedMonthTsv(2026, month, days));
    }
    const std::vector<std::string> may = Lines(RunZelcal({"--tsv", "2026", "5"}).out);
    EXPECT_EQ(std::count(may.begin(), may.end(),
                         Utf8("2026-05-04\t1\torange\t结婚纪念日\t休\t结婚纪念日（28周年）")),
              1);
    struct Case {
        DayDate date;
        const char* days; // GBK: the day's --tsv "days" line
    } const cases[] = {
        {{2026, 9, 13}, "days\t妈妈的生日（70岁）、小明生日（10岁）"},
        {{2026, 6, 14}, "days\t爷爷忌日"},
        {{2026, 2, 28}, "days\t小林生日（22岁）"},
        {{2026, 10, 1}, "days\t新家"},
        {{2026, 10, 2}, "days\t"},
        {{2030, 12, 25}, "days\t小店开业"},
        {{2029, 12, 25}, "days\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDate(c.date));
        Result result = RunZelcal({"--tsv", FormatDate(c.date)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, ExpectedDayTsv(c.date, days) + Utf8(c.days) + "\n");
    }
    // The plain day view is the same panel and tip.
    std::vector<std::string> view = Lines(RunZelcal({"2026-09-13"}).out);
    DayTip tip = BuildDayTip(2026, 9, 13, &g_Holidays, &days);
    EXPECT_NE(std::find(view.begin(), view.end(), Utf8(Trim(tip.details))), view.end());
    EXPECT_NE(tip.details.find("妈妈的生日"), std::string::npos);

    // Orange on a terminal: the 16 colours' yellow, or zel's own orange.
    EXPECT_NE(RunOnTerminal({"2026", "5"}, nullptr).find(Utf8("\x1b[33m结婚纪念日\x1b[0m")),
              std::string::npos);
    EXPECT_NE(RunOnTerminal({"2026", "5"}, nullptr, "truecolor")
                  .find(Utf8("\x1b[38;2;168;64;0m结婚纪念日\x1b[0m")),
              std::string::npos);
}

// Beside the program and in the configuration folder: the days of both.
TEST(ZelcalOwnDays, FilesOfBothPlaces)
{
    COwnDaysHome home(Utf8File("公历 5-4 结婚纪念日 1998\n"));
    CScratchFolder program;
    ASSERT_EQ(
        std::system(("cp '" + std::string(ZELCAL_PATH) + "' '" + program.Path() + "/'").c_str()),
        0);
    // GBK, as an older Notepad saves it.
    WriteText(program / Utf8("纪念日.txt"), "公历 1-1 元旦聚会\r\n");
    Result result = RunZelcal({"--days", "2026"}, nullptr, nullptr, program / "zelcal");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, Utf8("2026-01-01  元旦聚会\n2026-05-04  结婚纪念日（28周年）\n"));
}

// --check-days: the days the file gives, in its order, as lines of its own
// format, then "ok" and their count; with faults the days still used, then
// the faults, and status 2. "-" reads standard input alike.
TEST(ZelcalOwnDays, CheckFile)
{
    CScratchFolder folder;
    const std::string good = folder / "good.txt";
    const std::string bad = folder / "bad.txt";
    const std::string large = folder / "large.txt";
    // Tabs and M/D, as a user may write them: given back in the file's own form.
    WriteText(good, Utf8("# 家\n农历 8-3 妈妈的生日 1956\n农历 闰4-30 爷爷忌日\n"
                         "公历\t5/4\t结婚纪念日\t1998\n公历 2-29 小林生日 2004\n"));
    // GBK bytes with CRLF.
    const std::string badBytes = "农历 8-3 妈妈的生日 1956\r\n农历 13-1 坏月份\r\n"
                                 "公历 2-30 坏日子\r\n农历 8-3\r\n公历 5-4 结婚纪念日 1998\r\n";
    WriteText(bad, badBytes);
    std::string tooLarge(1 << 20, '#');
    tooLarge += '\n';
    WriteText(large, tooLarge);

    const OwnDaysFile badRead = ReadOwnDaysFile(badBytes, GbkFromUtf8);
    std::vector<int> faultLines;
    for (const HolidayFault& fault : badRead.faults)
        faultLines.push_back(fault.nLine);
    ASSERT_EQ(faultLines, (std::vector<int>{2, 3, 4}));
    auto faultsOf = [&](const std::string& name) {
        std::string text;
        for (const HolidayFault& fault : badRead.faults)
            text += name + ":" + std::to_string(fault.nLine) + ": " + Utf8(fault.reason) + "\n";
        return text;
    };
    const std::string goodDays = Utf8("农历 8-3 妈妈的生日 1956\n农历 闰4-30 爷爷忌日\n"
                                      "公历 5-4 结婚纪念日 1998\n公历 2-29 小林生日 2004\n");
    const std::string badDays = Utf8("农历 8-3 妈妈的生日 1956\n公历 5-4 结婚纪念日 1998\n");
    struct Case {
        std::string file;
        const char* input; // standard input's file
        int status;
        std::string out;
        std::string err;
    } const cases[] = {
        {good, nullptr, 0, goodDays + Utf8("ok: 4 个纪念日\n"), ""},
        {"-", good.c_str(), 0, goodDays + Utf8("ok: 4 个纪念日\n"), ""},
        {bad, nullptr, 2, badDays + faultsOf(bad), ""},
        {"-", bad.c_str(), 2, badDays + faultsOf("<stdin>"), ""},
        {folder / "missing.txt", nullptr, 2, "",
         "zelcal: cannot read " + folder / "missing.txt" + ": no such file\n"},
        {large, nullptr, 2, "", "zelcal: cannot read " + large + ": larger than 1 MiB\n"},
        {"-", large.c_str(), 2, "", "zelcal: cannot read standard input: larger than 1 MiB\n"},
    };
    // The user's own file plays no part.
    COwnDaysHome home(Utf8File("公历 1-1 元旦聚会\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " < " + (c.input ? c.input : "(none)"));
        Result result = RunZelcal({"--check-days", c.file}, nullptr, c.input);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check-days", good, "2026"},
          {"--check-days", good, "--days"},
          {"--check-days", good, "--check-holidays", good},
          {"--check-days"}}) {
        SCOPED_TRACE(args.back());
        Result result = RunZelcal(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }

    // What it prints is a file of the same days again.
    Result first = RunZelcal({"--check-days", good});
    const std::string kept = folder / "kept.txt";
    WriteText(kept, first.out.substr(0, first.out.rfind("ok: ")));
    EXPECT_EQ(RunZelcal({"--check-days", kept}).out, first.out);
}

} // namespace

// zelcal.exe -o: Windows names that would not be the file they seem to be
// are refused before anything is written.
TEST(ZelcalOutputFile, WindowsNamesThatAreNoPlainFile)
{
    struct Case {
        const char* path;
        bool refused;
    } const cases[] = {
        {"10:30.txt", true},
        {"C:\\work\\10:30.txt", true},
        {"notes.txt:hidden", true},
        {"C:notes.txt", false}, // the drive's current folder
        {"C:\\work\\notes.txt", false},
        {"\\\\?\\C:\\work\\notes.txt", false},
        {"\\\\?\\C:\\work\\a:b", true},
        {"\\\\server\\share\\notes.txt", false},
        {"con.txt", true},
        {"C:\\work\\Nul .log", true},
        {"dir/COM1.txt", true},
        {"lpt9.x", true},
        {"COM0.txt", false},
        {"COM10.txt", false},
        {"console.txt", false},
        {"CON", false}, // the console itself, written in place
        {"NUL", false},
        {"\\\\.\\COM1", true},
        {"//./pipe/x", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(!WindowsNameFault(c.path).empty(), c.refused) << WindowsNameFault(c.path);
    }
    EXPECT_EQ(WindowsNameFault("10:30.txt"), "a ':' in a file name names a stream of another file");
    EXPECT_EQ(WindowsNameFault("con.txt"), "the name stands for the device con");
}
