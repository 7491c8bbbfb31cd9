// The built keytalk.exe, started as a process under Wine: its resources,
// start-up from the markers, single instance, the keypad, the tray menu and
// the end. Settings live in the test prefix's c:\windows and registry.
#include "../../tests/exe_headers.h"
#include "key_table.h"
#include "resources/resource.h"
#include "window_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The build gives the exe's Unix path; Wine maps the Unix root as Z:.
std::wstring BuiltExe()
{
    std::wstring path = L"Z:" + win32::Widen(KEYTALK_EXE);
    for (wchar_t& ch : path)
        if (ch == L'/')
            ch = L'\\';
    return path;
}

struct FindWindowOf {
    DWORD pid;
    const char* cls;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp)
{
    auto* f = reinterpret_cast<FindWindowOf*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (owner == f->pid && std::strcmp(cls, f->cls) == 0) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND TopWindowOf(DWORD pid, const char* cls)
{
    FindWindowOf find = {pid, cls, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// One run of keytalk.exe; ended (and waited for) when the object goes.
class Keytalk {
public:
    explicit Keytalk(const std::wstring& exe = BuiltExe())
    {
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        std::wstring cmd = L"\"" + exe + L"\"";
        m_started = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &si, &m_pi);
    }
    ~Keytalk()
    {
        if (!m_started)
            return;
        if (Running()) {
            if (HWND form = TopWindowOf(Pid(), "KeytalkMain"))
                PostMessageW(form, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(m_pi.hProcess, 15000) != WAIT_OBJECT_0)
                TerminateProcess(m_pi.hProcess, 1);
            WaitForSingleObject(m_pi.hProcess, 5000);
        }
        CloseHandle(m_pi.hThread);
        CloseHandle(m_pi.hProcess);
    }
    Keytalk(const Keytalk&) = delete;
    Keytalk& operator=(const Keytalk&) = delete;

    bool Started() const { return m_started; }
    DWORD Pid() const { return m_pi.dwProcessId; }
    bool Running() const { return WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT; }
    // Waits for the end; returns the exit code, or -1 if it still runs.
    long WaitExit(DWORD ms = 15000) const
    {
        if (WaitForSingleObject(m_pi.hProcess, ms) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_pi.hProcess, &code);
        return static_cast<long>(code);
    }
    HWND WaitWindow(const char* cls) const
    {
        HWND hwnd = nullptr;
        PumpUntil([&] { return (hwnd = TopWindowOf(Pid(), cls)) != nullptr || !Running(); }, 15000);
        return hwnd;
    }
    // The main window once the program has started up: its controls exist and
    // hold their first state only when it first waits for input. The window
    // alone appears earlier, which under emulation is long enough to matter.
    HWND Main() const
    {
        HWND form = WaitWindow("KeytalkMain");
        if (form)
            WaitForInputIdle(m_pi.hProcess, 15000);
        return form;
    }

private:
    PROCESS_INFORMATION m_pi = {};
    bool m_started = false;
};

bool Checked(HWND form, int id)
{
    return SendMessageA(GetDlgItem(form, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Key(WORD vk, bool down)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
}

class KeytalkProgram : public testing::Test {
protected:
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }
};

// A RIFF WAVE file's format and length.
struct Wave {
    bool valid = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    double seconds = 0;
};

Wave ParseWave(const uint8_t* p, size_t size)
{
    Wave w;
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, p + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, p + at, 2);
        return v;
    };
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return w;
    if (u32(4) + 8 > size)
        return w;
    bool fmt = false;
    uint16_t blockAlign = 0;
    for (size_t at = 12; at + 8 <= size;) {
        uint32_t len = u32(at + 4);
        if (at + 8 + len > size)
            return w;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && len >= 16) {
            w.format = u16(at + 8);
            w.channels = u16(at + 10);
            w.rate = u32(at + 12);
            blockAlign = u16(at + 20);
            w.bits = u16(at + 22);
            fmt = true;
        } else if (std::memcmp(p + at, "data", 4) == 0 && fmt && blockAlign && w.rate) {
            w.seconds = double(len) / blockAlign / w.rate;
            w.valid = true;
        }
        at += 8 + len + (len & 1);
    }
    return w;
}

} // namespace

TEST(KeytalkExe, CarriesTheFifteenClipsFoundWithoutRegardToCase)
{
    HMODULE exe = LoadLibraryExW(BuiltExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << BuiltExe();
    struct Case {
        const char* name; // as the key table asks for it
        uint16_t channels;
        uint32_t rate;
    };
    const Case cases[] = {
        {"0", 1, 22050}, {"1", 1, 22050},  {"2", 1, 22050}, {"3", 1, 22050}, {"4", 1, 22050},
        {"5", 1, 22050}, {"6", 1, 22050},  {"7", 1, 22050}, {"8", 1, 22050}, {"9", 1, 22050},
        {"c", 1, 22050}, {"cc", 1, 22050}, {"d", 2, 16000}, {"j", 1, 22050}, {"jj", 1, 22050},
    };
    std::set<std::string> tableClips;
    for (const KeyRow& row : g_KeyTable)
        if (row.pszClip)
            tableClips.insert(row.pszClip);
    EXPECT_EQ(tableClips.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(tableClips.count(c.name));
        HRSRC res = FindResourceExA(exe, "WAVE", c.name,
                                    MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res, FindResourceA(exe, c.name, "WAVE"));
        auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(exe, res)));
        Wave w = ParseWave(data, SizeofResource(exe, res));
        ASSERT_TRUE(w.valid);
        EXPECT_EQ(w.format, WAVE_FORMAT_PCM);
        EXPECT_EQ(w.bits, 8);
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.rate, c.rate);
        EXPECT_GE(w.seconds, 0.15);
        EXPECT_LE(w.seconds, 0.6);
    }
    EXPECT_EQ(FindResourceA(exe, "=", "WAVE"), nullptr); // no clip for the separator

    // The icon: nine images, 16/32/48 pixels at 4, 8 and 32 bits.
    HRSRC group =
        FindResourceA(exe, MAKEINTRESOURCEA(IDI_KEYTALK), MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    auto* dir = static_cast<const uint8_t*>(LockResource(LoadResource(exe, group)));
    uint16_t count;
    std::memcpy(&count, dir + 4, 2);
    std::set<std::pair<int, int>> images;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = dir + 6 + 14 * i;
        uint16_t bits;
        std::memcpy(&bits, entry + 6, 2);
        images.insert({entry[0], bits});
    }
    std::set<std::pair<int, int>> want;
    for (int size : {16, 20, 24, 32, 40, 48, 64})
        for (int bits : {4, 8, 32})
            want.insert({size, bits});
    EXPECT_EQ(count, 21);
    EXPECT_EQ(images, want);

    // A version block, and a manifest asking for visual styles and per-monitor dpi awareness.
    HRSRC version = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)); // RT_VERSION
    ASSERT_NE(version, nullptr);
    auto* fixed = static_cast<const uint8_t*>(LockResource(LoadResource(exe, version)));
    const uint8_t sig[4] = {0xBD, 0x04, 0xEF, 0xFE}; // VS_FIXEDFILEINFO signature
    const uint8_t* end = fixed + SizeofResource(exe, version);
    EXPECT_NE(std::search(fixed, end, sig, sig + 4), end);
    HRSRC manifest = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const std::string text(static_cast<const char*>(LockResource(LoadResource(exe, manifest))),
                           SizeofResource(exe, manifest));
    for (const char* part : {"Microsoft.Windows.Common-Controls", ">PerMonitorV2", ">true/pm<"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    FreeLibrary(exe);
}

TEST_F(KeytalkProgram, FirstStartAnnouncesAndClosesCompletely)
{
    Keytalk kt;
    ASSERT_TRUE(kt.Started());
    HWND form = kt.Main();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(WindowTextW(form), L"语音报数工具 V1.0");
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(form) != FALSE; }));
    EXPECT_TRUE(Checked(form, IDC_CHECK3));
    EXPECT_FALSE(Checked(form, IDC_CHECK1));
    EXPECT_FALSE(Checked(form, IDC_CHECK2));
    EXPECT_FALSE(Checked(form, IDC_CHECK4));
    // The running scan makes the overlay, hidden.
    HWND overlay = kt.WaitWindow("KeytalkOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(IsWindowVisible(overlay));
    EXPECT_EQ(ReadAutorun(), L"<none>");
    for (const char* marker : kMarkers)
        EXPECT_FALSE(FileExists(marker)) << marker;

    PostMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(kt.WaitExit(), 0);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_FALSE(IsWindow(overlay));
}

TEST_F(KeytalkProgram, ASecondCopyEndsSilently)
{
    Keytalk first;
    HWND form = first.Main();
    ASSERT_NE(form, nullptr);
    MakeFile(kMarkers[3]); // would show an overlay if the second copy read it

    Keytalk second;
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitExit(), 0);
    EXPECT_EQ(TopWindowOf(second.Pid(), "KeytalkMain"), nullptr);
    EXPECT_EQ(TopWindowOf(second.Pid(), "KeytalkOverlay"), nullptr);
    EXPECT_TRUE(FileExists(kMarkers[3]));
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindow(form));
}

// An elevated copy's mutex denies this user access: another copy runs, and
// this one ends at once. (An empty access list denies everyone.)
TEST_F(KeytalkProgram, AMutexThatDeniesThisUserMeansAnotherCopyRuns)
{
    SECURITY_DESCRIPTOR sd = {};
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ACL acl = {};
    ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE));
    SECURITY_ATTRIBUTES sa = {sizeof sa, &sd, FALSE};
    HANDLE hMutex = CreateMutexA(&sa, FALSE, "KeytalkOnlyOne");
    ASSERT_NE(hMutex, nullptr);
    SetLastError(0);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KeytalkOnlyOne"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    Keytalk denied;
    ASSERT_TRUE(denied.Started());
    EXPECT_EQ(denied.WaitExit(), 0);
    EXPECT_EQ(TopWindowOf(denied.Pid(), "KeytalkMain"), nullptr);
    CloseHandle(hMutex);
}

// Starts the program at exe (a copy of the built one unless it is that one)
// with the autorun marker and a stale Run value: the value must become exe, quoted.
void ExpectAutorunFrom(const std::wstring& exe)
{
    if (exe != BuiltExe()) {
        ASSERT_TRUE(CopyFileW(BuiltExe().c_str(), exe.c_str(), FALSE));
    }
    ClearSettings();
    MakeFile(kMarkers[0]);
    WriteAutorunRaw(L"C:\\old place\\keytalk.exe");
    {
        Keytalk kt(exe);
        HWND form = kt.Main();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return ReadAutorun() == L"\"" + exe + L"\""; }))
            << win32::Narrow(ReadAutorun());
        EXPECT_TRUE(Checked(form, IDC_CHECK1));
        EXPECT_TRUE(FileExists(kMarkers[0]));
    }
    if (exe != BuiltExe())
        DeleteFileW(exe.c_str());
}

TEST_F(KeytalkProgram, AutorunFollowsTheProgramWithAQuotedPath)
{
    struct Case {
        const char* name;
        std::wstring exe;
    };
    const Case cases[] = {
        {"where it was built", BuiltExe()},
        {"folder with spaces", L"C:\\Program Files\\keytalk test\\keytalk.exe"},
        {"drive root", L"C:\\keytalk.exe"},
    };
    CreateDirectoryW(L"C:\\Program Files\\keytalk test", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAutorunFrom(c.exe);
    }
    RemoveDirectoryW(L"C:\\Program Files\\keytalk test");
}

// The path is read and written in UTF-16: a folder name outside the system's
// code page (Chinese on an English system) must reach the Run value intact.
TEST_F(KeytalkProgram, AutorunFromAFolderNamedInChinese)
{
    const wchar_t folder[] = L"C:\\语音工具";
    if (!CreateDirectoryW(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        GTEST_SKIP() << "the host's locale cannot name this folder (Wine stores file names in "
                        "the Unix locale's character set)";
    ExpectAutorunFrom(std::wstring(folder) + L"\\keytalk.exe");
    RemoveDirectoryW(folder);
}

TEST_F(KeytalkProgram, StartMinimisedLivesInTheTrayOnly)
{
    MakeFile(kMarkers[1]);
    Keytalk kt;
    HWND form = kt.Main();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(form) && !IsWindowVisible(form); }));
    EXPECT_TRUE(Checked(form, IDC_CHECK2));
    EXPECT_TRUE(FileExists(kMarkers[1]));
}

TEST_F(KeytalkProgram, KeypadPressesReachTheVisibleOverlay)
{
    MakeFile(kMarkers[3]);
    Keytalk kt;
    HWND form = kt.Main();
    ASSERT_NE(form, nullptr);
    HWND overlay = kt.WaitWindow("KeytalkOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(overlay) != FALSE; }));
    RECT rc = WindowRect(overlay);
    EXPECT_EQ(rc.left, 867);
    EXPECT_EQ(rc.top, 504);
    EXPECT_TRUE(GetWindowLongA(overlay, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND label = GetDlgItem(overlay, IDC_LABEL1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(WindowText(label), "");

    struct Case {
        WORD vk;
        const char* text;
    };
    const Case cases[] = {
        {VK_NUMPAD5, "5"}, {VK_SUBTRACT, "－"}, {VK_NUMPAD0, "0"}, {VK_DIVIDE, "÷"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DWORD start = GetTickCount();
        Key(c.vk, true);
        EXPECT_TRUE(PumpUntil([&] { return WindowText(label) == c.text; }));
        // Reported, not asserted: the time from the press to the announcement.
        std::cout << "press to announcement: " << GetTickCount() - start << " ms\n";
        Key(c.vk, false);
    }
    // A main-row digit held through the same ticks is never announced.
    Key('7', true);
    Key(VK_NUMPAD1, true);
    EXPECT_TRUE(PumpUntil([&] { return WindowText(label) == "1"; }));
    Key(VK_NUMPAD1, false);
    Key('7', false);

    // Ending the program closes the overlay but keeps its setting for the next start.
    PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(kt.WaitExit(), 0);
    EXPECT_FALSE(IsWindow(overlay));
    EXPECT_TRUE(FileExists(kMarkers[3]));
}

TEST_F(KeytalkProgram, TheTrayMenuOpensOnARightPressAndEndsTheProgram)
{
    Keytalk kt;
    HWND form = kt.Main();
    ASSERT_NE(form, nullptr);
    // The main window is listed before its children exist.
    HWND pic = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        return (pic = FindWindowExW(form, nullptr, L"KeytalkPictureBox", nullptr)) != nullptr;
    }));
    auto menuOpen = [&] {
        HWND menu = TopWindowOf(kt.Pid(), "#32768");
        return menu && IsWindowVisible(menu);
    };
    PostMessageA(pic, WM_MOUSEMOVE, 1, WM_RBUTTONDOWN);
    ASSERT_TRUE(PumpUntil(menuOpen));
    // Up from nothing selected reaches the last entry, "退出".
    Key(VK_UP, true);
    Key(VK_UP, false);
    Key(VK_RETURN, true);
    Key(VK_RETURN, false);
    EXPECT_EQ(kt.WaitExit(), 0);
    EXPECT_FALSE(IsWindow(form));
}

// Subsystem version 6.0 (current frame metrics), terminal-server aware, and
// a manifest that names every Windows from 7 to 11.
TEST(KeytalkExe, HeadersAndManifestDeclareCurrentWindows)
{
    const ExeHeaders headers = ReadExeHeaders(BuiltExe());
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
