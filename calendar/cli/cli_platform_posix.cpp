// zelcal's system side on Linux: UTF-8 streams as they are, iconv for GBK.
#include "cli_platform.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// iconv_open's failure value, (iconv_t)-1, to compare descriptors against.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

} // namespace

// Standard output by default; the constructor switches descriptor and FILE to standard error.
// nErrno keeps the last write's error for ErrorText.
struct CStandardStream::State {
    int nFd = STDOUT_FILENO;
    std::FILE* pFile = stdout;
    int nErrno = 0;
};

CStandardStream::CStandardStream(StandardStream which) : m_pState(std::make_unique<State>())
{
    if (which == StandardStream::Error) {
        m_pState->nFd = STDERR_FILENO;
        m_pState->pFile = stderr;
    }
}

CStandardStream::~CStandardStream() = default;

bool CStandardStream::IsTerminal() const
{
    return isatty(m_pState->nFd) != 0;
}

bool CStandardStream::EnableColors()
{
    return true;
}

bool CStandardStream::Write(const std::string& utf8)
{
    // errno is cleared so a failure that sets none is reported as EIO, not a stale code; the flush
    // makes a failure show at once.
    errno = 0;
    std::fwrite(utf8.data(), 1, utf8.size(), m_pState->pFile);
    if (std::fflush(m_pState->pFile) == 0 && !std::ferror(m_pState->pFile))
        return true;
    m_pState->nErrno = errno != 0 ? errno : EIO;
    return false;
}

std::string CStandardStream::ErrorText() const
{
    return std::strerror(m_pState->nErrno);
}

struct CGbkToUtf8::State {
    // A failed open leaves kNoConverter, which IsOpen reports and the destructor skips.
    iconv_t cd = iconv_open("UTF-8", "GBK");
    ~State()
    {
        if (cd != kNoConverter)
            iconv_close(cd);
    }
};

CGbkToUtf8::CGbkToUtf8() : m_pState(std::make_unique<State>()) {}
CGbkToUtf8::~CGbkToUtf8() = default;

bool CGbkToUtf8::IsOpen() const
{
    return m_pState->cd != kNoConverter;
}

std::string CGbkToUtf8::Convert(const std::string& gbk) const
{
    std::string out;
    std::vector<char> in(gbk.begin(), gbk.end());
    char* src = in.data();
    size_t srcLeft = in.size();
    char buffer[256];
    // Resets the conversion state before each text.
    iconv(m_pState->cd, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t done = iconv(m_pState->cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // E2BIG only means the 256-byte buffer filled, so the loop goes on; any other error costs
        // one input byte, written as '?'.
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++src;
            --srcLeft;
        }
    }
    return out;
}

bool GbkFromUtf8(std::string_view utf8, std::string& gbk)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == kNoConverter)
        return false;
    std::string in(utf8);
    // Each UTF-8 character has at least one byte and GBK at most two, so twice the input is room
    // enough; the resize keeps what was written, on failure the part converted before it.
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

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

UserFileRead ReadStandardInput()
{
    UserFileRead read;
    char buffer[64 * 1024];
    for (;;) {
        // A read cut by a signal is retried; on failure or too much input the bytes are cleared,
        // so text comes back only with FileRead::Read.
        ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            read.result = FileRead::Failed;
            read.error = std::strerror(errno);
            read.bytes.clear();
            return read;
        }
        if (count == 0)
            break;
        read.bytes.append(buffer, static_cast<size_t>(count));
        if (read.bytes.size() > kMaxUserFileBytes) {
            read.result = FileRead::TooLarge;
            read.bytes.clear();
            return read;
        }
    }
    read.result = FileRead::Read;
    return read;
}
