// zel's holiday files: read through UTF-16 paths, merged in order, and the
// start-up message that lists their faults.
#include "holiday_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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
        for (const std::wstring& file : m_files)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(m_path.c_str());
    }
    std::wstring Write(const std::wstring& name, const std::string& utf8)
    {
        std::wstring file = m_path + L"\\" + name;
        HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr));
        CloseHandle(h);
        m_files.push_back(file);
        return file;
    }
    std::wstring Path(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_files;
};

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

HolidayKind KindOn(const CHolidaySchedule& schedule, int year, int month, int day)
{
    const HolidayDay* found = schedule.Find(year, month, day);
    return found ? found->kind : HolidayKind::None;
}

} // namespace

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

    const LoadedHolidays loaded =
        LoadHolidaySchedule({folder.Path(L"没有.txt"), file, folder.Path(L"nowhere\\节假日.txt")});
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1), HolidayKind::Off);
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 2), HolidayKind::Work);
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 2, 17), HolidayKind::Off); // built-in kept
    ASSERT_EQ(loaded.faults.size(), 12u);
    EXPECT_EQ(loaded.faults[0].nLine, 3);
    EXPECT_EQ(loaded.faults[0].file, file);

    const std::wstring message = HolidayFaultMessage(loaded.faults);
    for (int line = 3; line <= 12; ++line) {
        SCOPED_TRACE(line);
        EXPECT_NE(message.find(file + L" 第 " + std::to_wstring(line) + L" 行：不是日期"),
                  std::wstring::npos);
    }
    EXPECT_EQ(message.find(L"第 13 行"), std::wstring::npos);
    EXPECT_EQ(message.find(L"第 14 行"), std::wstring::npos);
    EXPECT_NE(message.find(L"另有 2 处错误"), std::wstring::npos);
}

// The later file's year replaces the earlier file's and the built-in one;
// clean files give no message text at all to show.
TEST(HolidayFilesTest, LaterFilesYearsWin)
{
    CTempFolder folder;
    const std::wstring beside = folder.Write(L"beside.txt", Utf8(u8"\xEF\xBB\xBF"
                                                                 "2030-01-01\t休\t元旦节\r\n"));
    const std::wstring user = folder.Write(
        L"user.txt", Utf8(u8"2026-10-01\t休\t国庆节\n2030-05-01\t休\t劳动节\t2030-05-01\n"));

    const LoadedHolidays loaded = LoadHolidaySchedule({beside, user});
    EXPECT_TRUE(loaded.faults.empty());
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 1, 1), HolidayKind::None); // 2030 replaced
    EXPECT_EQ(KindOn(loaded.schedule, 2030, 5, 1), HolidayKind::Off);
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 2, 17), HolidayKind::None); // 2026 replaced
    EXPECT_EQ(KindOn(loaded.schedule, 2026, 10, 1), HolidayKind::Off);
    EXPECT_EQ(KindOn(loaded.schedule, 2025, 10, 1), HolidayKind::Off); // built-in kept
}

// A file that exists but cannot be read is told with its file and the
// system's reason, without a line.
TEST(HolidayFilesTest, UnreadableFileIsAFault)
{
    CTempFolder folder;
    const std::wstring file = folder.Write(L"locked.txt", "2030-01-01\t\xE4\xBC\x91\tx\n");
    HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const LoadedHolidays loaded = LoadHolidaySchedule({file});
    CloseHandle(lock);
    ASSERT_EQ(loaded.faults.size(), 1u);
    EXPECT_EQ(loaded.faults[0].nLine, 0);
    EXPECT_FALSE(loaded.faults[0].reason.empty());
    const std::wstring message = HolidayFaultMessage(loaded.faults);
    EXPECT_NE(message.find(file + L"：" + loaded.faults[0].reason), std::wstring::npos);
    EXPECT_EQ(message.find(L"另有"), std::wstring::npos);
}
