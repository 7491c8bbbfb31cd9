/*
 * Turns zelcal's argument strings into an Arguments record and checks the numbers, years, months
 * and dates they carry, throwing BadInput with a one-line message for each failure. ParseNumber is
 * the base reading, NumberInRange adds a range, and the Check functions add their ranges and, for
 * years, a refusal of Qing reign years read through GBK. ParseArguments only sorts flags, option
 * values and plain values; apart from FILE, -o and the --ics years, it leaves values as text for
 * the Check functions, ParseDate and FindLunar.
 */
#include "arguments.h"

#include "calendar_engine.h"
#include "cli_platform.h"
#include "date_query.h"
#include "format.h"
#include "leave_plan.h"
#include "shown_argument.h"
#include "text_bytes.h"
#include "views.h"

namespace {

long long NumberArgument(const std::string& text, const char* what)
{
    std::optional<long long> value = ParseNumber(text);
    if (!value)
        throw BadInput{std::string(what) + " '" + ShowArgument(text) + "' is not a number"};
    return *value;
}

// A number of the text, in first..last; the message repeats the text as
// typed (a number too long for ParseNumber would otherwise show cut).
int NumberInRange(const std::string& text, const char* what, int first, int last, const char* range)
{
    // NumberArgument has already thrown for text that is no number, so only a parsed value reaches
    // this range test.
    long long value = NumberArgument(text, what);
    if (value < first || value > last)
        throw BadInput{std::string(what) + " " + ShowArgument(text) + range};
    return static_cast<int>(value);
}

// An option, not a value: a dash and no digit after it.
bool IsOption(const std::string& arg)
{
    // "-" alone and negative numbers such as "-1" are values, so a negative year or N reaches its
    // range check instead of the unknown-option fault.
    return arg.size() > 1 && arg[0] == '-' && !IsDigitChar(arg[1]);
}

// What an argument (UTF-8) reads as an era year; NotEraYear for text GBK
// cannot hold.
EraYearReading ReadEraArgument(const std::string& text)
{
    std::string gbk;
    // ReadEraYear reads GBK, so the text is converted first; text that fails the conversion is not
    // read as an era year.
    return GbkFromUtf8(text, gbk) ? ReadEraYear(gbk) : EraYearReading{};
}

// The messages are UTF-8; the literals and the engine's names GBK.
std::string Utf8(const std::string& gbk)
{
    return CGbkToUtf8().Convert(gbk);
}

// A Gregorian year typed as a reign year of the Qing: a fault that says so.
void RefuseEraYear(const std::string& text, const char* what)
{
    // Throws whenever the reading names an era, even with no year or one beyond the era, so any
    // era-looking Gregorian argument is pointed to --lunar.
    if (ReadEraArgument(text).pEra)
        throw BadInput{std::string(what) + " '" + ShowArgument(text) +
                       "' is an era year, which counts lunar years: use --lunar (zelcal -h "
                       "shows the usage)"};
}

// --lunar's YEAR: a number, or a reign year of the Qing (光绪10, 光绪十年).
int LunarYearArgument(const std::string& text)
{
    const EraYearReading era = ReadEraArgument(text);
    const std::string shown = "lunar year '" + ShowArgument(text) + "'";
    switch (era.fault) {
    // Not an era year: the Gregorian range 1..9999 applies, through CheckYear.
    case EraYearFault::NotEraYear: return CheckYear(text, "lunar year");
    case EraYearFault::None: return era.nLunarYear;
    case EraYearFault::UnknownEra: {
        std::string names;
        for (int i = 0; i < ReignEraCount(); ++i)
            names += (i == 0 ? "" : ", ") + Utf8(ReignEras()[i].name);
        throw BadInput{shown + " is neither a number nor an era year (" + names +
                       Utf8(" and its year: 光绪10, 光绪十年)")};
    }
    case EraYearFault::NoYear:
        throw BadInput{shown + " gives no year of " + Utf8(era.pEra->name) +
                       Utf8(" (from 1, 元年: 光绪10, 光绪十年, 光绪元年)")};
    case EraYearFault::BeyondEra: {
        const ReignEra& reign = *era.pEra;
        // The count is inclusive: an era of lunar years 1875..1908 gives 34.
        throw BadInput{shown + ": " + Utf8(reign.name) + " has only " +
                       std::to_string(reign.nLastYear - reign.nFirstYear + 1) + " years (lunar " +
                       std::to_string(reign.nFirstYear) + ".." + std::to_string(reign.nLastYear) +
                       ")"};
    }
    }
    return 0;
}

} // namespace

std::optional<long long> ParseNumber(const std::string& text)
{
    // A leading '-' is a sign only when more follows, so "-" alone is read as digits and fails on
    // the dash; the empty text fails at the next check.
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (!IsDigitChar(text[k]))
            return std::nullopt;
        // Digits past 1e12 are still checked but no longer added, so the value stays below about
        // 1e13 and cannot overflow long long; any range check then rejects it.
        if (value < 1000000000000LL)
            value = value * 10 + (text[k] - '0');
    }
    return i == 1 ? -value : value;
}

int CheckYear(const std::string& text, const char* what)
{
    RefuseEraYear(text, what);
    return NumberInRange(text, what, 1, 9999, " is outside 1..9999");
}

int CheckYearIn(const std::string& text, const char* what, int first, int last)
{
    RefuseEraYear(text, what);
    // The range text lives in this local until NumberInRange returns, so the c_str pointer passed
    // to it stays valid.
    const std::string range = " is outside " + std::to_string(first) + ".." + std::to_string(last);
    return NumberInRange(text, what, first, last, range.c_str());
}

int CheckLeaveDays(const std::string& text)
{
    const std::string range = Format(" is not in 1..%d", kMaxLeaveDays);
    return NumberInRange(text, "leave days", 1, kMaxLeaveDays, range.c_str());
}

int CheckMonth(const std::string& text, const char* what)
{
    return NumberInRange(text, what, 1, 12, " is not in 1..12");
}

DayDate ParseDate(const std::string& text)
{
    size_t first = text.find('-');
    size_t second = first == std::string::npos ? first : text.find('-', first + 1);
    std::string yearText, monthText, dayText;
    std::optional<long long> year, month, day;
    if (first != std::string::npos && first > 0 && second != std::string::npos) {
        yearText = text.substr(0, first);
        monthText = text.substr(first + 1, second - first - 1);
        dayText = text.substr(second + 1);
        year = ParseNumber(yearText);
        month = ParseNumber(monthText);
        day = ParseNumber(dayText);
    }
    // This test shuts out every byte other than digits and dashes; a dash inside a part still
    // makes ParseNumber or the day check fail.
    bool digitsOnly = text.find_first_not_of("0123456789-") == std::string::npos;
    // The two size tests cap month and day at two digits: "2024-123-1" has dashes at 4 and 8, a
    // gap of 4, and is refused. A dash at 0 is refused too, so no negative year gets through.
    if (!year || !month || !day || !digitsOnly || second - first > 3 || text.size() - second > 3) {
        // With no dash, substr(0, npos) is the whole text, so an era year typed as a date gets the
        // era message.
        RefuseEraYear(text.substr(0, first), "year");
        throw BadInput{"'" + ShowArgument(text) + "' is not a date (YYYY-MM-DD)"};
    }
    DayDate date{CheckYear(yearText, "year"), CheckMonth(monthText, "month"), 0};
    int length = SolarMonthDays(date.nYear, date.nMonth);
    if (*day < 1 || *day > length)
        throw BadInput{"day " + ShowArgument(dayText) + " does not exist in " +
                       FormatDate(date).substr(0, 7) + " (1.." + std::to_string(length) + ")"};
    date.nDay = static_cast<int>(*day);
    return date;
}

Arguments ParseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --ics takes Gregorian years.
        if (arg == "--ics" && i + 1 < argc) {
            const std::string years = argv[i + 1];
            const size_t dots = years.find("..");
            RefuseEraYear(years.substr(0, dots), "year");
            if (dots != std::string::npos)
                RefuseEraYear(years.substr(dots + 2), "year");
        }
        if (ParseIcsOption(argc, argv, i, args.ics))
            continue;
        if (arg == "-h" || arg == "--help")
            args.bHelp = true;
        else if (arg == "--version")
            args.bVersion = true;
        else if (arg == "--tsv")
            args.bTsv = true;
        else if (arg == "--lunar")
            args.bLunar = true;
        else if (arg == "--leap")
            args.bLeap = true;
        else if (arg == "--holidays")
            args.bHolidays = true;
        else if (arg == "--days")
            args.bDays = true;
        else if (arg == "--leave") {
            args.bLeave = true;
            // N follows where the next argument is no option (-1 is a bad N).
            if (i + 1 < argc && !IsOption(argv[i + 1]))
                args.leaveDays = argv[++i];
        } else if (arg == "--check-holidays" || arg == "--check-days") {
            // Only a missing or empty FILE is refused; any next argument, even one starting with a
            // dash, is taken as FILE.
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw BadInput{arg + " needs FILE"};
            (arg == "--check-days" ? args.checkDays : args.checkHolidays) = argv[++i];
        } else if (arg == "-o") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw BadInput{"-o needs FILE (or - for standard output)"};
            args.outputPath = argv[++i];
        } else if (IsOption(arg))
            throw BadInput{"unknown option '" + ShowArgument(arg) +
                           "' (zelcal -h shows the usage)"};
        else
            args.values.push_back(arg);
    }
    return args;
}

DayDate FindLunar(const Arguments& args)
{
    if (args.values.size() != 3)
        throw BadInput{"--lunar needs YEAR MONTH DAY (zelcal -h shows the usage)"};
    int year = LunarYearArgument(args.values[0]);
    int month = CheckMonth(args.values[1], "lunar month");
    long long day = NumberArgument(args.values[2], "lunar day");
    DayDate date;
    // The day is range-checked before the cast to int, so a huge typed day cannot wrap into 1..30.
    if (day < 1 || day > 30 ||
        !FindSolarDate(year, month, static_cast<int>(day), args.bLeap, date)) {
        throw BadInput{"there is no lunar date " + std::to_string(year) + " " +
                       (args.bLeap ? "leap " : "") + "month " + std::to_string(month) + " day " +
                       ShowArgument(args.values[2])};
    }
    return date;
}
