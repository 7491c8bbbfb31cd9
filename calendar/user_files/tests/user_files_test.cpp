// The user's files on Linux: the places, the yearly files found there, and
// each fault of loading them tagged with its file.
#include "user_files.h"

#include "utf8_to_gbk.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed with all in it at the end.
class CScratch {
public:
    CScratch()
    {
        std::string path = (fs::temp_directory_path() / "user_files_test.XXXXXX").string();
        if (mkdtemp(path.data()))
            m_path = path;
    }
    ~CScratch()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = m_path + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// An environment variable set (or, with nullptr, unset) for one scope.
class CEnvironment {
public:
    CEnvironment(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_bHadOld = old != nullptr;
        if (old)
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~CEnvironment() { m_bHadOld ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_bHadOld = false;
};

const std::string kHolidayFile = U8(u8"节假日.txt");

TEST(UserFiles, Places)
{
    const std::string program = ProgramFileFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
    EXPECT_TRUE(fs::exists(program + "zel_user_files_tests"));

    struct Case {
        const char* config; // XDG_CONFIG_HOME
        const char* home;
        std::string folder;
    } const cases[] = {
        {"/cfg", "/home/u", "/cfg/zel/"},
        {nullptr, "/home/u", "/home/u/.config/zel/"},
        {"relative", "/home/u", "/home/u/.config/zel/"}, // not absolute: ignored
        {"", "/home/u", "/home/u/.config/zel/"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        const CEnvironment config("XDG_CONFIG_HOME", c.config);
        const CEnvironment home("HOME", c.home);
        EXPECT_EQ(UserZelFolder(), c.folder);
        EXPECT_EQ(UserHolidayFilePath(), c.folder.empty() ? "" : c.folder + kHolidayFile);
        EXPECT_EQ(UserOwnDaysFilePath(), c.folder.empty() ? "" : c.folder + U8(u8"纪念日.txt"));
        std::vector<std::string> expected = {program};
        if (!c.folder.empty())
            expected.push_back(c.folder);
        EXPECT_EQ(UserFileFolders(), expected);
    }
}

// Four digits and .json (in any case), by year, then the holiday file.
TEST(UserFiles, YearlyFilesBeforeTheHolidayFile)
{
    CScratch config;
    for (const char* name : {"2027.json", "2026.JSON", "27.json", "2027.json.bak", "abcd.json",
                             "20270.json", "x2027.json", "2025.txt"})
        config.Write(std::string("zel/") + name, "{}");
    const CEnvironment env("XDG_CONFIG_HOME", config.Path().c_str());
    const std::string zel = config.Path() + "/zel/";
    const std::vector<std::string> paths = HolidayFilePaths();
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths.front(), ProgramFileFolder() + kHolidayFile);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 3, paths.end()),
              (std::vector<std::string>{zel + "2026.JSON", zel + "2027.json", zel + kHolidayFile}));
}

// Sources stack by kind (a year's notice or yearly file, then single lines),
// and within a kind the later file wins: the program's folder's files, then
// the user's. So a line in the program's folder beats the user's yearly
// file, and the user's line and yearly file beat the program's.
TEST(UserFiles, TheUserFolderWinsWithinAKind)
{
    const CScratch folder;
    // UTF-8 JSON of 2027's 元旦 with the days given.
    auto json = [](const std::string& days) {
        return U8(u8R"({"year":2027,"days":[)") + days + "]}";
    };
    auto day = [](const char* date, bool off) {
        return U8(u8R"({"name":"元旦","date":")") + date + R"(","isOffDay":)" +
               (off ? "true}" : "false}");
    };
    folder.Write("program/2027.json",
                 json(day("2027-01-01", true) + "," + day("2027-01-02", true)));
    folder.Write("program/" + kHolidayFile, U8(u8"2027-01-05\t休\t元旦\t2027-01-01\n"
                                               u8"2027-01-06\t休\t元旦\t2027-01-01\n"));
    folder.Write("user/2027.json", json(day("2027-01-01", true) + "," + day("2027-01-05", false)));
    folder.Write("user/" + kHolidayFile, U8(u8"2027-01-06\t班\t元旦\t2027-01-01\n"));
    const std::string program = folder.Path() + "/program/";
    const std::string user = folder.Path() + "/user/";
    const std::vector<std::string> paths = HolidayFilePaths({program, user});
    EXPECT_EQ(paths, (std::vector<std::string>{program + "2027.json", program + kHolidayFile,
                                               user + "2027.json", user + kHolidayFile}));
    const UserHolidays loaded = LoadUserHolidays(paths, IconvToGbk);
    EXPECT_TRUE(loaded.faults.empty());
    struct Case {
        int day;
        HolidayKind kind;
        const char* why;
    } const cases[] = {
        {1, HolidayKind::Off, "both yearly files"},
        {2, HolidayKind::None, "the user's yearly file replaced the program's year"},
        {5, HolidayKind::Off, "the program's line over the user's yearly file"},
        {6, HolidayKind::Work, "the user's line over the program's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const HolidayDay* found = loaded.schedule.Find(2027, 1, c.day);
        EXPECT_EQ(found ? found->kind : HolidayKind::None, c.kind);
    }
}

// Each fault names its file: a bad line with its number, a file too large or
// unreadable without one; a missing file is none, and a file of exactly the
// limit is read.
TEST(UserFiles, FaultsTaggedByFile)
{
    CScratch folder;
    const std::string day = U8(u8"2030-01-01\t休\t元旦节\n");
    std::string limit = day + "#";
    limit.resize(kMaxUserFileBytes - 1, 'x');
    limit += '\n';
    const std::string atLimit = folder.Write("limit.txt", limit);
    const std::string tooLarge = folder.Write("large.txt", limit + "\n");
    const std::string lines = folder.Write("lines.txt", U8(u8"2030-02-30\t休\t春节\n") + day);
    const std::string unreadable = folder.Path() + "/2031.json"; // a folder of that name
    fs::create_directory(unreadable);

    const UserHolidays loaded = LoadUserHolidays(
        {folder.Path() + "/missing.txt", atLimit, tooLarge, lines, unreadable}, IconvToGbk);
    ASSERT_EQ(loaded.faults.size(), 3u);
    EXPECT_EQ(loaded.faults[0].path, tooLarge);
    EXPECT_EQ(loaded.faults[0].read, FileRead::TooLarge);
    EXPECT_EQ(loaded.faults[0].nLine, 0);
    EXPECT_EQ(loaded.faults[1].path, lines);
    EXPECT_EQ(loaded.faults[1].read, FileRead::Read);
    EXPECT_EQ(loaded.faults[1].nLine, 1);
    EXPECT_EQ(loaded.faults[1].reason, "没有这一天");
    EXPECT_EQ(loaded.faults[2].path, unreadable);
    EXPECT_EQ(loaded.faults[2].read, FileRead::Failed);
    EXPECT_EQ(loaded.faults[2].nLine, 0);
    EXPECT_FALSE(loaded.faults[2].error.empty());
    const HolidayDay* found = loaded.schedule.Find(2030, 1, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, HolidayKind::Off);
}

// The own days of both places count, a day given in both once; each fault
// names its file.
TEST(UserFiles, OwnDaysOfEveryPlace)
{
    const CScratch folder;
    const std::string program =
        folder.Write("program/a.txt", U8(u8"农历 8-3 妈妈的生日 1956\n公历 5-4 结婚纪念日 1998\n"));
    const std::string user =
        folder.Write("user/b.txt", U8(u8"公历 5-4 结婚纪念日 1998\n农历 13-1 坏\n公历 1-2 某日\n"));
    const UserOwnDays loaded =
        LoadUserOwnDays({program, folder.Path() + "/missing.txt", user}, IconvToGbk);
    std::vector<std::string> names;
    for (const OwnDay& day : loaded.days.Days())
        names.push_back(day.name);
    EXPECT_EQ(names, (std::vector<std::string>{"妈妈的生日", "结婚纪念日", "某日"}));
    ASSERT_EQ(loaded.faults.size(), 1u);
    EXPECT_EQ(loaded.faults[0].path, user);
    EXPECT_EQ(loaded.faults[0].nLine, 2);
    EXPECT_EQ(loaded.faults[0].reason, "农历没有13月");
}

} // namespace
