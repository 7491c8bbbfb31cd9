// The user's files on Linux: the program's folder from /proc/self/exe, the
// user's under ${XDG_CONFIG_HOME:-~/.config}/zel/.
#include "user_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

std::string ProgramFileFolder()
{
    // Neither a failed read nor a target that fills the 4096 bytes gives a usable path, since
    // readlink adds no NUL and a full buffer may be cut short.
    std::string program(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<size_t>(length) >= program.size())
        return {};
    program.resize(static_cast<size_t>(length));
    // Keeps everything through the last '/', e.g. "/opt/zel/zelcal" gives "/opt/zel/".
    return program.substr(0, program.rfind('/') + 1);
}

std::string UserZelFolder()
{
    // XDG: a relative XDG_CONFIG_HOME is invalid and ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute value counts; an empty or relative one falls back to HOME.
    if (config && *config == '/')
        return std::string(config) + "/zel/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/zel/";
    return {};
}

std::vector<std::string> FileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // The directory is closed on every return by the unique_ptr.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    return names;
}

UserFileRead ReadUserFile(const std::string& path)
{
    UserFileRead read;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        // No such file, or a path through something that is not a folder, counts as Missing, which
        // is no fault.
        if (errno == ENOENT || errno == ENOTDIR)
            return read; // Missing
        read.result = FileRead::Failed;
        read.error = std::strerror(errno);
        return read;
    }
    char buffer[64 * 1024];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // Checked before appending, so a file of exactly kMaxUserFileBytes is read, and one byte
        // more gives TooLarge with no bytes kept.
        if (read.bytes.size() + count > kMaxUserFileBytes) {
            read.bytes.clear();
            read.result = FileRead::TooLarge;
            return read;
        }
        read.bytes.append(buffer, count);
    }
    // A folder opens on Linux but fails to read, so it ends here as Failed with the system's
    // error.
    if (std::ferror(file.get())) {
        read.bytes.clear();
        read.result = FileRead::Failed;
        read.error = std::strerror(errno);
        return read;
    }
    read.result = FileRead::Read;
    return read;
}
