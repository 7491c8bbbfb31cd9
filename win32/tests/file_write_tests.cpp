// The whole-file write when ReplaceFileW stops halfway: the system reports
// ERROR_UNABLE_TO_MOVE_REPLACEMENT (1176) or ..._2 (1177) after moving the
// original away. Neither the old nor the new bytes may be lost.
#include "file_write.h"

#include "text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the stand-in replace does before it fails.
enum class Halfway {
    Nothing,         // 1176 as documented with a backup name: both keep their names
    OriginalDeleted, // 1176 as documented without one: the original is gone
    OriginalMoved,   // 1177: the original under the backup name
    NameTaken,       // 1177, and something else has taken the original's name
};

Halfway g_halfway = Halfway::Nothing;

BOOL WINAPI ReplaceHalfway(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID)
{
    DWORD error = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    switch (g_halfway) {
    case Halfway::Nothing: break;
    case Halfway::OriginalDeleted: DeleteFileW(replaced); break;
    case Halfway::OriginalMoved:
        MoveFileW(replaced, backup);
        error = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        break;
    case Halfway::NameTaken:
        MoveFileW(replaced, backup);
        CreateDirectoryW(replaced, nullptr);
        error = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        break;
    }
    SetLastError(error);
    return FALSE;
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    EXPECT_EQ(win32::ReadWholeFile(win32::NarrowUtf8(path), bytes, 1 << 20), 0u)
        << win32::NarrowUtf8(path);
    return bytes;
}

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LARGE_INTEGER counter = {};
        QueryPerformanceCounter(&counter);
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        m_folder = std::wstring(temp) + L"zel-写-" + std::to_wstring(counter.QuadPart);
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
        m_target = m_folder + L"\\节假日.txt";
    }
    void TearDown() override
    {
        for (const std::wstring& name : Names()) {
            const std::wstring path = m_folder + L"\\" + name;
            if (!DeleteFileW(path.c_str()))
                RemoveDirectoryW(path.c_str());
        }
        RemoveDirectoryW(m_folder.c_str());
    }

    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const std::string& name : win32::FileNamesIn(win32::NarrowUtf8(m_folder)))
            names.push_back(win32::WidenUtf8(name));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::wstring m_folder;
    std::wstring m_target;
};

} // namespace

TEST_F(FileWriteTest, AReplaceStoppedHalfwayLosesNeitherFile)
{
    const std::string oldBytes = "old\r\n";
    const std::string newBytes = "new\r\n";
    struct Case {
        const char* what;
        Halfway halfway;
        DWORD error;
        const char* atTarget; // what the target holds after; nullptr: not a file
        bool keptNew;         // the new bytes kept and named
        bool keptOld;         // the old file kept under the backup name and named
    } const cases[] = {
        {"1176, nothing moved", Halfway::Nothing, ERROR_UNABLE_TO_MOVE_REPLACEMENT, "old\r\n",
         false, false},
        {"1176, the original deleted", Halfway::OriginalDeleted, 0, "new\r\n", false, false},
        {"1177, the original under the backup name", Halfway::OriginalMoved, 0, "new\r\n", false,
         false},
        {"1177, the name taken", Halfway::NameTaken, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, nullptr,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        HANDLE h = CreateFileW(m_target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, oldBytes.data(), static_cast<DWORD>(oldBytes.size()), &written, nullptr);
        CloseHandle(h);

        g_halfway = c.halfway;
        win32::KeptFiles kept;
        EXPECT_EQ(win32::WriteWholeFile(win32::NarrowUtf8(m_target), newBytes, &kept, ReplaceHalfway), c.error);
        if (c.atTarget)
            EXPECT_EQ(ReadBytes(m_target), c.atTarget);
        EXPECT_EQ(!kept.newBytes.empty(), c.keptNew);
        EXPECT_EQ(!kept.oldFile.empty(), c.keptOld);
        if (!kept.newBytes.empty())
            EXPECT_EQ(ReadBytes(win32::WidenUtf8(kept.newBytes)), newBytes);
        if (!kept.oldFile.empty())
            EXPECT_EQ(ReadBytes(win32::WidenUtf8(kept.oldFile)), oldBytes);
        // Nothing else is left behind: the target, and what kept names.
        const size_t expected = 1 + c.keptNew + c.keptOld;
        EXPECT_EQ(Names().size(), expected);
    }
}

// The system's own replace: the new bytes in place, no backup left over.
TEST_F(FileWriteTest, AWholeReplaceLeavesOnlyTheFile)
{
    for (const std::string& bytes : {std::string("first\r\n"), std::string("second\r\n")}) {
        SCOPED_TRACE(bytes);
        win32::KeptFiles kept;
        EXPECT_EQ(win32::WriteWholeFile(win32::NarrowUtf8(m_target), bytes, &kept), 0u);
        EXPECT_EQ(ReadBytes(m_target), bytes);
        EXPECT_TRUE(kept.newBytes.empty() && kept.oldFile.empty());
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"节假日.txt"});
    }
}
