// zel's holiday files: found in the places, read through UTF-16 paths as
// other programs hold them, merged in order, and the start-up message that
// says what of them was not used.
#include "holiday_files.h"

#include "text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fresh folder under the temporary one, named outside any code page's
// reach, removed with its files at the end.
class CTempFolder {
public:
    CTempFolder()
    {
        wchar_t temp[MAX_PATH] = {};
        DWORD length = GetTempPathW(MAX_PATH, temp);
        EXPECT_GT(length, 0u);
        m_path = std::wstring(temp) + L"zel-假日-Ελ-" + std::to_wstring(GetCurrentProcessId());
        EXPECT_TRUE(CreateDirectoryW(m_path.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
    }
    ~CTempFolder()
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            if (!DeleteFileW(it->c_str()))
                RemoveDirectoryW(it->c_str());
        }
        RemoveDirectoryW(m_path.c_str());
    }
    std::wstring Folder(const std::wstring& name)
    {
        std::wstring folder = Path(name);
        EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        m_made.push_back(folder);
        return folder;
    }
    std::wstring Write(const std::wstring& name, const std::string& bytes)
    {
        std::wstring file = Path(name);
        HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(h);
        m_made.push_back(file);
        return file;
    }
    std::wstring Path(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_made;
};

// An environment variable set for one test.
class CEnvironment {
public:
    CEnvironment(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        wchar_t old[MAX_PATH];
        DWORD length = GetEnvironmentVariableW(name, old, MAX_PATH);
        m_bHadOld = length > 0 && length < MAX_PATH;
        if (m_bHadOld)
            m_old.assign(old, length);
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~CEnvironment() { SetEnvironmentVariableW(m_name, m_bHadOld ? m_old.c_str() : nullptr); }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    const wchar_t* m_name;
    std::wstring m_old;
    bool m_bHadOld = false;
};

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

std::string U8(const std::wstring& path)
{
    return win32::NarrowUtf8(path);
}

HolidayKind KindOn(const CHolidaySchedule& schedule, int year, int month, int day)
{
    const HolidayDay* found = schedule.Find(year, month, day);
    return found ? found->kind : HolidayKind::None;
}

} // namespace

// Beside the program, then %APPDATA%\zel\ (a folder named outside the code
// page): in each the yearly files of four digits by year, then 节假日.txt.
TEST(HolidayFilesTest, PlacesAndYearlyFiles)
{
    CTempFolder folder;
    const std::wstring appData = folder.Folder(L"用户 Ημέρα \U0001F4C5");
    const std::wstring zel = folder.Folder(L"用户 Ημέρα \U0001F4C5\\zel");
    for (const wchar_t* name :
         {L"2027.json", L"2026.JSON", L"27.json", L"2027.json.bak", L"abcd.json", L"20270.json"})
        folder.Write(std::wstring(L"用户 Ημέρα \U0001F4C5\\zel\\") + name, "{}");
    const CEnvironment env(L"APPDATA", appData);

    const std::string program = ProgramFileFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(UserZelFolder(), U8(zel) + "\\");
    EXPECT_EQ(UserHolidayFilePath(), U8(zel) + "\\" + Utf8(u8"节假日.txt"));
    const std::vector<std::string> paths = HolidayFilePaths();
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths.front(), program + Utf8(u8"节假日.txt"));
    EXPECT_EQ(std::vector<std::string>(paths.end() - 3, paths.end()),
              (std::vector<std::string>{U8(zel) + "\\2026.JSON", U8(zel) + "\\2027.json",
                                        U8(zel) + "\\" + Utf8(u8"节假日.txt")}));

    // Without APPDATA only the program's folder is left.
    SetEnvironmentVariableW(L"APPDATA", nullptr);
    EXPECT_EQ(UserHolidayFilePath(), "");
    EXPECT_EQ(HolidayFilePaths().back(), program + Utf8(u8"节假日.txt"));
}

// Twelve bad lines around two good ones: the good ones are used, the message
// names the file and line of the first ten and counts the other two.
TEST(HolidayFilesTest, BadLinesAreListedAndGoodOnesUsed)
{
    CTempFolder folder;
    std::string text = Utf8(u8"# 2030\n2030-01-01\t休\t元旦节\t2030-01-01\n");
    for (int i = 1; i <= 12; ++i)
        text += "day" + std::to_string(i) + Utf8(u8"\t休\t元旦节\n"); // lines 3..14
    text += Utf8(u8"2030-01-02\t班\t元旦节\t2030-01-01\n");
    const std::wstring file = folder.Write(L"节假日.txt", text);

    const UserHolidays loaded = LoadHolidaySchedule(
        {U8(folder.Path(L"没有.txt")), U8(file), U8(folder.Path(L"nowhere\\节假日.txt"))});
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1), HolidayKind::Off);
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 2), HolidayKind::Work);
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 2, 17), HolidayKind::Off); // built-in kept
    ASSERT_EQ(loaded.faults.size(), 12u);
    EXPECT_EQ(loaded.faults[0].nLine, 3);
    EXPECT_EQ(loaded.faults[0].path, U8(file));

    const std::wstring message = UserFileFaultMessage(loaded.faults);
    EXPECT_EQ(message.rfind(L"节假日文件中有以下错误，这些行未被采用，其余各行照常使用：", 0), 0u);
    for (int line = 3; line <= 12; ++line) {
        SCOPED_TRACE(line);
        EXPECT_NE(message.find(file + L" 第 " + std::to_wstring(line) + L" 行：不是日期"),
                  std::wstring::npos);
    }
    EXPECT_EQ(message.find(L"第 13 行"), std::wstring::npos);
    EXPECT_EQ(message.find(L"第 14 行"), std::wstring::npos);
    EXPECT_NE(message.find(L"另有 2 处错误"), std::wstring::npos);
    EXPECT_EQ(message.find(L"以下文件未被采用"), std::wstring::npos);
}

// Each line mends its own day: the later file's wins where both name one,
// 无 removes a built-in day, and the rest of the built-in data stays; clean
// files give no fault to tell.
TEST(HolidayFilesTest, LaterFilesLinesWin)
{
    CTempFolder folder;
    const std::wstring beside =
        folder.Write(L"beside.txt", Utf8(u8"\xEF\xBB\xBF"
                                         "2030-01-01\t休\t元旦节\r\n"
                                         "2030-01-02\t休\t元旦节\t2030-01-01\r\n"));
    const std::wstring user =
        folder.Write(L"user.txt", Utf8(u8"2030-01-02\t班\t元旦节\t2030-01-01\n"
                                       "2026-10-08\t休\t国庆节\t2026-10-01\n"
                                       "2026-02-17\t无\t春节\t2026-02-17\n"));

    const UserHolidays loaded = LoadHolidaySchedule({U8(beside), U8(user)});
    EXPECT_TRUE(loaded.faults.empty());
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1), HolidayKind::Off);
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 2), HolidayKind::Work);
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 10, 8), HolidayKind::Off);
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 2, 17), HolidayKind::None);
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 2, 16), HolidayKind::Off); // built-in kept
    EXPECT_EQ(UserFileFaultMessage(loaded.faults), L"");
}

// An editor that keeps the file open for writing lets others read it (as
// Notepad does while saving); only a program that shares nothing keeps zel out.
TEST(HolidayFilesTest, FilesHeldOpenByOthers)
{
    CTempFolder folder;
    const std::wstring file = folder.Write(L"节假日.txt", Utf8(u8"2030-01-01\t休\t元旦节\n"));
    struct Case {
        const char* name;
        DWORD access;
        DWORD share;
        bool bRead;
    } const cases[] = {
        {"held for writing", GENERIC_WRITE, FILE_SHARE_READ, true},
        {"held for writing, sharing all", GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
        {"held for deleting", DELETE, FILE_SHARE_READ, true},
        {"held sharing nothing", GENERIC_READ, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE hHeld =
            CreateFileW(file.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
        const UserHolidays loaded = LoadHolidaySchedule({U8(file)});
        CloseHandle(hHeld);
        EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1),
                  c.bRead ? HolidayKind::Off : HolidayKind::None);
        if (c.bRead) {
            EXPECT_TRUE(loaded.faults.empty());
            continue;
        }
        // Told with its file and the system's reason, without a line.
        ASSERT_EQ(loaded.faults.size(), 1u);
        EXPECT_EQ(loaded.faults[0].nLine, 0);
        EXPECT_EQ(loaded.faults[0].read, FileRead::Failed);
        EXPECT_FALSE(loaded.faults[0].error.empty());
        const std::wstring message = UserFileFaultMessage(loaded.faults);
        EXPECT_EQ(message, L"以下文件未被采用：\n\n" + file + L"：" +
                               win32::WidenUtf8(loaded.faults[0].error) + L"\n");
    }
}

// Up to 1 MiB a file is read; one byte more and the message says so in its
// own words, not in a system text about saving.
TEST(HolidayFilesTest, SizeLimit)
{
    CTempFolder folder;
    const std::string day = Utf8(u8"2030-01-01\t休\t元旦节\n");
    for (size_t size : {kMaxUserFileBytes, kMaxUserFileBytes + 1}) {
        SCOPED_TRACE(size);
        std::string text = day + "#";
        text.resize(size - 1, 'x');
        text += '\n';
        const std::wstring file = folder.Write(L"big" + std::to_wstring(size) + L".txt", text);
        const UserHolidays loaded = LoadHolidaySchedule({U8(file)});
        if (size <= kMaxUserFileBytes) {
            EXPECT_TRUE(loaded.faults.empty());
            EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1), HolidayKind::Off);
            continue;
        }
        EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1), HolidayKind::None);
        ASSERT_EQ(loaded.faults.size(), 1u);
        EXPECT_EQ(loaded.faults[0].read, FileRead::TooLarge);
        EXPECT_EQ(UserFileFaultMessage(loaded.faults),
                  L"以下文件未被采用：\n\n" + file + L"：文件超过 1 MiB\n");
    }
}

// Files that were not used and lines that were not each stand under a
// heading that says which; the files come first.
TEST(HolidayFilesTest, MessageTellsFilesFromLines)
{
    CTempFolder folder;
    const std::wstring lines =
        folder.Write(L"lines.txt", Utf8(u8"2030-01-01\t休\t元旦节\n2030-02-30\t休\t春节\n"));
    const std::wstring held = folder.Write(L"held.txt", Utf8(u8"2031-01-01\t休\t元旦节\n"));
    HANDLE hHeld = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    const UserHolidays loaded = LoadHolidaySchedule({U8(lines), U8(held)});
    CloseHandle(hHeld);
    ASSERT_EQ(loaded.faults.size(), 2u);

    const std::wstring message = UserFileFaultMessage(loaded.faults);
    const size_t filesHeading = message.find(L"以下文件未被采用：");
    const size_t heldEntry = message.find(held + L"：");
    const size_t linesHeading = message.find(L"这些行未被采用，其余各行照常使用");
    const size_t lineEntry = message.find(lines + L" 第 2 行：没有这一天");
    EXPECT_EQ(filesHeading, 0u) << win32::Narrow(message);
    EXPECT_LT(filesHeading, heldEntry);
    EXPECT_LT(heldEntry, linesHeading);
    EXPECT_LT(linesHeading, lineEntry);
    EXPECT_NE(lineEntry, std::wstring::npos);
}

// The own days' files are read the same way: their bad lines stand under a
// heading of their own, after the holiday files'.
TEST(HolidayFilesTest, OwnDaysFaultsFollowTheHolidayFiles)
{
    CTempFolder folder;
    const std::wstring holidays = folder.Write(L"holidays.txt", Utf8(u8"2030-02-30\t休\t春节\n"));
    const std::wstring own =
        folder.Write(L"own.txt", Utf8(u8"农历 8-3 妈妈的生日 1956\n农历 13-1 坏\n"));
    const UserOwnDays ownDays = LoadOwnDays({U8(own), U8(folder.Path(L"missing.txt"))});
    ASSERT_EQ(ownDays.days.Days().size(), 1u);
    EXPECT_EQ(ownDays.days.Days()[0].name, "妈妈的生日");
    ASSERT_EQ(ownDays.faults.size(), 1u);

    const UserHolidays loaded = LoadHolidaySchedule({U8(holidays)});
    const std::wstring message = UserFileFaultMessage(loaded.faults, ownDays.faults);
    const size_t holidayLine = message.find(holidays + L" 第 1 行：没有这一天");
    const size_t ownHeading = message.find(L"纪念日文件中有以下错误");
    const size_t ownLine = message.find(own + L" 第 2 行：农历没有13月");
    EXPECT_NE(holidayLine, std::wstring::npos) << win32::Narrow(message);
    EXPECT_LT(holidayLine, ownHeading);
    EXPECT_LT(ownHeading, ownLine);
    EXPECT_NE(ownLine, std::wstring::npos);
    EXPECT_EQ(UserFileFaultMessage({}, {}), L"");
}
