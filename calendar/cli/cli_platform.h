// What zelcal needs of the system: its standard streams, its arguments, the
// conversions between GBK and UTF-8 and standard input. One file per system:
// cli_platform_win32.cpp and cli_platform_posix.cpp.
#pragma once

#include "user_files.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class StandardStream { Output, Error };

// Standard output or error. On Windows a console gets UTF-16, so the Chinese
// shows on any system language; a file or pipe gets the UTF-8 bytes, exactly
// as on Linux.
class CStandardStream {
public:
    explicit CStandardStream(StandardStream which);
    ~CStandardStream();
    CStandardStream(const CStandardStream&) = delete;
    CStandardStream& operator=(const CStandardStream&) = delete;

    bool IsTerminal() const;
    // Colours are escape sequences: true only where the terminal reads them.
    bool EnableColors();
    // False on failure, with ErrorText() telling why.
    bool Write(const std::string& utf8);
    std::string ErrorText() const;

private:
    struct State;
    std::unique_ptr<State> m_pState;
};

// GBK (code page 936 itself, whatever the system's) to UTF-8.
class CGbkToUtf8 {
public:
    CGbkToUtf8();
    ~CGbkToUtf8();
    CGbkToUtf8(const CGbkToUtf8&) = delete;
    CGbkToUtf8& operator=(const CGbkToUtf8&) = delete;

    // False where the system cannot convert GBK at all.
    bool IsOpen() const;
    // A byte that is no GBK becomes '?'.
    std::string Convert(const std::string& gbk) const;

private:
    struct State;
    std::unique_ptr<State> m_pState;
};

// UTF-8 to GBK; false for text that is no UTF-8 or that GBK cannot hold.
bool GbkFromUtf8(std::string_view utf8, std::string& gbk);

// The arguments as UTF-8, the program's name first. On Windows from the
// UTF-16 command line: the ANSI one loses what the code page cannot hold.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard input to its end, at most kMaxUserFileBytes. Text typed or pasted
// into a Windows console is taken as UTF-16 and ends at Ctrl+Z.
UserFileRead ReadStandardInput();
