// zel.exe as a user starts it: one window with its caption, a second copy
// that ends silently, and a close that ends the process.
#include "../../../tests/exe_headers.h"
#include "text.h"
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kCaption[] = "Corvi万年历 1.0";

std::string ZelPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path);
    return exe.substr(0, exe.find_last_of("\\/") + 1) + ZEL_EXE_NAME;
}

// A started zel.exe; ended by force if a test leaves it running.
class CZelProcess {
public:
    CZelProcess()
    {
        const std::string exe = ZelPath();
        std::string cmd = "\"" + exe + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        m_started = CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &m_pi);
    }
    ~CZelProcess()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_pi.hProcess, 99);
        CloseHandle(m_pi.hThread);
        CloseHandle(m_pi.hProcess);
    }
    CZelProcess(const CZelProcess&) = delete;
    CZelProcess& operator=(const CZelProcess&) = delete;

    bool Started() const { return m_started; }
    DWORD Id() const { return m_pi.dwProcessId; }

    // The exit code, or STILL_ACTIVE when it has not ended within the bound;
    // sawWindow tells whether it showed a window meanwhile.
    DWORD WaitForExit(DWORD timeoutMs, bool* sawWindow = nullptr);

private:
    BOOL m_started = FALSE;
    PROCESS_INFORMATION m_pi = {};
};

struct Found {
    DWORD pid;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindows(HWND hWnd, LPARAM lParam)
{
    auto* found = reinterpret_cast<Found*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (pid == found->pid && IsWindowVisible(hWnd))
        found->windows.push_back(hWnd);
    return TRUE;
}

// Visible top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD pid)
{
    Found found{pid, {}};
    EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// The process's window with this caption, waited for within the bound.
HWND WaitForWindow(DWORD pid, const char* caption, DWORD timeoutMs = 30000)
{
    const DWORD start = GetTickCount();
    do {
        for (HWND hWnd : WindowsOf(pid)) {
            if (win32::GetText(hWnd) == caption)
                return hWnd;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND WaitForZelWindow(DWORD pid)
{
    return WaitForWindow(pid, kCaption);
}

template <class Condition> bool WaitFor(Condition condition, DWORD timeoutMs = 30000)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

DWORD CZelProcess::WaitForExit(DWORD timeoutMs, bool* sawWindow)
{
    const DWORD start = GetTickCount();
    DWORD code = STILL_ACTIVE;
    for (;;) {
        if (sawWindow && !WindowsOf(Id()).empty())
            *sawWindow = true;
        if (WaitForSingleObject(m_pi.hProcess, 20) == WAIT_OBJECT_0) {
            GetExitCodeProcess(m_pi.hProcess, &code);
            return code;
        }
        if (GetTickCount() - start >= timeoutMs)
            return code;
    }
}

TEST(ZelProgram, SingleInstanceWindowThatEndsOnClose)
{
    CZelProcess first;
    ASSERT_TRUE(first.Started()) << ZelPath();
    HWND hWnd = WaitForZelWindow(first.Id());
    ASSERT_NE(hWnd, nullptr);
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    EXPECT_EQ(rc.right, 680);
    EXPECT_EQ(rc.bottom, 505);

    {
        // A second copy ends within its start-up, exit code 0, showing nothing.
        CZelProcess second;
        ASSERT_TRUE(second.Started());
        bool sawWindow = false;
        EXPECT_EQ(second.WaitForExit(30000, &sawWindow), 0u);
        EXPECT_FALSE(sawWindow);
    }
    EXPECT_TRUE(IsWindow(hWnd));

    // The about item of the system menu opens the about box, owned by the
    // main window and modal to it; OK returns to the main window.
    PostMessageA(hWnd, WM_SYSCOMMAND, 16, 0);
    HWND hAbout = WaitForWindow(first.Id(), "关于 zel");
    ASSERT_NE(hAbout, nullptr);
    EXPECT_EQ(GetWindow(hAbout, GW_OWNER), hWnd);
    EXPECT_FALSE(IsWindowEnabled(hWnd));
    PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(hAbout) && IsWindowEnabled(hWnd); }));

    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(30000), 0u);
    EXPECT_FALSE(IsWindow(hWnd));

    // The mutex went with the first process: a new copy runs normally.
    CZelProcess again;
    ASSERT_TRUE(again.Started());
    HWND hAgain = WaitForZelWindow(again.Id());
    ASSERT_NE(hAgain, nullptr);
    PostMessageA(hAgain, WM_CLOSE, 0, 0);
    EXPECT_EQ(again.WaitForExit(30000), 0u);
}

// An %APPDATA% of our own holding zel\节假日.txt, set for the processes
// started while it lives; the old value and the files go with it.
class CHolidayAppData {
public:
    explicit CHolidayAppData(const std::string& bytes)
    {
        wchar_t temp[MAX_PATH] = {};
        EXPECT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        m_folder = std::wstring(temp) + L"zel-appdata-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
        CreateDirectoryW((m_folder + L"\\zel").c_str(), nullptr);
        m_file = m_folder + L"\\zel\\节假日.txt";
        HANDLE h = CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(h);
        wchar_t old[MAX_PATH] = {};
        m_hadOld = GetEnvironmentVariableW(L"APPDATA", old, MAX_PATH) > 0;
        m_old = old;
        SetEnvironmentVariableW(L"APPDATA", m_folder.c_str());
    }
    ~CHolidayAppData()
    {
        SetEnvironmentVariableW(L"APPDATA", m_hadOld ? m_old.c_str() : nullptr);
        DeleteFileW(m_file.c_str());
        RemoveDirectoryW((m_folder + L"\\zel").c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    CHolidayAppData(const CHolidayAppData&) = delete;
    CHolidayAppData& operator=(const CHolidayAppData&) = delete;
    const std::wstring& File() const { return m_file; }

private:
    std::wstring m_folder;
    std::wstring m_file;
    std::wstring m_old;
    bool m_hadOld = false;
};

// A user's holiday file with faults: one message box lists them before the
// window shows, and the window comes once it is closed.
TEST(ZelProgram, HolidayFileFaultsAreToldOnceAtStartUp)
{
    const CHolidayAppData appData("2030-01-01\t\xE4\xBC\x91\t\xE5\x85\x83\xE6\x97\xA6\n"
                                  "2030-02-30\t\xE4\xBC\x91\tx\n");
    CZelProcess zel;
    ASSERT_TRUE(zel.Started());
    HWND hBox = WaitForWindow(zel.Id(), "zel");
    ASSERT_NE(hBox, nullptr);
    wchar_t text[1024] = {};
    GetWindowTextW(GetDlgItem(hBox, 0xFFFF), text, 1024); // a message box's text
    const std::wstring message = text;
    EXPECT_NE(message.find(appData.File() + L" 第 2 行：没有这一天"), std::wstring::npos)
        << win32::Narrow(message);
    EXPECT_EQ(message.find(L"第 1 行"), std::wstring::npos);
    for (HWND hWnd : WindowsOf(zel.Id()))
        EXPECT_NE(win32::GetText(hWnd), kCaption);

    PostMessageW(hBox, WM_COMMAND, IDOK, 0);
    HWND hWnd = WaitForZelWindow(zel.Id());
    ASSERT_NE(hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hBox));
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(zel.WaitForExit(30000), 0u);
}

} // namespace

// A copy started elevated makes the mutex with the administrators' default
// security: a copy of a normal user may not open it. That is another copy
// running, and this one ends at once. (An empty access list denies everyone.)
TEST(ZelProgram, AMutexThatDeniesThisUserMeansAnotherCopyRuns)
{
    SECURITY_DESCRIPTOR sd = {};
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ACL acl = {};
    ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE));
    SECURITY_ATTRIBUTES sa = {sizeof sa, &sd, FALSE};
    HANDLE hMutex = CreateMutexA(&sa, FALSE, "ZELOnlyOne");
    ASSERT_NE(hMutex, nullptr);
    // Refused as the program will be refused.
    SetLastError(0);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "ZELOnlyOne"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    CZelProcess denied;
    ASSERT_TRUE(denied.Started());
    bool sawWindow = false;
    EXPECT_EQ(denied.WaitForExit(30000, &sawWindow), 0u);
    EXPECT_FALSE(sawWindow);
    CloseHandle(hMutex);
}

// Subsystem version 6.0 (current frame metrics), terminal-server aware, and
// a manifest that names every Windows from 7 to 11.
TEST(ZelProgram, HeadersAndManifestDeclareCurrentWindows)
{
    const ExeHeaders headers = ReadExeHeaders(win32::Widen(ZelPath()));
    ASSERT_TRUE(headers.read);
    EXPECT_EQ(headers.subsystemMajor, 6);
    EXPECT_EQ(headers.subsystemMinor, 0);
    EXPECT_TRUE(headers.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE);
    for (const char* id : kSupportedOsIds) {
        EXPECT_NE(headers.manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"),
                  std::string::npos)
            << id;
    }
}
