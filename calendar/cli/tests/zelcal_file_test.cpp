// zelcal.exe -o FILE with names the system's code page cannot hold: Chinese
// under code page 1252, Greek, kana and a character outside the BMP under
// 936. zelcal.exe itself is started with a UTF-16 command line, and what it
// left is read back by wide names.
#include "text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 120000; // emulated 32-bit start-ups can be slow

// Reads the whole file, or gives "(cannot open)", so a missing file fails the byte comparison
// rather than the test run.
std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot open)";
    char buffer[65536];
    DWORD read = 0;
    // The loop stops on a read error as well as at the end, keeping what was read so far.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS truncates an existing file, so this puts exactly these bytes under the name.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write fails even when WriteFile itself succeeds.
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    return CloseHandle(file) && ok;
}

// The names in a folder, as UTF-8 for readable failures.
std::set<std::string> Names(const std::wstring& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    // The listing is not recursive: Names of the work folder sees a subfolder's name, not its
    // files.
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.insert(win32::NarrowUtf8(name));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// Removes a folder and all in it.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            // Clearing the attributes first lets DeleteFileW remove a file left read-only.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    // This runs after the folder's contents are gone, so only an empty folder is removed.
    RemoveDirectoryW(folder.c_str());
}

// Whole-file comparisons, told by their sizes: a calendar is too long to print.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // The message shows at most the first 80 bytes of the actual file, beside both sizes.
    return ::testing::AssertionFailure()
           << "the file holds " << actual.size() << " bytes that differ from the expected "
           << expected.size() << ": " << actual.substr(0, 80);
}

struct Result {
    // This value stays when the handles cannot be made, the process cannot start or it is still
    // running after kWaitMs.
    DWORD status = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

class ZelcalFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        DWORD length = GetTempPathW(MAX_PATH, temp);
        ASSERT_GT(length, 0u);
        // The process id in the folder name keeps concurrent test processes apart. RemoveTree
        // first clears one left by an earlier run with the same id.
        m_folder = std::wstring(temp, length) + L"zelcal_file_test_" +
                   std::to_wstring(GetCurrentProcessId());
        RemoveTree(m_folder);
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
        // zelcal.exe's standard output and error files go in m_folder, not here, so Names(m_work)
        // sees only what zelcal.exe wrote.
        m_work = m_folder + L"\\work"; // the files zelcal.exe writes
        ASSERT_TRUE(CreateDirectoryW(m_work.c_str(), nullptr));
        // Every run of a test sees the same SOURCE_DATE_EPOCH, so two runs with the same arguments
        // can be compared byte for byte.
        SetEnvironmentVariableW(L"SOURCE_DATE_EPOCH", L"1800000000");
        SetEnvironmentVariableW(L"NO_COLOR", nullptr);
    }
    void TearDown() override { RemoveTree(m_folder); }

    // zelcal.exe with these arguments, standard output and error in files.
    Result Run(const std::wstring& arguments)
    {
        wchar_t path[MAX_PATH];
        DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring exe(path, length);
        exe = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"zelcal.exe";
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        std::wstring outPath = m_folder + L"\\stdout";
        std::wstring errPath = m_folder + L"\\stderr";
        // The handles must be inheritable, and CreateProcessW below is passed TRUE, for the child
        // to receive them as standard output and error.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, 0, nullptr);
        HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, 0, nullptr);
        Result result;
        if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE)
            return result;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           nullptr, &startup, &process)) {
            // On a timeout the process is neither waited for nor ended here; result.status keeps
            // 0xFFFFFFFF and the checks fail.
            if (WaitForSingleObject(process.hProcess, kWaitMs) == WAIT_OBJECT_0)
                GetExitCodeProcess(process.hProcess, &result.status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        // The parent's copies are closed before reading, once the child has finished writing.
        CloseHandle(out);
        CloseHandle(err);
        result.out = ReadBytes(outPath);
        result.err = ReadBytes(errPath);
        return result;
    }

    std::wstring m_folder;
    std::wstring m_work;
};

TEST_F(ZelcalFile, NamesInAnyScript)
{
    // ZEL_EXPECT_ACP, when set, checks that the run really has the system code page the case list
    // is meant to defeat.
    if (const char* acp = std::getenv("ZEL_EXPECT_ACP")) {
        EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(acp)));
    }
    struct Case {
        const wchar_t* folder; // under the work folder, made first; may be empty
        const wchar_t* name;
        const wchar_t* arguments;
    } const cases[] = {
        {L"", L"农历.ics", L"--ics 2027 --lunar-days"},
        {L"", L"四月.txt", L"2009 4"},
        {L"", L"Ημερολόγιο.tsv", L"--tsv 2009 4"},
        {L"", L"こよみ 2009-04-12.txt", L"2009-04-12"},
        {L"", L"\U0001F4C5 閏月.txt", L"--lunar 2009 5 1 --leap"},
        {L"用户", L"张三的纪念日.ics",
         L"--ics 2026..2027 --only-anniversaries --anniversary 8 3 妈妈的生日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::NarrowUtf8(c.name));
        std::wstring folder = m_work;
        // An empty folder member means the file goes straight into the work folder.
        if (*c.folder) {
            folder += std::wstring(L"\\") + c.folder;
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        }
        std::wstring path = folder + L"\\" + c.name;
        // The same arguments without -o give the reference bytes that each written file must hold.
        Result expected = Run(c.arguments);
        ASSERT_EQ(expected.status, 0u) << expected.err;
        ASSERT_FALSE(expected.out.empty());

        // Each name is written twice: first where no file exists, then over an older, different
        // file that must be replaced.
        for (const char* before : {"", "old text, to be replaced"}) {
            if (*before) {
                ASSERT_TRUE(WriteBytes(path, before));
            }
            Result written = Run(std::wstring(c.arguments) + L" -o \"" + path + L"\"");
            EXPECT_EQ(written.status, 0u) << written.err;
            EXPECT_EQ(written.err, "");
            EXPECT_EQ(written.out, "");
            EXPECT_TRUE(SameBytes(ReadBytes(path), expected.out));
            // Exactly one name is left in the folder, so no temporary file or stream survives
            // beside the target.
            EXPECT_EQ(Names(folder), std::set<std::string>{win32::NarrowUtf8(c.name)});
        }
        // A relative name, from the current folder.
        ASSERT_TRUE(DeleteFileW(path.c_str()));
        wchar_t current[MAX_PATH];
        DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
        // A relative name is resolved against the current folder that zelcal.exe inherits, so the
        // test moves into the file's folder for that run.
        ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
        Result relative = Run(std::wstring(c.arguments) + L" -o \"" + c.name + L"\"");
        // The old folder is restored before any check, so a failing expectation does not leave the
        // runner in the work folder.
        SetCurrentDirectoryW(std::wstring(current, length).c_str());
        EXPECT_EQ(relative.status, 0u) << relative.err;
        EXPECT_TRUE(SameBytes(ReadBytes(path), expected.out));
        EXPECT_EQ(Names(folder), std::set<std::string>{win32::NarrowUtf8(c.name)});
        ASSERT_TRUE(DeleteFileW(path.c_str()));
    }
}

// What cannot be written leaves nothing under any name and says why on one
// line; -o - and a device are written straight.
TEST_F(ZelcalFile, FailuresLeaveNothingAndDevicesAreWrittenInPlace)
{
    // A file of the user's stays in the work folder; every failure below must leave it and its
    // bytes untouched.
    std::wstring kept = m_work + L"\\旧.ics"; // the user's, beside the failures
    ASSERT_TRUE(WriteBytes(kept, "old"));
    struct Case {
        std::wstring path;
        const char* shown; // what the message repeats of the path
    } const cases[] = {
        {m_work + L"\\不存在\\农历.ics", "\xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8"}, // 不存在
        {m_work + L"\\农历<1>.ics", "\xE5\x86\x9C\xE5\x8E\x86<1>.ics"},           // 农历<1>.ics
        {m_work, "work"},                                                         // a folder
        // A stream of a new file "10", and a name older systems take for the console.
        {m_work + L"\\10:30.txt", "10:30.txt: a ':' in a file name names a stream"},
        {m_work + L"\\con.txt", "con.txt: the name stands for the device con"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::NarrowUtf8(c.path));
        Result result = Run(L"--ics 2027 -o \"" + c.path + L"\"");
        // Status 1 is the failed-write exit, and nothing may reach standard output.
        EXPECT_EQ(result.status, 1u);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("zelcal: cannot write ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err;
        // The message is one line: its first newline is its last byte.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // A failed write leaves no temporary file and no partial target; the folder still holds
        // only the user's file.
        EXPECT_EQ(Names(m_work), std::set<std::string>{win32::NarrowUtf8(L"旧.ics")});
        EXPECT_TRUE(SameBytes(ReadBytes(kept), "old"));
    }

    Result expected = Run(L"2009 4");
    ASSERT_EQ(expected.status, 0u);
    // -o - sends the output to standard output, byte for byte as without -o.
    Result dash = Run(L"2009 4 -o -");
    EXPECT_EQ(dash.status, 0u);
    EXPECT_TRUE(SameBytes(dash.out, expected.out));
    // CON: zelcal_console_tests, where zelcal.exe has a console.
    Result device = Run(L"2009 4 -o NUL");
    EXPECT_EQ(device.status, 0u) << device.err;
    EXPECT_EQ(device.out, "");
    EXPECT_EQ(Names(m_work), std::set<std::string>{win32::NarrowUtf8(L"旧.ics")});
}

} // namespace

// The user's holiday files, read through UTF-16 paths: %APPDATA%\zel\节假日.txt
// and a yearly 2028.json found beside it in a folder named in several
// scripts, and --check-holidays FILE.
TEST_F(ZelcalFile, HolidayFilesInAnyScript)
{
    // The folder name mixes Chinese, Greek, a space and a character outside the BMP, so every step
    // must keep UTF-16 paths.
    const std::wstring appData = m_folder + L"\\用户 Ημέρα \U0001F4C5";
    ASSERT_TRUE(CreateDirectoryW(appData.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((appData + L"\\zel").c_str(), nullptr));
    const std::string day =
        "2027-01-01\t\xE4\xBC\x91\t\xE5\x85\x83\xE6\x97\xA6\xE8\x8A\x82\t2027-01-01\n";
    ASSERT_TRUE(WriteBytes(appData + L"\\zel\\节假日.txt", day));
    ASSERT_TRUE(
        WriteBytes(appData + L"\\zel\\2028.json",
                   "{\"year\":2028,\"papers\":[],\"days\":[{\"name\":\"\xE5\x85\x83\xE6\x97\xA6\","
                   "\"date\":\"2028-01-01\",\"isOffDay\":true}]}"));
    wchar_t old[MAX_PATH];
    // GetEnvironmentVariableW gives 0 when APPDATA is unset, or a length of MAX_PATH or more when
    // it did not fit.
    DWORD oldLength = GetEnvironmentVariableW(L"APPDATA", old, MAX_PATH);
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", appData.c_str()));
    Result year = Run(L"--holidays 2027");
    Result yearly = Run(L"--holidays 2028");
    // APPDATA is restored only when it was read whole; in the other case it is removed, not set to
    // a truncated value.
    SetEnvironmentVariableW(L"APPDATA", oldLength > 0 && oldLength < MAX_PATH ? old : nullptr);
    EXPECT_EQ(year.status, 0u) << year.err;
    EXPECT_EQ(year.err, "");
    // 元旦节, padded to twelve columns, and the days.
    EXPECT_EQ(year.out, "\xE5\x85\x83\xE6\x97\xA6\xE8\x8A\x82      2027-01-01 \xE8\x87\xB3 "
                        "2027-01-01  \xE5\x85\xB1 1 \xE5\xA4\xA9\n");
    EXPECT_EQ(yearly.status, 0u) << yearly.err;
    EXPECT_EQ(yearly.out, "\xE5\x85\x83\xE6\x97\xA6        2028-01-01 \xE8\x87\xB3 "
                          "2028-01-01  \xE5\x85\xB1 1 \xE5\xA4\xA9\n");

    Result check = Run(L"--check-holidays \"" + appData + L"\\zel\\节假日.txt\"");
    EXPECT_EQ(check.status, 0u) << check.err;
    // --check-holidays repeats the file's line and then reports one day.
    EXPECT_EQ(check.out, day + "ok: 1 \xE5\xA4\xA9\n");
}

// The user's own days, read through UTF-16 paths: %APPDATA%\zel\纪念日.txt in a
// folder named in several scripts, and --check-days FILE.
TEST_F(ZelcalFile, OwnDaysInAnyScript)
{
    const std::wstring appData = m_folder + L"\\用户 Ημέρα \U0001F4C5";
    ASSERT_TRUE(CreateDirectoryW(appData.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((appData + L"\\zel").c_str(), nullptr));
    // The same days are written once as UTF-8, then read back by --days, by the TSV month and by
    // --check-days.
    const std::string days =
        win32::NarrowUtf8(L"公历 5-4 结婚纪念日 1998\n农历 8-3 妈妈的生日 1956\n");
    ASSERT_TRUE(WriteBytes(appData + L"\\zel\\纪念日.txt", days));
    wchar_t old[MAX_PATH];
    DWORD oldLength = GetEnvironmentVariableW(L"APPDATA", old, MAX_PATH);
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", appData.c_str()));
    Result year = Run(L"--days 2026");
    Result month = Run(L"--tsv 2026 9");
    SetEnvironmentVariableW(L"APPDATA", oldLength > 0 && oldLength < MAX_PATH ? old : nullptr);
    EXPECT_EQ(year.status, 0u) << year.err;
    EXPECT_EQ(year.err, "");
    // The ages follow from the years: 2026 - 1998 gives the 28th anniversary and 2026 - 1956 gives
    // 70 years.
    EXPECT_EQ(year.out,
              win32::NarrowUtf8(L"2026-05-04  结婚纪念日（28周年）\n"
                                L"2026-09-13  妈妈的生日（70岁）    农历丙午年八月初三\n"));
    EXPECT_EQ(month.status, 0u) << month.err;
    // The TSV month is long, so only the line of September's day is looked for.
    EXPECT_NE(month.out.find(win32::NarrowUtf8(L"\t妈妈的生日（70岁）\n")), std::string::npos);

    Result check = Run(L"--check-days \"" + appData + L"\\zel\\纪念日.txt\"");
    EXPECT_EQ(check.status, 0u) << check.err;
    // --check-days echoes both lines as they stand, then counts 2 days.
    EXPECT_EQ(check.out, days + win32::NarrowUtf8(L"ok: 2 个纪念日\n"));
}
