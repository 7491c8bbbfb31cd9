#include "output_file.h"

#include "shown_argument.h"

#ifdef _WIN32
#include "file_write.h"
#else
#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#endif

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    throw OutputFailed{"cannot write " + ShowArgument(path) + ": " + reason};
}

bool IsReservedDevice(std::string_view name)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    std::string text;
    for (char c : name)
        text += upper(c);
    if (text == "CON" || text == "PRN" || text == "AUX" || text == "NUL")
        return true;
    return text.size() == 4 && (text.rfind("COM", 0) == 0 || text.rfind("LPT", 0) == 0) &&
           text[3] >= '1' && text[3] <= '9';
}

} // namespace

std::string WindowsNameFault(std::string_view path)
{
    for (std::string_view device : {"\\\\.\\", "//./"}) {
        if (path.substr(0, device.size()) == device)
            return "the name is in the device namespace";
    }
    for (std::string_view local : {"\\\\?\\", "//?/"}) {
        if (path.substr(0, local.size()) == local)
            path.remove_prefix(local.size());
    }
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (path.find(':', drive ? 2 : 0) != std::string_view::npos)
        return "a ':' in a file name names a stream of another file";
    const std::size_t slash = path.find_last_of("\\/");
    const std::string_view name =
        slash == std::string_view::npos ? path.substr(drive ? 2 : 0) : path.substr(slash + 1);
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    if (base != name && IsReservedDevice(base))
        return "the name stands for the device " + std::string(base);
    return {};
}

#ifdef _WIN32

namespace {

// "CON" or "CONOUT$", in any case: this process's console.
bool IsConsoleName(std::string_view path)
{
    std::string text;
    for (char c : path)
        text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text == "CON" || text == "CONOUT$";
}

} // namespace

void WriteOutputFile(const std::string& path, const std::string& bytes)
{
    if (const std::string fault = WindowsNameFault(path); !fault.empty())
        Fail(path, fault);
    // The console takes characters, not bytes in its code page.
    const DWORD error =
        IsConsoleName(path) ? win32::WriteConsoleUtf8(bytes) : win32::WriteWholeFile(path, bytes);
    if (error != 0)
        Fail(path, win32::ErrorText(error));
}

#else

namespace {

constexpr int kMaxLinks = 40;         // as the kernel's own limit on a path's links
constexpr mode_t kNewFileMode = 0666; // less the umask, as any new file

// Owns a file descriptor.
class CFd {
public:
    explicit CFd(int fd) : m_nFd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;

    int Get() const { return m_nFd; }
    void Reset(int fd)
    {
        Close();
        m_nFd = fd;
    }
    // False (errno set) when the close itself failed.
    bool Close()
    {
        int fd = m_nFd;
        m_nFd = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int m_nFd;
};

// 0 or errno.
int WriteAll(int fd, std::string_view bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The folder part of a path with its final slash ("" for a bare name).
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a write to path lands: the file at the end of its links. A link that
// points nowhere yet names the file it would create. 0 or errno.
int FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0;; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        if (hop == kMaxLinks)
            return ELOOP;
        std::string link(PATH_MAX, '\0');
        ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        link.resize(static_cast<size_t>(length));
        target = link[0] == '/' ? link : FolderOf(target) + link;
    }
}

// The system's calls of the whole-file write; mode is the replaced file's,
// or the usual one (less the umask) for a new file.
class CWholeFileOps {
public:
    using String = std::string;
    using Error = int;
    struct File {
        CFd fd{-1};
    };

    explicit CWholeFileOps(const struct stat* replaced) : m_pReplaced(replaced) {}

    static String FolderOf(const String& path) { return ::FolderOf(path); }
    Error CreateNew(const String& path, File& file) const
    {
        const mode_t mode = m_pReplaced ? m_pReplaced->st_mode & 07777 : kNewFileMode;
        file.fd.Reset(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        return file.fd.Get() >= 0 ? 0 : errno;
    }
    static bool IsClash(Error error) { return error == EEXIST; }
    static Error WriteAll(File& file, std::string_view bytes)
    {
        return ::WriteAll(file.fd.Get(), bytes);
    }
    Error Finish(File& file) const
    {
        // open's mode passed through the umask; a replaced file keeps its own.
        if (m_pReplaced && fchmod(file.fd.Get(), m_pReplaced->st_mode & 07777) != 0)
            return errno;
        return fsync(file.fd.Get()) == 0 ? 0 : errno;
    }
    static Error Close(File& file) { return file.fd.Close() ? 0 : errno; }
    static Error Replace(const String& temporary, const String& target)
    {
        return rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    }
    static void Remove(const String& path) { unlink(path.c_str()); }
    static Error ClashError() { return EEXIST; }

private:
    const struct stat* m_pReplaced;
};

// A complete new file beside target, then renamed over it. 0 or errno.
int ReplaceWhole(const std::string& target, const std::string& bytes, const struct stat* replaced)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t seed = (static_cast<std::uint64_t>(getpid()) << 32) ^
                               static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull ^
                               static_cast<std::uint64_t>(now.tv_nsec);
    CWholeFileOps ops(replaced);
    return whole_file::WriteViaTemporary(ops, target, bytes, seed);
}

// Straight into what path names (a device, a fifo). 0 or errno.
int WriteInPlace(const std::string& path, const std::string& bytes)
{
    CFd file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno;
    int error = WriteAll(file.Get(), bytes);
    if (!file.Close() && error == 0)
        error = errno;
    return error;
}

} // namespace

void WriteOutputFile(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        Fail(path, std::strerror(ENOENT));
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // /dev/stdout, a fifo: opened through its links as they are, which
        // also takes the kernel's own links such as /proc/self/fd/1. A
        // folder fails here (EISDIR).
        if (int error = WriteInPlace(path, bytes))
            Fail(path, std::strerror(error));
        return;
    }
    std::string target;
    int error = FollowLinks(path, target);
    if (error == 0) {
        bool exists = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        error = ReplaceWhole(target, bytes, exists ? &info : nullptr);
    }
    if (error != 0)
        Fail(path, std::strerror(error));
}

#endif
