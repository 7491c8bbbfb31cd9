// zelcal: the calendar's month and year views and day details in a
// terminal. The texts come from the same day-text functions the window draws;
// they are GBK and leave here as UTF-8. On Windows a console gets them as UTF-16.
#include "arguments.h"
#include "cli_holidays.h"
#include "cli_own_days.h"
#include "cli_platform.h"
#include "ics_writer.h"
#include "leave_plan.h"
#include "output_file.h"
#include "shown_argument.h"
#include "views.h"
#include "zel_version.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Status 1 also covers a missing holiday schedule, no events and a converter that cannot be
// opened.
constexpr int kExitOutputFailed = 1;

// Held as GBK and converted with the other help texts in main.
const char kUsage[] =
    "usage: zelcal [--tsv]                       today's month\n"
    "       zelcal [--tsv] YEAR MONTH            a month: header and 6 x 7 grid\n"
    "       zelcal [--tsv] YYYY-MM-DD            a day: the day panel, hover lines and details\n"
    "       zelcal [--tsv] YEAR                  the year: two months side by side, 休 and 班\n"
    "                                            beside the days, the lunar day or festival\n"
    "                                            under them\n"
    "       zelcal --lunar YEAR MONTH DAY [--leap]\n"
    "                                            the Gregorian date of a lunar date;\n"
    "                                            YEAR also an era year (below)\n"
    "       zelcal --holidays YEAR               the year's public holidays: days off (休)\n"
    "                                            and the weekend days worked for them (班)\n"
    "       zelcal --holidays YEAR --leave [N]   ... each with the longest rests that 1 to N\n"
    "                                            days of leave buy (拼假; N 1..5, default 5)\n"
    "       zelcal --check-holidays FILE         the days a holiday file gives, as its\n"
    "                                            lines, and ok; or its faults (- reads\n"
    "                                            standard input: paste a notice there)\n"
    "       zelcal --days [YEAR]                 the own days (纪念日.txt, below) of this\n"
    "                                            year or YEAR, in date order, with their\n"
    "                                            counts\n"
    "       zelcal --check-days FILE             the own days a file gives, as its\n"
    "                                            lines, and ok; or its faults (- reads\n"
    "                                            standard input)\n"
    "       zelcal -h                            this help\n"
    "       zelcal --version                     the version\n"
    "Years 1..9999 (--lunar, --days: 1645..2300); --tsv prints tab-separated lines\n"
    "  for scripts: per month cell YYYY-MM-DD, 1 or 0 (day of the shown month), note\n"
    "  colour, note, 休 or 班, own days (joined by 、); per day panel1..panel8,\n"
    "  tip1..tip4, details, almanac_yi, _ji, _jianchu, _chongsha, _pengzu, days;\n"
    "  per day of a year the month cell's columns, one line a day.\n"
    "An era year is a Qing reign era and its year, in digits or Chinese numerals,\n"
    "  年 after it or not: 光绪10, 光绪十年, 光绪10年 (lunar 1884), 光绪元年 (1875);\n"
    "  顺治 康熙 雍正 乾隆 嘉庆 道光 咸丰 同治 光绪 宣统. It counts lunar years, so\n"
    "  only --lunar takes it: zelcal --lunar 光绪10 8 3. A day of the Qing shows\n"
    "  its reign year with its lunar date (光绪十年 八月大 初三), counted by lunar\n"
    "  years: 1912-01-01 to 02-17 is still 宣统三年, the month view's 民国元年.\n"
    "A day of a month whose first day is uncertain (far ahead, the new moon near\n"
    "  midnight) gives the other first day: 本月初一或为2057年9月28日.\n"
    "Colours only when standard output is a terminal (and NO_COLOR is not set).\n"
    "-o FILE (with any of the above or --ics) writes FILE instead, as UTF-8 and\n"
    "  only once all of it is made: a half-written file is never left. -o - is\n"
    "  standard output.\n";

// GBK, as the usage above.
std::string HolidayUsage()
{
    // The year range is read from the built-in data, so the help follows whatever years it holds.
    return "Public holidays (休, a day off) and make-up working days (班) are built in\n"
           "  for " +
           std::to_string(FirstBuiltInHolidayYear()) + ".." +
           std::to_string(LastBuiltInHolidayYear()) +
           "; other years show no marks. A later year, or a correction,\n"
           "  goes in 节假日.txt beside the program or in ${XDG_CONFIG_HOME:-~/.config}/zel/\n"
           "  (Windows: %APPDATA%\\zel\\); UTF-8, GBK or UTF-16 with a byte-order mark.\n"
           "  It holds the State Council's notices as published and lines of one day\n"
           "  each: the date (2027-01-01, 2027-1-1, 2027/1/1, 2027.1.1, 2027年1月1日),\n"
           "  休, 班 or 无 (an ordinary day), the holiday's name and its own date,\n"
           "  separated by tabs or blanks; # starts a comment. A yearly file YYYY.json\n"
           "  of the community's format in the same folders gives its year as a notice.\n"
           "  Sources stack: the built-in data, then year notices and yearly files (a\n"
           "  year replaced), then amendments in order of publication (a holiday\n"
           "  replaced), then single lines (a day replaced). Within a kind the later\n"
           "  file wins; the files come beside the program first, then the user's\n"
           "  folder, in each the yearly files, then 节假日.txt.\n";
}

// GBK, as the usage above.
const char kOwnDaysUsage[] =
    "Own days (birthdays, memorial days) go in 纪念日.txt in the same folders (the\n"
    "  days of both count), UTF-8, GBK or UTF-16 with a byte-order mark; one a line:\n"
    "  农历 or 公历, the date (M-D or M/D, 闰 before a leap lunar month), the\n"
    "  name and, optionally, the year it began, separated by blanks; # starts a\n"
    "  comment:\n"
    "    农历 8-3 妈妈的生日 1956\n"
    "    农历 闰4-30 爷爷忌日\n"
    "    公历 2-29 小林生日 2004\n"
    "  A lunar day 30 that a month lacks falls on day 29, a leap month's day in a\n"
    "  year without that leap month in the ordinary month, 2-29 on 2-28 in common\n"
    "  years. With a year, the texts count the years since (妈妈的生日（70岁）, for\n"
    "  a name with 生日 or 寿; else 结婚纪念日（28周年）), none in that year itself,\n"
    "  and before it the day is not shown. The month grid shows them in orange.\n";

bool UseColors(CStandardStream& out)
{
    // An empty NO_COLOR counts as unset.
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    // EnableColors is called last, so it is tried only when the other tests already allow colours;
    // if it fails, the output stays plain.
    return out.IsTerminal() && !(noColor && *noColor) &&
           !(term && std::strcmp(term, "dumb") == 0) && out.EnableColors();
}

bool UseTrueColor()
{
    // Any other value, or no COLORTERM, leaves the 16 standard colours.
    const char* colorTerm = std::getenv("COLORTERM");
    return colorTerm &&
           (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0);
}

// Fills out and gives the exit status, or throws BadInput or NoSchedule.
int Run(const Arguments& args, COutput& out, const std::function<CHolidaySchedule()>& loadHolidays,
        const std::function<COwnDays()>& loadOwnDays)
{
    // Checked first, so --leave with anything but a plain --holidays YEAR fails before any file is
    // read.
    if (args.bLeave && (!args.bHolidays || args.ics.Used()))
        throw BadInput{"--leave goes with --holidays YEAR (zelcal -h shows the usage)"};
    // The two checking modes take no other option or value, and not each other.
    if (!args.checkHolidays.empty() || !args.checkDays.empty()) {
        const bool holidays = !args.checkHolidays.empty();
        if (args.ics.Used() || args.bTsv || args.bLunar || args.bHolidays || args.bDays ||
            !args.values.empty() || (holidays && !args.checkDays.empty()))
            throw BadInput{std::string(holidays ? "--check-holidays" : "--check-days") +
                           " goes alone (zelcal -h shows the usage)"};
        // The checker gives its own exit status.
        return holidays ? CheckHolidayFile(args.checkHolidays, out)
                        : CheckOwnDaysFile(args.checkDays, out);
    }
    if (args.bDays) {
        if (args.ics.Used() || args.bTsv || args.bLunar || args.bLeap || args.bHolidays ||
            args.values.size() > 1)
            throw BadInput{"--days takes a YEAR at most (zelcal -h shows the usage)"};
        // Without a YEAR the current year is used; the month and day read with it are not used.
        int year = 0;
        if (args.values.empty()) {
            int month = 0, day = 0;
            CSolarDate().GetDate(year, month, day);
        } else {
            // --days takes only years in the ICS range, narrower than the 1..9999 of other views.
            year = CheckYearIn(args.values[0], "year", FirstIcsYear(), LastIcsYear());
        }
        // Own days are loaded here, so --days reads only the own-day files.
        PrintOwnDaysYear(out, year, loadOwnDays());
        return 0;
    }
    if (args.ics.Used()) {
        // Refused here because any --leap still left at this point did not follow an anniversary's
        // MONTH DAY.
        if (args.bLeap)
            throw BadInput{"--leap of an anniversary goes right after its MONTH DAY"};
        if (args.ics.bIcs && (args.bTsv || args.bLunar || !args.values.empty()))
            throw BadInput{"--ics goes with no other date or output (zelcal -h shows the usage)"};
        IcsOptions ics = args.ics;
        const COwnDays ownDays = loadOwnDays();
        // ics keeps pointers to these locals, which live until BuildIcs returns below.
        ics.ownDays = &ownDays;
        CHolidaySchedule holidays;
        // Holidays are loaded and put in the calendar only when --holidays was given as well.
        if (args.bHolidays) {
            holidays = loadHolidays();
            ics.holidays = &holidays;
        }
        // The ICS text is put as UTF-8 without a colour sequence; the lambda converts each GBK
        // text the builder hands it.
        out.PutUtf8(BuildIcs(ics, [&out](const std::string& gbk) { return out.Utf8(gbk); }),
                    ColorRole::Black, false);
        return 0;
    }
    if (args.bLunar) {
        // --lunar needs no holiday or own-day file and prints just the Gregorian date.
        out.Put(FormatDate(FindLunar(args)));
        out.NewLine();
        return 0;
    }
    // --leap is refused only after the --lunar and --ics branches, which take it, have returned.
    if (args.bLeap)
        throw BadInput{"--leap goes with --lunar (zelcal -h shows the usage)"};
    if (args.bHolidays) {
        if (args.bTsv || args.values.size() != 1)
            throw BadInput{"--holidays needs YEAR (or goes with --ics; zelcal -h shows the usage)"};
        const int year = CheckYear(args.values[0], "year");
        // No --leave gives 0 and no plans; --leave N is range-checked; a bare --leave takes
        // kMaxLeaveDays.
        const int leaveDays = !args.bLeave     ? 0
                              : args.leaveDays ? CheckLeaveDays(*args.leaveDays)
                                               : kMaxLeaveDays;
        PrintHolidayYear(out, year, loadHolidays(), leaveDays);
        return 0;
    }
    // Every view below shows holidays and own days, so both are loaded here and not earlier.
    const CHolidaySchedule holidays = loadHolidays();
    const COwnDays ownDays = loadOwnDays();
    DayDate today;
    // Today sets the default month and the selected day.
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);

    // A lone number is a year; anything else alone a day.
    if (args.values.size() == 1 && ParseNumber(args.values[0])) {
        const int year = CheckYear(args.values[0], "year");
        args.bTsv ? PrintYearTsv(out, year, holidays, ownDays)
                  : PrintYear(out, year, today, holidays, ownDays);
        return 0;
    }
    if (args.values.size() == 1) {
        DayDate date = ParseDate(args.values[0]);
        args.bTsv ? PrintDayTsv(out, date, holidays, ownDays)
                  : PrintDay(out, date, holidays, ownDays);
        return 0;
    }
    if (args.values.size() > 2)
        throw BadInput{"too many arguments (zelcal -h shows the usage)"};

    // With no values the view is today's month.
    int year = today.nYear;
    int month = today.nMonth;
    if (args.values.size() == 2) {
        year = CheckYear(args.values[0], "year");
        month = CheckMonth(args.values[1], "month");
    }
    if (args.bTsv)
        PrintMonthTsv(out, year, month, holidays, ownDays);
    else
        PrintMonth(out, year, month, year == today.nYear && month == today.nMonth ? today.nDay : 0,
                   holidays, ownDays);
    return 0;
}

// The output to standard output, or with -o to a file; false when it failed,
// after one line on standard error.
bool Deliver(const std::string& text, const std::string& outputPath,
             CStandardStream& standardOutput, CStandardStream& standardError)
{
    // An empty path or "-" both mean standard output.
    if (!outputPath.empty() && outputPath != "-") {
        try {
            // The whole text is written at once, only after Run has made all of it.
            WriteOutputFile(outputPath, text);
            return true;
        } catch (const OutputFailed& failed) {
            // The failure's message goes to standard error with the program's prefix.
            standardError.Write("zelcal: " + failed.message + "\n");
            return false;
        }
    }
    // One write of the complete text; a failure is reported with the stream's error text.
    if (standardOutput.Write(text))
        return true;
    standardError.Write("zelcal: cannot write standard output: " + standardOutput.ErrorText() +
                        "\n");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    CStandardStream standardOutput(StandardStream::Output);
    CStandardStream standardError(StandardStream::Error);
    CGbkToUtf8 converter;
    // All output passes through this converter, so without it the program stops before reading any
    // argument.
    if (!converter.IsOpen()) {
        standardError.Write("zelcal: this system cannot convert GBK to UTF-8\n");
        return kExitOutputFailed;
    }
    // The arguments are kept as strings and a null-terminated char* array points into their
    // buffers, so the strings must not change while ParseArguments uses the array.
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);
    // COutput keeps a reference to this function, which lives until main returns, after every use
    // of out.
    const GbkToUtf8 toUtf8 = [&converter](const std::string& gbk) {
        return converter.Convert(gbk);
    };
    try {
        Arguments args =
            ParseArguments(static_cast<int>(arguments.size()), argumentPointers.data());
        std::string text;
        int status = 0;
        if (args.bHelp) {
            // The three GBK help texts are joined and converted together; IcsUsage is appended
            // after conversion.
            text = converter.Convert(kUsage + HolidayUsage() + kOwnDaysUsage) + IcsUsage();
        } else if (args.bVersion) {
            text = std::string("zelcal ") + ZEL_VERSION_TEXT + "\n";
        } else {
            // Colours only for standard output, never in a file and never with --tsv, whose lines
            // scripts read.
            bool toTerminal = args.outputPath.empty() || args.outputPath == "-";
            COutput out(toUtf8, toTerminal && !args.bTsv && UseColors(standardOutput),
                        UseTrueColor());
            // The loaders are passed as functions, so each file set is read only by the branches
            // that need it.
            status = Run(
                args, out, [&] { return LoadHolidays(toUtf8, standardError); },
                [&] { return LoadOwnDays(toUtf8, standardError); });
            text = out.Text();
        }
        // Run's status counts only if the text was delivered; a failed write gives 1.
        return Deliver(text, args.outputPath, standardOutput, standardError) ? status
                                                                             : kExitOutputFailed;
    } catch (const BadInput& bad) {
        standardError.Write("zelcal: " + bad.message + "\n");
        return kExitBadInput;
    } catch (const NoSchedule& none) {
        standardError.Write("zelcal: " + none.message + "\n");
        return kExitOutputFailed;
    } catch (const IcsBadInput& bad) {
        standardError.Write("zelcal: " + bad.message + "\n");
        return kExitBadInput;
    } catch (const IcsNoEvents& empty) {
        standardError.Write("zelcal: " + empty.message + "\n");
        return kExitOutputFailed;
    }
}
