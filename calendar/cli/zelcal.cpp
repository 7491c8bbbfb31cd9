// zelcal: the calendar's month view and day details in a terminal. The texts
// come from the same day-text functions the window draws; they are GBK and
// leave here as UTF-8. On Windows a console gets them as UTF-16.
#include "calendar_engine.h"
#include "date_query.h"
#include "day_texts.h"
#include "ics_writer.h"
#include "output_file.h"
#include "shown_argument.h"
#include "zel_version.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "file_write.h"
#else
#include <iconv.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitOutputFailed = 1;

const char kUsage[] =
    "usage: zelcal [--tsv]                       today's month\n"
    "       zelcal [--tsv] YEAR MONTH            a month: header and 6 x 7 grid\n"
    "       zelcal [--tsv] YYYY-MM-DD            a day: the day panel, hover lines and details\n"
    "       zelcal --lunar YEAR MONTH DAY [--leap]\n"
    "                                            the Gregorian date of a lunar date\n"
    "       zelcal -h                            this help\n"
    "       zelcal --version                     the version\n"
    "Years 1..9999. --tsv prints tab-separated lines for scripts: per month cell\n"
    "  YYYY-MM-DD, 1 or 0 (day of the shown month), note colour, note;\n"
    "  per day panel1..panel8, tip1..tip4, details.\n"
    "Colours only when standard output is a terminal (and NO_COLOR is not set).\n"
    "-o FILE (with any of the above or --ics) writes FILE instead, as UTF-8 and\n"
    "  only once all of it is made: a half-written file is never left. -o - is\n"
    "  standard output.\n";

// Bad input: one line on stderr and exit status 2.
struct BadInput {
    std::string message;
};

#ifdef _WIN32
constexpr UINT kGbkCodePage = 936;

std::wstring Widen(UINT codePage, const std::string& text)
{
    if (text.empty())
        return {};
    int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
    return wide;
}

std::string Utf8FromWide(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            length, nullptr, nullptr);
    return text;
}

// Code page 936 itself, whatever the system's code page.
class CGbkToUtf8 {
public:
    bool IsOpen() const { return IsValidCodePage(kGbkCodePage) != 0; }
    std::string Convert(const std::string& gbk) const
    {
        return Utf8FromWide(Widen(kGbkCodePage, gbk));
    }
};

// Standard output or error. A console gets UTF-16 (WriteConsoleW), so the
// Chinese shows on any system language; a file or pipe gets the UTF-8 bytes,
// exactly as on Linux.
class CStandardStream {
public:
    explicit CStandardStream(DWORD which) : m_hStream(GetStdHandle(which))
    {
        m_bConsole = m_hStream != nullptr && m_hStream != INVALID_HANDLE_VALUE &&
                     GetConsoleMode(m_hStream, &m_nOriginalMode);
    }
    ~CStandardStream()
    {
        if (m_bModeChanged)
            SetConsoleMode(m_hStream, m_nOriginalMode);
    }
    CStandardStream(const CStandardStream&) = delete;
    CStandardStream& operator=(const CStandardStream&) = delete;

    bool IsTerminal() const { return m_bConsole; }

    // Colours are escape sequences: only where the console reads them
    // (virtual-terminal mode, Windows 10 and later); elsewhere plain text.
    bool EnableColors()
    {
        if (!m_bConsole)
            return false;
        if (m_nOriginalMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
            return true;
        m_bModeChanged =
            SetConsoleMode(m_hStream, m_nOriginalMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        return m_bModeChanged;
    }

    // False on failure, with ErrorText() telling why.
    bool Write(const std::string& utf8)
    {
        m_nError = 0;
        if (m_hStream == nullptr || m_hStream == INVALID_HANDLE_VALUE)
            return Failed(ERROR_INVALID_HANDLE);
        if (m_bConsole) {
            std::wstring wide = Widen(CP_UTF8, utf8);
            for (size_t done = 0; done < wide.size();) {
                // Old consoles refuse long writes.
                DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 4096));
                DWORD written = 0;
                if (!WriteConsoleW(m_hStream, wide.data() + done, chunk, &written, nullptr))
                    return Failed(GetLastError());
                if (written == 0)
                    return Failed(ERROR_WRITE_FAULT);
                done += written;
            }
            return true;
        }
        for (size_t done = 0; done < utf8.size();) {
            DWORD written = 0;
            if (!WriteFile(m_hStream, utf8.data() + done, static_cast<DWORD>(utf8.size() - done),
                           &written, nullptr))
                return Failed(GetLastError());
            if (written == 0)
                return Failed(ERROR_WRITE_FAULT);
            done += written;
        }
        return true;
    }
    std::string ErrorText() const { return win32::ErrorText(m_nError); }

private:
    bool Failed(DWORD error)
    {
        m_nError = error;
        return false;
    }

    HANDLE m_hStream;
    DWORD m_nError = 0;
    DWORD m_nOriginalMode = 0;
    bool m_bConsole = false;
    bool m_bModeChanged = false;
};

constexpr DWORD kStandardOutput = STD_OUTPUT_HANDLE;
constexpr DWORD kStandardError = STD_ERROR_HANDLE;

// The arguments as UTF-8 from the UTF-16 command line: the ANSI ones would
// lose what the system's code page cannot hold.
std::vector<std::string> CommandLineArguments(int, char**)
{
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 0; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
}
#else
class CGbkToUtf8 {
public:
    CGbkToUtf8() : m_cd(iconv_open("UTF-8", "GBK")) {}
    ~CGbkToUtf8()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    CGbkToUtf8(const CGbkToUtf8&) = delete;
    CGbkToUtf8& operator=(const CGbkToUtf8&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // A byte that is no GBK becomes '?'.
    std::string Convert(const std::string& gbk) const
    {
        std::string out;
        std::vector<char> in(gbk.begin(), gbk.end());
        char* src = in.data();
        size_t srcLeft = in.size();
        char buffer[256];
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t done = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (done == static_cast<size_t>(-1) && errno != E2BIG) {
                out += '?';
                ++src;
                --srcLeft;
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// Standard output or error: UTF-8 bytes to a terminal, file or pipe alike.
class CStandardStream {
public:
    explicit CStandardStream(int fd) : m_nFd(fd), m_pFile(fd == STDERR_FILENO ? stderr : stdout) {}

    bool IsTerminal() const { return isatty(m_nFd) != 0; }
    bool EnableColors() { return true; }

    // False on failure, with ErrorText() telling why.
    bool Write(const std::string& utf8)
    {
        errno = 0;
        std::fwrite(utf8.data(), 1, utf8.size(), m_pFile);
        if (std::fflush(m_pFile) == 0 && !std::ferror(m_pFile))
            return true;
        m_nErrno = errno != 0 ? errno : EIO;
        return false;
    }
    std::string ErrorText() const { return std::strerror(m_nErrno); }

private:
    int m_nFd;
    std::FILE* m_pFile;
    int m_nErrno = 0;
};

constexpr int kStandardOutput = STDOUT_FILENO;
constexpr int kStandardError = STDERR_FILENO;

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}
#endif

// Columns a UTF-8 text takes in a terminal: East Asian wide characters two,
// everything else one.
int DisplayWidth(const std::string& utf8)
{
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        unsigned cp = lead;
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > 1) {
            cp = lead & (0x7F >> length);
            for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                    (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                    (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                    (cp >= 0xFFE0 && cp <= 0xFFE6);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string TrimTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string FormatDate(const DayDate& date)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d", date.nYear, date.nMonth, date.nDay);
    return text;
}

const char* ColorName(ColorRole role)
{
    switch (role) {
    case ColorRole::Red: return "red";
    case ColorRole::Green: return "green";
    case ColorRole::Blue: return "blue";
    case ColorRole::Grey: return "grey";
    case ColorRole::Black: break;
    }
    return "black";
}

// Builds the UTF-8 output; colours as ANSI sequences when enabled.
class COutput {
public:
    COutput(const CGbkToUtf8& converter, bool colors, bool trueColor)
        : m_converter(converter), m_bColors(colors), m_bTrueColor(trueColor)
    {}

    std::string Utf8(const std::string& gbk) const { return m_converter.Convert(gbk); }

    // Plain text (GBK) in a colour; black stays the terminal's own colour,
    // so that the text shows on dark backgrounds too.
    void Put(const std::string& gbk, ColorRole color = ColorRole::Black, bool selected = false)
    {
        PutUtf8(Utf8(gbk), color, selected);
    }

    void PutUtf8(const std::string& utf8, ColorRole color, bool selected)
    {
        bool styled = m_bColors && (color != ColorRole::Black || selected) && !utf8.empty();
        if (styled)
            m_text += Sequence(color, selected);
        m_text += utf8;
        if (styled)
            m_text += "\x1b[0m";
    }

    // utf8 centred in width columns (extra column on the right).
    void PutCentred(const std::string& utf8, int width, ColorRole color, bool selected = false)
    {
        int pad = width - DisplayWidth(utf8);
        int left = pad > 0 ? pad / 2 : 0;
        int right = pad > 0 ? pad - left : 0;
        m_text.append(static_cast<size_t>(left), ' ');
        PutUtf8(utf8, color, selected);
        m_text.append(static_cast<size_t>(right), ' ');
    }

    void NewLine()
    {
        while (!m_text.empty() && m_text.back() == ' ')
            m_text.pop_back();
        m_text += '\n';
    }
    const std::string& Text() const { return m_text; }

private:
    std::string Sequence(ColorRole color, bool selected) const
    {
        std::string sequence = "\x1b[";
        if (selected)
            sequence += "7;";
        if (color == ColorRole::Black) {
            sequence += "39";
        } else if (m_bTrueColor) {
            ZelColor c = ColorOf(color);
            char rgb[32];
            std::snprintf(rgb, sizeof rgb, "38;2;%d;%d;%d", ZelRed(c), ZelGreen(c), ZelBlue(c));
            sequence += rgb;
        } else {
            static const char* const kCodes[] = {"39", "31", "32", "34", "90"}; // by ColorRole
            sequence += kCodes[static_cast<int>(color)];
        }
        return sequence + "m";
    }

    const CGbkToUtf8& m_converter;
    bool m_bColors;
    bool m_bTrueColor;
    std::string m_text;
};

void PrintMonth(COutput& out, int year, int month, int selectedDay)
{
    MonthView view = BuildMonthView(year, month, selectedDay);
    char strip[64];
    std::snprintf(strip, sizeof strip, "公元 %d 年 %d 月  ", year, month);
    out.Put(strip);
    out.Put(view.header);
    out.NewLine();
    out.NewLine();

    constexpr int kWidth = 11; // a note is at most ten columns wide, and a blank between
    static const char* const kWeekdays[kGridColumns] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int column = 0; column < kGridColumns; ++column) {
        ColorRole color = column == 0   ? ColorRole::Red
                          : column == 6 ? ColorRole::Green
                                        : ColorRole::Blue;
        out.PutCentred(out.Utf8(kWeekdays[column]), kWidth, color);
    }
    out.NewLine();

    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const MonthCell& cell = view.cells[row * kGridColumns + column];
            // Days of the neighbouring months in parentheses, as they are grey.
            std::string number = cell.bInMonth ? cell.number : "(" + cell.number + ")";
            out.PutCentred(number, kWidth, cell.numberColor, cell.bSelected);
        }
        out.NewLine();
        for (int column = 0; column < kGridColumns; ++column) {
            const MonthCell& cell = view.cells[row * kGridColumns + column];
            out.PutCentred(out.Utf8(TrimTrailingBlanks(cell.note)), kWidth, cell.noteColor);
        }
        out.NewLine();
    }
}

void PrintMonthTsv(COutput& out, int year, int month)
{
    MonthView view = BuildMonthView(year, month, 0);
    out.Put("header\t" + TrimTrailingBlanks(view.header));
    out.NewLine();
    for (const MonthCell& cell : view.cells) {
        out.Put(FormatDate(cell.date) + "\t" + (cell.bInMonth ? "1" : "0") + "\t" +
                ColorName(cell.noteColor) + "\t" + TrimTrailingBlanks(cell.note));
        out.NewLine();
    }
}

void PrintDay(COutput& out, const DayDate& date)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay);
    for (const PanelLine& line : panel.lines) {
        for (size_t i = 0; i < line.runs.size(); ++i) {
            bool last = i + 1 == line.runs.size();
            out.Put(last ? TrimTrailingBlanks(line.runs[i].text) : line.runs[i].text,
                    line.runs[i].color);
        }
        out.NewLine();
    }
    out.NewLine();
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay);
    for (const std::string& line : tip.lines) {
        out.Put(TrimTrailingBlanks(line));
        out.NewLine();
    }
    out.Put(TrimTrailingBlanks(tip.details));
    out.NewLine();
    std::string moment = GetTermMomentText(date.nYear, date.nMonth, date.nDay);
    if (!moment.empty()) {
        out.Put(moment);
        out.NewLine();
    }
}

void PrintDayTsv(COutput& out, const DayDate& date)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay);
    for (int i = 0; i < kPanelLines; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "panel%d\t", i + 1);
        out.Put(key + TrimTrailingBlanks(panel.lines[i].text));
        out.NewLine();
    }
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay);
    for (int i = 0; i < 4; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "tip%d\t", i + 1);
        out.Put(key + TrimTrailingBlanks(tip.lines[i]));
        out.NewLine();
    }
    out.Put("details\t" + TrimTrailingBlanks(tip.details));
    out.NewLine();
}

// A decimal number, optionally negative; nothing else in the text.
std::optional<long long> ParseNumber(const std::string& text)
{
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return std::nullopt;
        if (value < 1000000000000LL)
            value = value * 10 + (text[k] - '0');
    }
    return i == 1 ? -value : value;
}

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
    long long value = NumberArgument(text, what);
    if (value < first || value > last)
        throw BadInput{std::string(what) + " " + ShowArgument(text) + range};
    return static_cast<int>(value);
}

int CheckYear(const std::string& text, const char* what)
{
    return NumberInRange(text, what, 1, 9999, " is outside 1..9999");
}

int CheckMonth(const std::string& text, const char* what)
{
    return NumberInRange(text, what, 1, 12, " is not in 1..12");
}

// "YYYY-MM-DD" (month and day of one or two digits).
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
    bool digitsOnly = text.find_first_not_of("0123456789-") == std::string::npos;
    if (!year || !month || !day || !digitsOnly || second - first > 3 || text.size() - second > 3)
        throw BadInput{"'" + ShowArgument(text) + "' is not a date (YYYY-MM-DD)"};
    DayDate date{CheckYear(yearText, "year"), CheckMonth(monthText, "month"), 0};
    int length = SolarMonthDays(date.nYear, date.nMonth);
    if (*day < 1 || *day > length)
        throw BadInput{"day " + ShowArgument(dayText) + " does not exist in " +
                       FormatDate(date).substr(0, 7) + " (1.." + std::to_string(length) + ")"};
    date.nDay = static_cast<int>(*day);
    return date;
}

struct Arguments {
    bool bHelp = false;
    bool bVersion = false;
    bool bTsv = false;
    bool bLunar = false;
    bool bLeap = false;
    std::string outputPath; // -o; empty (or "-") for standard output
    std::vector<std::string> values;
    IcsOptions ics;
};

Arguments ParseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
        else if (arg == "-o") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw BadInput{"-o needs FILE (or - for standard output)"};
            args.outputPath = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9'))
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
    int year = CheckYear(args.values[0], "lunar year");
    int month = CheckMonth(args.values[1], "lunar month");
    long long day = NumberArgument(args.values[2], "lunar day");
    DayDate date;
    if (day < 1 || day > 30 ||
        !FindSolarDate(year, month, static_cast<int>(day), args.bLeap, date)) {
        throw BadInput{"there is no lunar date " + std::to_string(year) + " " +
                       (args.bLeap ? "leap " : "") + "month " + std::to_string(month) + " day " +
                       ShowArgument(args.values[2])};
    }
    return date;
}

bool UseColors(CStandardStream& out)
{
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return out.IsTerminal() && !(noColor && *noColor) &&
           !(term && std::strcmp(term, "dumb") == 0) && out.EnableColors();
}

bool UseTrueColor()
{
    const char* colorTerm = std::getenv("COLORTERM");
    return colorTerm &&
           (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0);
}

// Fills out, or throws BadInput.
void Run(const Arguments& args, COutput& out)
{
    if (args.ics.Used()) {
        if (args.bLeap)
            throw BadInput{"--leap of an anniversary goes right after its MONTH DAY"};
        if (args.ics.bIcs && (args.bTsv || args.bLunar || !args.values.empty()))
            throw BadInput{"--ics goes with no other date or output (zelcal -h shows the usage)"};
        out.PutUtf8(BuildIcs(args.ics, [&out](const std::string& gbk) { return out.Utf8(gbk); }),
                    ColorRole::Black, false);
        return;
    }
    if (args.bLunar) {
        out.Put(FormatDate(FindLunar(args)));
        out.NewLine();
        return;
    }
    if (args.bLeap)
        throw BadInput{"--leap goes with --lunar (zelcal -h shows the usage)"};

    if (args.values.size() == 1) {
        if (ParseNumber(args.values[0]))
            throw BadInput{"'" + ShowArgument(args.values[0]) +
                           "' alone is neither YYYY-MM-DD nor YEAR MONTH"};
        DayDate date = ParseDate(args.values[0]);
        args.bTsv ? PrintDayTsv(out, date) : PrintDay(out, date);
        return;
    }
    if (args.values.size() > 2)
        throw BadInput{"too many arguments (zelcal -h shows the usage)"};

    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    int year = today.nYear;
    int month = today.nMonth;
    if (args.values.size() == 2) {
        year = CheckYear(args.values[0], "year");
        month = CheckMonth(args.values[1], "month");
    }
    if (args.bTsv)
        PrintMonthTsv(out, year, month);
    else
        PrintMonth(out, year, month, year == today.nYear && month == today.nMonth ? today.nDay : 0);
}

// The output to standard output, or with -o to a file; false when it failed,
// after one line on standard error.
bool Deliver(const std::string& text, const std::string& outputPath,
             CStandardStream& standardOutput, CStandardStream& standardError)
{
    if (!outputPath.empty() && outputPath != "-") {
        try {
            WriteOutputFile(outputPath, text);
            return true;
        } catch (const OutputFailed& failed) {
            standardError.Write("zelcal: " + failed.message + "\n");
            return false;
        }
    }
    if (standardOutput.Write(text))
        return true;
    standardError.Write("zelcal: cannot write standard output: " + standardOutput.ErrorText() +
                        "\n");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    CStandardStream standardOutput(kStandardOutput);
    CStandardStream standardError(kStandardError);
    CGbkToUtf8 converter;
    if (!converter.IsOpen()) {
        standardError.Write("zelcal: this system cannot convert GBK to UTF-8\n");
        return kExitOutputFailed;
    }
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);
    try {
        Arguments args =
            ParseArguments(static_cast<int>(arguments.size()), argumentPointers.data());
        std::string text;
        if (args.bHelp) {
            text = kUsage + IcsUsage();
        } else if (args.bVersion) {
            text = std::string("zelcal ") + ZEL_VERSION_TEXT + "\n";
        } else {
            bool toTerminal = args.outputPath.empty() || args.outputPath == "-";
            COutput out(converter, toTerminal && !args.bTsv && UseColors(standardOutput),
                        UseTrueColor());
            Run(args, out);
            text = out.Text();
        }
        return Deliver(text, args.outputPath, standardOutput, standardError) ? 0
                                                                             : kExitOutputFailed;
    } catch (const BadInput& bad) {
        standardError.Write("zelcal: " + bad.message + "\n");
        return kExitBadInput;
    } catch (const IcsBadInput& bad) {
        standardError.Write("zelcal: " + bad.message + "\n");
        return kExitBadInput;
    } catch (const IcsNoEvents& empty) {
        standardError.Write("zelcal: " + empty.message + "\n");
        return kExitOutputFailed;
    }
}
