// zelcal: the calendar's month view and day details in a terminal. The texts
// come from the same day-text functions the window draws; they are GBK and
// leave here as UTF-8. On Windows a console gets them as UTF-16.
#include "calendar_engine.h"
#include "date_query.h"
#include "day_texts.h"
#include "holidays.h"
#include "ics_writer.h"
#include "output_file.h"
#include "shown_argument.h"
#include "zel_version.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "file_write.h"
#include "system.h"
#include "text.h"
#else
#include <iconv.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    "       zelcal --holidays YEAR               the year's public holidays: days off (休)\n"
    "                                            and the weekend days worked for them (班)\n"
    "       zelcal --check-holidays FILE         the faults of a holiday file, or ok\n"
    "       zelcal -h                            this help\n"
    "       zelcal --version                     the version\n"
    "Years 1..9999. --tsv prints tab-separated lines for scripts: per month cell\n"
    "  YYYY-MM-DD, 1 or 0 (day of the shown month), note colour, note, 休 or 班;\n"
    "  per day panel1..panel8, tip1..tip4, details.\n"
    "Colours only when standard output is a terminal (and NO_COLOR is not set).\n"
    "-o FILE (with any of the above or --ics) writes FILE instead, as UTF-8 and\n"
    "  only once all of it is made: a half-written file is never left. -o - is\n"
    "  standard output.\n";

// GBK, as the usage above.
std::string HolidayUsage()
{
    return "Public holidays (休, a day off) and make-up working days (班) are built in\n"
           "  for " +
           std::to_string(FirstBuiltInHolidayYear()) + ".." +
           std::to_string(LastBuiltInHolidayYear()) +
           "; other years show no marks. A later year, or a correction,\n"
           "  goes in 节假日.txt beside the program or in\n"
           "  ${XDG_CONFIG_HOME:-~/.config}/zel/节假日.txt (Windows: %APPDATA%\\zel\\节假日.txt):\n"
           "  one day a line, YYYY-MM-DD, 休 or 班, the holiday's name and its own date,\n"
           "  separated by tabs, in UTF-8 or GBK; # starts a comment. A year named there\n"
           "  replaces that year of the built-in data.\n";
}

// Bad input: one line on stderr and exit status 2.
struct BadInput {
    std::string message;
};

// A year without a holiday schedule: one line on stderr and exit status 1.
struct NoSchedule {
    std::string message;
};

// The user's holiday file, as a UTF-8 name (a narrow literal would be GBK).
const std::string kHolidayFileName = reinterpret_cast<const char*>(u8"节假日.txt");
constexpr size_t kMaxHolidayFileBytes = 1 << 20; // a year takes about 2 KB

enum class ReadResult { Read, Missing, Failed };

#ifdef _WIN32
constexpr UINT kGbkCodePage = 936;
using win32::GbkFromUtf8;

// Code page 936 itself, whatever the system's code page.
class CGbkToUtf8 {
public:
    bool IsOpen() const { return IsValidCodePage(kGbkCodePage) != 0; }
    std::string Convert(const std::string& gbk) const
    {
        return win32::NarrowUtf8(win32::Widen(gbk));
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
            std::wstring wide = win32::WidenUtf8(utf8);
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

// The whole file; Missing when there is none.
ReadResult ReadTextFile(const std::string& utf8Path, std::string& bytes, std::string& reason)
{
    DWORD error = win32::ReadWholeFile(utf8Path, bytes, kMaxHolidayFileBytes);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return ReadResult::Missing;
    reason = error != 0 ? win32::ErrorText(error) : "";
    return error != 0 ? ReadResult::Failed : ReadResult::Read;
}

// The holiday files in the order they apply: beside the program, then the
// user's own (%APPDATA%\zel\), whose years win.
std::vector<std::string> HolidayFilePaths()
{
    std::vector<std::string> paths;
    const std::wstring program = win32::ModuleFileName();
    const size_t slash = program.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        paths.push_back(win32::NarrowUtf8(program.substr(0, slash + 1)) + kHolidayFileName);
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData && *appData)
        paths.push_back(win32::NarrowUtf8(appData) + "\\zel\\" + kHolidayFileName);
    return paths;
}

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
        args.push_back(win32::NarrowUtf8(wide[i]));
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

// UTF-8 to GBK; false for a character GBK lacks.
bool GbkFromUtf8(std::string_view utf8, std::string& gbk)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in(utf8);
    gbk.assign(utf8.size() * 2 + 4, '\0'); // GBK takes at most two bytes a character
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = gbk.data();
    size_t dstLeft = gbk.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    gbk.resize(gbk.size() - dstLeft);
    return ok;
}

// The whole file; Missing when there is none.
ReadResult ReadTextFile(const std::string& path, std::string& bytes, std::string& reason)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        reason = std::strerror(errno);
        return ReadResult::Failed;
    }
    char buffer[64 * 1024];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           bytes.size() + read <= kMaxHolidayFileBytes)
        bytes.append(buffer, read);
    bool failed = std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (failed || read > 0) {
        reason = failed ? std::strerror(error) : "larger than 1 MiB";
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

// The holiday files in the order they apply: beside the program, then the
// user's own (${XDG_CONFIG_HOME:-~/.config}/zel/), whose years win.
std::vector<std::string> HolidayFilePaths()
{
    std::vector<std::string> paths;
    std::string program(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length > 0 && static_cast<size_t>(length) < program.size()) {
        program.resize(static_cast<size_t>(length));
        paths.push_back(program.substr(0, program.rfind('/') + 1) + kHolidayFileName);
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config == '/')
        paths.push_back(std::string(config) + "/zel/" + kHolidayFileName);
    else if (home && *home)
        paths.push_back(std::string(home) + "/.config/zel/" + kHolidayFileName);
    return paths;
}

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
    case ColorRole::Grey:
    case ColorRole::DarkGrey: return "grey";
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

    // first (selected or not) and second side by side, centred together.
    void PutCentredPair(const std::string& first, ColorRole firstColor, bool selected,
                        const std::string& second, ColorRole secondColor, int width)
    {
        int pad = width - DisplayWidth(first) - DisplayWidth(second);
        int left = pad > 0 ? pad / 2 : 0;
        int right = pad > 0 ? pad - left : 0;
        m_text.append(static_cast<size_t>(left), ' ');
        PutUtf8(first, firstColor, selected);
        PutUtf8(second, secondColor, false);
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
            static const char* const kCodes[] = {"39", "31", "32",
                                                 "34", "90", "90"}; // by ColorRole
            static_assert(std::size(kCodes) == static_cast<size_t>(ColorRole::DarkGrey) + 1);
            sequence += kCodes[static_cast<int>(color)];
        }
        return sequence + "m";
    }

    const CGbkToUtf8& m_converter;
    bool m_bColors;
    bool m_bTrueColor;
    std::string m_text;
};

void PrintMonth(COutput& out, int year, int month, int selectedDay,
                const CHolidaySchedule& holidays)
{
    MonthView view = BuildMonthView(year, month, selectedDay, &holidays);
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
            const HolidayMark mark = GetHolidayMark(cell.holiday);
            out.PutCentredPair(number, cell.numberColor, cell.bSelected, out.Utf8(mark.text),
                               mark.color, kWidth);
        }
        out.NewLine();
        for (int column = 0; column < kGridColumns; ++column) {
            const MonthCell& cell = view.cells[row * kGridColumns + column];
            out.PutCentred(out.Utf8(TrimTrailingBlanks(cell.note)), kWidth, cell.noteColor);
        }
        out.NewLine();
    }
}

void PrintMonthTsv(COutput& out, int year, int month, const CHolidaySchedule& holidays)
{
    MonthView view = BuildMonthView(year, month, 0, &holidays);
    out.Put("header\t" + TrimTrailingBlanks(view.header));
    out.NewLine();
    for (const MonthCell& cell : view.cells) {
        out.Put(FormatDate(cell.date) + "\t" + (cell.bInMonth ? "1" : "0") + "\t" +
                ColorName(cell.noteColor) + "\t" + TrimTrailingBlanks(cell.note) + "\t" +
                GetHolidayMark(cell.holiday).text);
        out.NewLine();
    }
}

void PrintDay(COutput& out, const DayDate& date, const CHolidaySchedule& holidays)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay, &holidays);
    for (const PanelLine& line : panel.lines) {
        for (size_t i = 0; i < line.runs.size(); ++i) {
            bool last = i + 1 == line.runs.size();
            out.Put(last ? TrimTrailingBlanks(line.runs[i].text) : line.runs[i].text,
                    line.runs[i].color);
        }
        out.NewLine();
    }
    out.NewLine();
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay, &holidays);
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

void PrintDayTsv(COutput& out, const DayDate& date, const CHolidaySchedule& holidays)
{
    DayPanel panel = BuildDayPanel(date.nYear, date.nMonth, date.nDay, &holidays);
    for (int i = 0; i < kPanelLines; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "panel%d\t", i + 1);
        out.Put(key + TrimTrailingBlanks(panel.lines[i].text));
        out.NewLine();
    }
    DayTip tip = BuildDayTip(date.nYear, date.nMonth, date.nDay, &holidays);
    for (int i = 0; i < 4; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "tip%d\t", i + 1);
        out.Put(key + TrimTrailingBlanks(tip.lines[i]));
        out.NewLine();
    }
    out.Put("details\t" + TrimTrailingBlanks(tip.details));
    out.NewLine();
}

std::string FormatYmd(int ymd)
{
    return FormatDate({ymd / 10000, ymd / 100 % 100, ymd % 100});
}

// One holiday a line: name, first and last day off, days off, working days.
void PrintHolidayYear(COutput& out, int year, const CHolidaySchedule& holidays)
{
    if (!holidays.HasYear(year)) {
        throw NoSchedule{"no holiday schedule for " + std::to_string(year) +
                         " (built in: " + std::to_string(FirstBuiltInHolidayYear()) + ".." +
                         std::to_string(LastBuiltInHolidayYear()) + "; another year goes in " +
                         kHolidayFileName + ", see zelcal -h)"};
    }
    const std::vector<HolidaySummary> summary = SummarizeHolidayYear(holidays, year);
    // The names in one column: 抗战胜利日 takes ten, 中秋节、国庆节 fourteen.
    int nameWidth = 12;
    for (const HolidaySummary& holiday : summary)
        nameWidth = std::max(nameWidth, DisplayWidth(out.Utf8(holiday.name)) + 2);
    for (const HolidaySummary& holiday : summary) {
        std::string name = out.Utf8(holiday.name);
        out.PutUtf8(name, ColorRole::Red, false);
        out.Put(std::string(static_cast<size_t>(nameWidth - DisplayWidth(name)), ' '));
        if (holiday.nOffDays > 0) {
            out.Put(FormatYmd(holiday.nFirstOff) + " 至 " + FormatYmd(holiday.nLastOff) + "  共 " +
                    std::to_string(holiday.nOffDays) + " 天");
        } else {
            out.Put("不放假");
        }
        if (!holiday.workDays.empty()) {
            out.Put("  调休上班");
            for (int day : holiday.workDays) {
                out.Put(" ");
                out.Put(FormatYmd(day));
            }
        }
        out.NewLine();
    }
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
    bool bHolidays = false;    // --holidays: a year's schedule, or with --ics its events
    std::string checkHolidays; // --check-holidays FILE
    std::string outputPath;    // -o; empty (or "-") for standard output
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
        else if (arg == "--holidays")
            args.bHolidays = true;
        else if (arg == "--check-holidays") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw BadInput{"--check-holidays needs FILE"};
            args.checkHolidays = argv[++i];
        } else if (arg == "-o") {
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

// The built-in schedules with the user's files merged; their faults and
// read errors as warnings on standard error.
CHolidaySchedule LoadHolidays(const CGbkToUtf8& converter, CStandardStream& standardError)
{
    CHolidaySchedule schedule;
    for (const std::string& path : HolidayFilePaths()) {
        std::string bytes, reason;
        ReadResult result = ReadTextFile(path, bytes, reason);
        if (result == ReadResult::Missing)
            continue;
        if (result == ReadResult::Failed) {
            standardError.Write("zelcal: cannot read " + path + ": " + reason + "\n");
            continue;
        }
        HolidayFile file = ReadHolidayFile(bytes, GbkFromUtf8);
        for (const HolidayFault& fault : file.faults) {
            standardError.Write("zelcal: " + path + ":" + std::to_string(fault.nLine) + ": " +
                                converter.Convert(fault.reason) + "\n");
        }
        schedule.Merge(file.days);
    }
    return schedule;
}

// zelcal --check-holidays FILE: the faults one a line (status 2), or "ok"
// and the number of days read.
int CheckHolidayFile(const std::string& path, COutput& out)
{
    std::string bytes, reason;
    ReadResult result = ReadTextFile(path, bytes, reason);
    if (result != ReadResult::Read) {
        throw BadInput{"cannot read " + ShowArgument(path) + ": " +
                       (result == ReadResult::Missing ? "no such file" : reason)};
    }
    HolidayFile file = ReadHolidayFile(bytes, GbkFromUtf8);
    for (const HolidayFault& fault : file.faults) {
        out.PutUtf8(path + ":" + std::to_string(fault.nLine) + ": ", ColorRole::Black, false);
        out.Put(fault.reason);
        out.NewLine();
    }
    if (!file.faults.empty())
        return kExitBadInput;
    out.Put("ok: " + std::to_string(file.days.size()) + " 天");
    out.NewLine();
    return 0;
}

// Fills out and gives the exit status, or throws BadInput or NoSchedule.
int Run(const Arguments& args, COutput& out, const std::function<CHolidaySchedule()>& loadHolidays)
{
    if (!args.checkHolidays.empty()) {
        if (args.ics.Used() || args.bTsv || args.bLunar || args.bHolidays || !args.values.empty())
            throw BadInput{"--check-holidays goes alone (zelcal -h shows the usage)"};
        return CheckHolidayFile(args.checkHolidays, out);
    }
    if (args.ics.Used()) {
        if (args.bLeap)
            throw BadInput{"--leap of an anniversary goes right after its MONTH DAY"};
        if (args.ics.bIcs && (args.bTsv || args.bLunar || !args.values.empty()))
            throw BadInput{"--ics goes with no other date or output (zelcal -h shows the usage)"};
        IcsOptions ics = args.ics;
        CHolidaySchedule holidays;
        if (args.bHolidays) {
            holidays = loadHolidays();
            ics.holidays = &holidays;
        }
        out.PutUtf8(BuildIcs(ics, [&out](const std::string& gbk) { return out.Utf8(gbk); }),
                    ColorRole::Black, false);
        return 0;
    }
    if (args.bLunar) {
        out.Put(FormatDate(FindLunar(args)));
        out.NewLine();
        return 0;
    }
    if (args.bLeap)
        throw BadInput{"--leap goes with --lunar (zelcal -h shows the usage)"};
    if (args.bHolidays) {
        if (args.bTsv || args.values.size() != 1)
            throw BadInput{"--holidays needs YEAR (or goes with --ics; zelcal -h shows the usage)"};
        PrintHolidayYear(out, CheckYear(args.values[0], "year"), loadHolidays());
        return 0;
    }
    const CHolidaySchedule holidays = loadHolidays();

    if (args.values.size() == 1) {
        if (ParseNumber(args.values[0]))
            throw BadInput{"'" + ShowArgument(args.values[0]) +
                           "' alone is neither YYYY-MM-DD nor YEAR MONTH"};
        DayDate date = ParseDate(args.values[0]);
        args.bTsv ? PrintDayTsv(out, date, holidays) : PrintDay(out, date, holidays);
        return 0;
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
        PrintMonthTsv(out, year, month, holidays);
    else
        PrintMonth(out, year, month, year == today.nYear && month == today.nMonth ? today.nDay : 0,
                   holidays);
    return 0;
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
        int status = 0;
        if (args.bHelp) {
            text = converter.Convert(kUsage + HolidayUsage()) + IcsUsage();
        } else if (args.bVersion) {
            text = std::string("zelcal ") + ZEL_VERSION_TEXT + "\n";
        } else {
            bool toTerminal = args.outputPath.empty() || args.outputPath == "-";
            COutput out(converter, toTerminal && !args.bTsv && UseColors(standardOutput),
                        UseTrueColor());
            status = Run(args, out, [&] { return LoadHolidays(converter, standardError); });
            text = out.Text();
        }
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
