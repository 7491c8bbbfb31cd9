/*
 * Finds the user's holiday and own-day files in the places the system names, and loads them with
 * every fault tagged by its path. UserFileFolders gives the program's folder, then the user's zel
 * folder, dropping any the system could not name. HolidayFilePaths lists in each folder its yearly
 * files by year, then kHolidayFileName. The loaders hand each path to ReadEachFile, which skips
 * missing files, turns read failures into faults, and gives each readable file's bytes to a
 * parser. The parsed files keep the order of the paths, which decides which source wins.
 */
#include "user_files.h"

#include "text_bytes.h"

#include <algorithm>
#include <utility>

namespace {

bool EndsWithJson(std::string_view name)
{
    constexpr std::string_view kJson = ".json";
    // Only the name's character is lowered, since kJson is already lower case, so "2026.JSON" and
    // "2026.Json" both match; a name shorter than five characters never matches.
    if (name.size() < kJson.size())
        return false;
    // Windows names ignore case, and a yearly file saved as 2027.JSON is one.
    return std::equal(kJson.begin(), kJson.end(), name.end() - kJson.size(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); });
}

} // namespace

bool IsYearlyFileName(std::string_view name)
{
    // Nine characters are four and ".json", so "27.json" and "20270.json" fail on length, and
    // "abcd.json" or "x2027.json" fail the digit test.
    return name.size() == 9 && EndsWithJson(name) && IsDigits(name.substr(0, 4));
}

std::vector<std::string> UserFileFolders()
{
    std::vector<std::string> folders;
    // The program's folder comes first so that, applied in this order, the user's folder's files
    // come later and win.
    for (std::string folder : {ProgramFileFolder(), UserZelFolder()}) {
        if (!folder.empty())
            folders.push_back(std::move(folder));
    }
    return folders;
}

std::vector<std::string> HolidayFilePaths()
{
    return HolidayFilePaths(UserFileFolders());
}

std::vector<std::string> HolidayFilePaths(const std::vector<std::string>& folders)
{
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        std::vector<std::string> yearly;
        for (const std::string& name : FileNamesIn(folder)) {
            if (IsYearlyFileName(name))
                yearly.push_back(name);
        }
        // Every yearly name is four digits and ".json", so sorting the bytes sorts by year:
        // "2026.JSON" comes before "2027.json".
        std::sort(yearly.begin(), yearly.end());
        for (const std::string& name : yearly)
            paths.push_back(folder + name);
        // Listed even when absent; ReadEachFile skips a missing file without a fault.
        paths.push_back(folder + kHolidayFileName);
    }
    return paths;
}

std::string UserHolidayFilePath()
{
    const std::string folder = UserZelFolder();
    // No folder gives an empty path, not a bare file name.
    return folder.empty() ? folder : folder + kHolidayFileName;
}

HolidayFile ReadHolidaySource(std::string_view path, std::string_view bytes, const Utf8ToGbk& toGbk)
{
    bool json = EndsWithJson(path);
    if (path.empty()) {
        // With no path, any leading blanks or UTF-8 byte-order-mark bytes are passed over; text
        // that is all blanks has no '{' and is read as lines.
        const size_t start = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF"); // and a UTF-8 BOM
        json = start != std::string_view::npos && bytes[start] == '{';
    }
    return json ? ReadHolidayJson(bytes, toGbk) : ReadHolidayFile(bytes, toGbk);
}

namespace {

// Each file of paths that exists, read by readFile(path, bytes), which
// returns the file's line faults; a file the system would not give is a
// fault of its own.
template <class ReadFile>
std::vector<UserFileFault> ReadEachFile(const std::vector<std::string>& paths, ReadFile readFile)
{
    std::vector<UserFileFault> faults;
    for (const std::string& path : paths) {
        const UserFileRead read = ReadUserFile(path);
        if (read.result == FileRead::Missing)
            continue;
        if (read.result != FileRead::Read) {
            // A file too large or refused has no line, so nLine is 0 and reason is empty.
            faults.push_back({path, 0, read.result, {}, read.error});
            continue;
        }
        // A readable file's faults are its lines', each keeping its line number.
        for (const HolidayFault& fault : readFile(path, read.bytes))
            faults.push_back({path, fault.nLine, FileRead::Read, fault.reason, {}});
    }
    return faults;
}

} // namespace

UserHolidays LoadUserHolidays(const std::vector<std::string>& paths, const Utf8ToGbk& toGbk)
{
    UserHolidays loaded;
    std::vector<HolidayFile> files;
    // Missing and unreadable files add nothing to files, so files keeps the order of the paths
    // that were read.
    loaded.faults = ReadEachFile(paths, [&](const std::string& path, const std::string& bytes) {
        files.push_back(ReadHolidaySource(path, bytes, toGbk));
        return files.back().faults;
    });
    loaded.schedule.Merge(files);
    return loaded;
}

std::vector<std::string> OwnDaysFilePaths()
{
    std::vector<std::string> paths;
    for (const std::string& folder : UserFileFolders())
        paths.push_back(folder + kOwnDaysFileName);
    return paths;
}

std::string UserOwnDaysFilePath()
{
    const std::string folder = UserZelFolder();
    return folder.empty() ? folder : folder + kOwnDaysFileName;
}

UserOwnDays LoadUserOwnDays(const std::vector<std::string>& paths, const Utf8ToGbk& toGbk)
{
    UserOwnDays loaded;
    std::vector<OwnDay> days;
    loaded.faults = ReadEachFile(paths, [&](const std::string&, const std::string& bytes) {
        OwnDaysFile file = ReadOwnDaysFile(bytes, toGbk);
        // The path goes unused: own-day files have one format, and their days are appended in file
        // order.
        days.insert(days.end(), file.days.begin(), file.days.end());
        return file.faults;
    });
    loaded.days = COwnDays(std::move(days));
    return loaded;
}
