// zelcal.exe writing to a console of its own: the screen holds the Chinese
// texts (UTF-16, so any code page shows them), with or without colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 120000; // emulated 32-bit start-ups can be slow

class ZelcalConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runner's own console (or none) is replaced by a fresh one.
        FreeConsole();
        ASSERT_TRUE(AllocConsole());
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        m_hScreen =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(m_hScreen, INVALID_HANDLE_VALUE);
        m_hInput =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherit, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(m_hInput, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        if (m_hScreen != INVALID_HANDLE_VALUE)
            CloseHandle(m_hScreen);
        if (m_hInput != INVALID_HANDLE_VALUE)
            CloseHandle(m_hInput);
        FreeConsole();
    }

    // Puts text into the console's input as keys pressed and released, as a
    // paste arrives; L'\x1A' is Ctrl+Z.
    bool Type(const std::wstring& text)
    {
        std::vector<INPUT_RECORD> records;
        for (wchar_t ch : text) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            key.wRepeatCount = 1;
            key.uChar.UnicodeChar = ch;
            key.wVirtualKeyCode = ch == L'\r' ? VK_RETURN : ch == L'\x1A' ? 'Z' : 0;
            key.dwControlKeyState = ch == L'\x1A' ? LEFT_CTRL_PRESSED : 0;
            key.bKeyDown = TRUE;
            records.push_back(record);
            key.bKeyDown = FALSE;
            records.push_back(record);
        }
        DWORD written = 0;
        return WriteConsoleInputW(m_hInput, records.data(), static_cast<DWORD>(records.size()),
                                  &written) &&
               written == records.size();
    }

    // Runs zelcal.exe with the console as its standard output (and, with
    // consoleInput, as its standard input); its exit code.
    DWORD RunZelcal(const std::wstring& arguments, bool noColor, bool consoleInput = false)
    {
        SetEnvironmentVariableW(L"NO_COLOR", noColor ? L"1" : nullptr);
        SetEnvironmentVariableW(L"TERM", nullptr);
        wchar_t path[MAX_PATH];
        DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring exe(path, length);
        exe = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"zelcal.exe";
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        // Standard output and error are the console's screen itself.
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = consoleInput ? m_hInput : nullptr;
        startup.hStdOutput = m_hScreen;
        startup.hStdError = m_hScreen;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            nullptr, &startup, &process))
            return 0xFFFFFFFF;
        DWORD code = 0xFFFFFFFE;
        if (WaitForSingleObject(process.hProcess, kWaitMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        else
            TerminateProcess(process.hProcess, code); // one still waiting for input
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }

    // The screen's rows up to the cursor, each as its characters.
    std::vector<std::wstring> Rows()
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        std::vector<std::wstring> rows;
        if (!GetConsoleScreenBufferInfo(m_hScreen, &info))
            return rows;
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(m_hScreen, row.data(), info.dwSize.X, COORD{0, y}, &read);
            row.resize(read);
            rows.push_back(row);
        }
        return rows;
    }

    // The attribute of the first cell that shows ch, or 0.
    WORD AttributeOf(wchar_t ch)
    {
        std::vector<std::wstring> rows = Rows();
        for (size_t y = 0; y < rows.size(); ++y) {
            size_t x = rows[y].find(ch);
            if (x == std::wstring::npos)
                continue;
            WORD attribute = 0;
            DWORD read = 0;
            ReadConsoleOutputAttribute(m_hScreen, &attribute, 1,
                                       COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}, &read);
            return attribute;
        }
        return 0;
    }

    // Whether this console interprets escape sequences in virtual-terminal mode.
    bool ConsoleReadsSequences()
    {
        DWORD mode = 0;
        if (!GetConsoleMode(m_hScreen, &mode) ||
            !SetConsoleMode(m_hScreen, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
            return false;
        const wchar_t probe[] = L"\x1b[0m<probe>\n";
        DWORD written = 0;
        WriteConsoleW(m_hScreen, probe, static_cast<DWORD>(wcslen(probe)), &written, nullptr);
        SetConsoleMode(m_hScreen, mode);
        return ScreenHolds(L"<probe>") && !ScreenHolds(L"[0m<probe>");
    }

    // Blanks the screen and puts the cursor home.
    bool Clear()
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!GetConsoleScreenBufferInfo(m_hScreen, &info))
            return false;
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD written = 0;
        return FillConsoleOutputCharacterW(m_hScreen, L' ', cells, COORD{0, 0}, &written) &&
               SetConsoleCursorPosition(m_hScreen, COORD{0, 0});
    }

    // A UTF-8 file's lines as UTF-16.
    static std::vector<std::wstring> FileLines(const std::wstring& path)
    {
        std::vector<std::wstring> lines;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return lines;
        std::string bytes(1 << 20, '\0');
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        bytes.resize(read);
        std::wstring text(bytes.size(), L'\0');
        text.resize(static_cast<size_t>(
            MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                text.data(), static_cast<int>(text.size()))));
        for (size_t from = 0; from < text.size();) {
            const size_t end = text.find(L'\n', from);
            lines.push_back(text.substr(from, end - from));
            from = end == std::wstring::npos ? text.size() : end + 1;
        }
        return lines;
    }

    // Columns a text takes where East Asian wide characters take two.
    static int Columns(const std::wstring& text)
    {
        int columns = 0;
        for (wchar_t ch : text) {
            const bool wide = (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF) ||
                              (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
                              (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
                              (ch >= 0xFFE0 && ch <= 0xFFE6);
            columns += wide ? 2 : 1;
        }
        return columns;
    }

    static std::wstring Trimmed(std::wstring text)
    {
        while (!text.empty() && (text.back() == L' ' || text.back() == L'\0'))
            text.pop_back();
        return text;
    }

    bool ScreenHolds(const std::wstring& text)
    {
        for (const std::wstring& row : Rows())
            if (Squeezed(row).find(Squeezed(text)) != std::wstring::npos)
                return true;
        return false;
    }

    // Wide characters take two cells; some consoles read them back twice.
    static std::wstring Squeezed(const std::wstring& text)
    {
        std::wstring out;
        for (wchar_t ch : text)
            if (out.empty() || ch < 0x2E80 || out.back() != ch)
                out += ch;
        return out;
    }

    HANDLE m_hScreen = INVALID_HANDLE_VALUE;
    HANDLE m_hInput = INVALID_HANDLE_VALUE;
};

TEST_F(ZelcalConsole, MonthAndDayReachTheScreenAsUnicode)
{
    ASSERT_EQ(RunZelcal(L"2009 4", true), 0u);
    EXPECT_TRUE(ScreenHolds(L"公元 2009 年 4 月  建国60年 农历己丑年 【牛】"));
    EXPECT_TRUE(ScreenHolds(L"愚人节"));
    EXPECT_FALSE(ScreenHolds(L"[0m")) << "no colour sequences with NO_COLOR";

    ASSERT_EQ(RunZelcal(L"--lunar 2009 5 1 --leap", true), 0u);
    EXPECT_TRUE(ScreenHolds(L"2009-06-23"));
}

TEST_F(ZelcalConsole, ErrorsReachTheConsoleToo)
{
    EXPECT_EQ(RunZelcal(L"2009 13", true), 2u);
    EXPECT_TRUE(ScreenHolds(L"zelcal: month 13 is not in 1..12"));
}

// -o CON names the console: the text reaches the screen as characters, as
// standard output's does, whatever the console's code page.
TEST_F(ZelcalConsole, OutputToConReachesTheScreen)
{
    ASSERT_EQ(RunZelcal(L"2009 4 -o CON", true), 0u);
    EXPECT_TRUE(ScreenHolds(L"公元 2009 年 4 月  建国60年 农历己丑年 【牛】"));
}

// The year view on a console 80 cells wide: each line of the UTF-8 output
// (-o FILE) takes one row of the screen, none wrapped, in the same order, and
// fits 80 columns with wide characters counted twice.
TEST_F(ZelcalConsole, YearFitsEightyColumns)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(m_hScreen, &info));
    SMALL_RECT window{0, 0, 79, static_cast<SHORT>(std::min<int>(info.srWindow.Bottom, 24))};
    SetConsoleWindowInfo(m_hScreen, TRUE, &window);
    ASSERT_TRUE(SetConsoleScreenBufferSize(m_hScreen, COORD{80, 500}));

    wchar_t folder[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring path = std::wstring(folder) + L"zelcal_year_test.txt";
    for (const wchar_t* year : {L"2026", L"2101"}) {
        SCOPED_TRACE(year);
        ASSERT_EQ(RunZelcal(std::wstring(year) + L" -o \"" + path + L"\"", true), 0u);
        const std::vector<std::wstring> lines = FileLines(path);
        DeleteFileW(path.c_str());
        ASSERT_GT(lines.size(), 6u * 6); // a title, the weekdays and four weeks a row of months
        ASSERT_TRUE(Clear());
        ASSERT_EQ(RunZelcal(year, true), 0u);
        std::vector<std::wstring> rows = Rows();
        if (!rows.empty() && Trimmed(rows.back()).empty())
            rows.pop_back(); // the cursor's row after the last line
        ASSERT_EQ(rows.size(), lines.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::wstring row = Squeezed(Trimmed(rows[i]));
            EXPECT_EQ(row, Squeezed(lines[i])) << i;
            // Wine's console gives a wide character one cell, Windows' two:
            // what reached the screen must fit 80 either way.
            EXPECT_LE(Columns(row), 80) << i;
        }
    }
}

// A holiday line pasted into the console reaches --check-holidays - as the
// characters typed, whatever the code page (the console's bytes would lose
// them under 1252), up to Ctrl+Z.
TEST_F(ZelcalConsole, PastedTextIsReadAsUnicode)
{
    ASSERT_TRUE(Type(L"2027-01-01 休 元旦节 2027-01-01\r\x1A\r"));
    ASSERT_EQ(RunZelcal(L"--check-holidays -", true, true), 0u);
    EXPECT_TRUE(ScreenHolds(L"ok: 1 天"));
}

// So do own days pasted into --check-days -, given back as the file's lines
// (the input's own echo has 5/4).
TEST_F(ZelcalConsole, PastedOwnDaysAreReadAsUnicode)
{
    ASSERT_TRUE(Type(L"农历 闰4-30 爷爷忌日\r公历 5/4 结婚纪念日 1998\r\x1A\r"));
    ASSERT_EQ(RunZelcal(L"--check-days -", true, true), 0u);
    EXPECT_TRUE(ScreenHolds(L"公历 5-4 结婚纪念日 1998"));
    EXPECT_TRUE(ScreenHolds(L"ok: 2 个纪念日"));
}

// Colours go through the console's virtual-terminal mode: the sequences are
// read, never shown. Wine 8's console takes the mode but shows the sequences
// as text; there this test cannot judge the colours and says so.
TEST_F(ZelcalConsole, ColoursAreAttributesNotText)
{
    if (!ConsoleReadsSequences())
        GTEST_SKIP() << "this console shows escape sequences as text";
    SetEnvironmentVariableW(L"COLORTERM", nullptr);
    ASSERT_EQ(RunZelcal(L"2009 4", false), 0u);
    EXPECT_TRUE(ScreenHolds(L"公元 2009 年 4 月"));
    EXPECT_FALSE(ScreenHolds(L"[0m"));
    // Sunday's heading is red, Saturday's green.
    const WORD rgb = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
    EXPECT_EQ(AttributeOf(L'日') & rgb, FOREGROUND_RED);
    EXPECT_EQ(AttributeOf(L'六') & rgb, FOREGROUND_GREEN);
}

} // namespace
