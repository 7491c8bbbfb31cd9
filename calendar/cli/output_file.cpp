#include "output_file.h"

#include "shown_argument.h"

#ifdef _WIN32
#include "file_write.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    throw OutputFailed{"cannot write " + ShowArgument(path) + ": " + reason};
}

} // namespace

#ifdef _WIN32

void WriteOutputFile(const std::string& path, const std::string& bytes)
{
    if (DWORD error = win32::WriteWholeFile(path, bytes))
        Fail(path, win32::ErrorText(error));
}

#else

namespace {

constexpr int kTemporaryNameTries = 100; // each clash is another run of the same moment
constexpr int kMaxLinks = 40;            // as the kernel's own limit on a path's links
constexpr mode_t kNewFileMode = 0666;    // less the umask, as any new file

// Owns a file descriptor.
class CFd {
public:
    explicit CFd(int fd) : m_nFd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;

    int Get() const { return m_nFd; }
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
int WriteAll(int fd, const std::string& bytes)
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

// A name no other run picks at the same moment: the process id and a clock,
// mixed (splitmix64), then stepped on each clash.
std::string TemporaryName(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::string name = ".zelcal-";
    for (int shift = 28; shift >= 0; shift -= 4)
        name += "0123456789abcdef"[(z >> shift) & 0xF];
    return name;
}

// A complete new file beside target, then renamed over it; mode is the
// replaced file's, or the usual one for a new file. 0 or errno.
int ReplaceWhole(const std::string& target, const std::string& bytes, const struct stat* replaced)
{
    std::string folder = FolderOf(target);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t state = (static_cast<std::uint64_t>(getpid()) << 32) ^
                          static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull ^
                          static_cast<std::uint64_t>(now.tv_nsec);
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
        temporary = folder + TemporaryName(state);
        mode_t mode = replaced ? replaced->st_mode & 07777 : kNewFileMode;
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    CFd file(fd);
    int error = WriteAll(file.Get(), bytes);
    // open's mode passed through the umask; a replaced file keeps its own.
    if (error == 0 && replaced && fchmod(file.Get(), replaced->st_mode & 07777) != 0)
        error = errno;
    if (error == 0 && fsync(file.Get()) != 0)
        error = errno;
    if (!file.Close() && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.c_str());
    return error;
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
