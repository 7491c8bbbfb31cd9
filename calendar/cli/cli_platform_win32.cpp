// zelcal's system side on Windows: the console through UTF-16, the command
// line and the code page conversions through win32/.
#include "cli_platform.h"

#include "file_write.h"
#include "text.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr UINT kGbkCodePage = 936;
constexpr DWORD kConsoleChunk = 4096; // characters: old consoles refuse long writes and reads
constexpr wchar_t kConsoleEnd = 0x1A; // Ctrl+Z

} // namespace

// nOriginalMode is filled only when GetConsoleMode succeeds and is what the destructor restores if
// EnableColors changed the mode; nError holds the last failure for ErrorText.
struct CStandardStream::State {
    HANDLE hStream = nullptr;
    DWORD nError = 0;
    DWORD nOriginalMode = 0;
    bool bConsole = false;
    bool bModeChanged = false;

    // Stores the error and returns false, so a failing path can return it directly.
    bool Failed(DWORD error)
    {
        nError = error;
        return false;
    }
};

CStandardStream::CStandardStream(StandardStream which) : m_pState(std::make_unique<State>())
{
    m_pState->hStream =
        GetStdHandle(which == StandardStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    // GetConsoleMode succeeds only on a console handle, so one call both tests for a console and
    // reads the mode to restore.
    m_pState->bConsole = m_pState->hStream != nullptr &&
                         m_pState->hStream != INVALID_HANDLE_VALUE &&
                         GetConsoleMode(m_pState->hStream, &m_pState->nOriginalMode);
}

CStandardStream::~CStandardStream()
{
    if (m_pState->bModeChanged)
        SetConsoleMode(m_pState->hStream, m_pState->nOriginalMode);
}

bool CStandardStream::IsTerminal() const
{
    return m_pState->bConsole;
}

// Virtual-terminal mode reads the escape sequences (Windows 10 and later);
// elsewhere the text stays plain.
bool CStandardStream::EnableColors()
{
    State& s = *m_pState;
    if (!s.bConsole)
        return false;
    // Already on: nothing changed, so bModeChanged stays false and the destructor restores
    // nothing.
    if (s.nOriginalMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
        return true;
    s.bModeChanged =
        SetConsoleMode(s.hStream, s.nOriginalMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    return s.bModeChanged;
}

bool CStandardStream::Write(const std::string& utf8)
{
    State& s = *m_pState;
    s.nError = 0;
    if (s.hStream == nullptr || s.hStream == INVALID_HANDLE_VALUE)
        return s.Failed(ERROR_INVALID_HANDLE);
    if (s.bConsole) {
        const DWORD error = win32::WriteConsoleUtf8(s.hStream, utf8);
        return error == 0 || s.Failed(error);
    }
    // WriteFile may write less than asked, so the loop goes on from done; a write of zero bytes
    // would loop forever and is made a failure.
    for (size_t done = 0; done < utf8.size();) {
        DWORD written = 0;
        if (!WriteFile(s.hStream, utf8.data() + done, static_cast<DWORD>(utf8.size() - done),
                       &written, nullptr))
            return s.Failed(GetLastError());
        if (written == 0)
            return s.Failed(ERROR_WRITE_FAULT);
        done += written;
    }
    return true;
}

std::string CStandardStream::ErrorText() const
{
    return win32::ErrorText(m_pState->nError);
}

struct CGbkToUtf8::State {};

CGbkToUtf8::CGbkToUtf8() = default;
CGbkToUtf8::~CGbkToUtf8() = default;

bool CGbkToUtf8::IsOpen() const
{
    return IsValidCodePage(kGbkCodePage) != 0;
}

std::string CGbkToUtf8::Convert(const std::string& gbk) const
{
    return win32::NarrowUtf8(win32::Widen(gbk));
}

bool GbkFromUtf8(std::string_view utf8, std::string& gbk)
{
    return win32::GbkFromUtf8(utf8, gbk);
}

std::vector<std::string> CommandLineArguments(int, char**)
{
    std::vector<std::string> args;
    int count = 0;
    // argc and argv are ignored: the UTF-16 command line is split again and each argument narrowed
    // to UTF-8; if splitting fails the list is empty. LocalFree releases the array
    // CommandLineToArgvW allocates.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 0; i < count; ++i)
        args.push_back(win32::NarrowUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

UserFileRead ReadStandardInput()
{
    UserFileRead read;
    // Preset to Failed so every early return reports a failure with its error text.
    read.result = FileRead::Failed;
    HANDLE hInput = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (hInput == nullptr || hInput == INVALID_HANDLE_VALUE) {
        read.error = win32::ErrorText(ERROR_INVALID_HANDLE);
        return read;
    }
    if (GetConsoleMode(hInput, &mode)) {
        // Typed or pasted: the console's UTF-16, not its code page's bytes.
        std::wstring text;
        wchar_t buffer[kConsoleChunk];
        for (;;) {
            DWORD count = 0;
            if (!ReadConsoleW(hInput, buffer, kConsoleChunk, &count, nullptr)) {
                read.error = win32::ErrorText(GetLastError());
                return read;
            }
            // Whatever follows Ctrl+Z in the chunk is dropped and reading stops: a chunk of a, b,
            // c, Ctrl+Z, CR, LF keeps a, b, c.
            const wchar_t* end = std::find(buffer, buffer + count, kConsoleEnd);
            text.append(buffer, static_cast<size_t>(end - buffer));
            // This limit counts UTF-16 units; each unit becomes at least one UTF-8 byte, so
            // passing it means the bytes pass too, and the byte check below also catches text that
            // fits only in units.
            if (count == 0 || end != buffer + count || text.size() > kMaxUserFileBytes)
                break;
        }
        read.bytes = win32::NarrowUtf8(text);
    } else {
        char buffer[64 * 1024];
        for (;;) {
            DWORD count = 0;
            if (!ReadFile(hInput, buffer, sizeof buffer, &count, nullptr)) {
                DWORD error = GetLastError();
                if (error == ERROR_BROKEN_PIPE)
                    break; // the writer is done: the pipe's end
                read.error = win32::ErrorText(error);
                return read;
            }
            if (count == 0)
                break;
            read.bytes.append(buffer, count);
            // Stops after the chunk that passes the limit; the check below turns it into TooLarge.
            if (read.bytes.size() > kMaxUserFileBytes)
                break;
        }
    }
    if (read.bytes.size() > kMaxUserFileBytes) {
        read.bytes.clear();
        read.result = FileRead::TooLarge;
        return read;
    }
    read.result = FileRead::Read;
    return read;
}
