// The built keytalk.exe, started as a process under Wine: its resources,
// start-up from the markers, single instance, the keypad, the tray menu and
// the end. Settings live in the test prefix's c:\windows and registry.
#include "../../tests/exe_headers.h"
#include "key_table.h"
#include "resources/resource.h"
#include "window_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Wine maps the Unix root as Z:.
std::wstring WindowsPath(std::wstring_view unixPath)
{
    std::wstring path = L"Z:" + std::wstring(unixPath);
    for (wchar_t& ch : path)
        if (ch == L'/')
            ch = L'\\';
    return path;
}

// The build gives an exe's Unix path.
std::wstring WindowsPath(const char* unixPath)
{
    return WindowsPath(win32::Widen(unixPath));
}

std::wstring BuiltExe()
{
    return WindowsPath(KEYTALK_EXE);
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
    // Nothing runs before the first key; the first announced key makes the
    // overlay, hidden.
    EXPECT_EQ(TopWindowOf(kt.Pid(), "KeytalkOverlay"), nullptr);
    Key(VK_NUMPAD2, true);
    Key(VK_NUMPAD2, false);
    HWND overlay = kt.WaitWindow("KeytalkOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return WindowText(GetDlgItem(overlay, IDC_LABEL1)) == "2"; }));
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

// Windows 10 and 11 keep the Startup apps switch beside the Run value. Off,
// the program shows autorun off and writes nothing; a tick on the box clears
// the switch-off, so that the next logon starts the program.
TEST_F(KeytalkProgram, TheAutorunBoxHonoursWindowsStartupSwitch)
{
    struct Case {
        const char* name;
        StartupRecord record; // as Windows wrote it
        bool shown;
    };
    const Case cases[] = {
        {"switched off", StartupRecord::Off, false},
        {"switched on", StartupRecord::On, true},
    };
    const std::wstring stale = L"C:\\old place\\keytalk.exe";
    const std::wstring quoted = L"\"" + BuiltExe() + L"\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        MakeFile(kMarkers[0]);
        WriteAutorunRaw(stale);
        ASSERT_TRUE(WriteStartupRecord(c.record));
        const auto record = ReadStartupRecord();
        ASSERT_TRUE(record.has_value());
        Keytalk kt;
        HWND form = kt.Main();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Checked(form, IDC_CHECK1), c.shown);
        EXPECT_EQ(ReadAutorun(), c.shown ? quoted : stale) << win32::Narrow(ReadAutorun());
        EXPECT_EQ(ReadStartupRecord(), record);
        if (c.shown)
            continue;
        // The user's click, as the box reports it.
        SendMessageW(form, WM_COMMAND, MAKEWPARAM(IDC_CHECK1, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(form, IDC_CHECK1)));
        EXPECT_TRUE(Checked(form, IDC_CHECK1));
        EXPECT_EQ(ReadAutorun(), quoted) << win32::Narrow(ReadAutorun());
        EXPECT_EQ(ReadStartupRecord(), std::nullopt);
        EXPECT_TRUE(FileExists(kMarkers[0]));
    }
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

namespace {

// Wine's relay trace of the running keytalk.exe, unchanged: every call it
// makes to PlaySoundA (a clip started) and to SetWindowTextW (the overlay's
// label is its only caller), in the order made. Only the label's text is
// shown in the trace, not the clip's name; the in-process tests check names.
class CallTrace {
public:
    static constexpr const wchar_t* kClip = L"<clip>";

    CallTrace()
    {
        HKEY hKey = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Debug", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &hKey, nullptr) == ERROR_SUCCESS) {
            const wchar_t include[] = L"winmm.PlaySoundA;user32.SetWindowTextW";
            m_bRelay = RegSetValueExW(hKey, L"RelayInclude", 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(include),
                                      sizeof include) == ERROR_SUCCESS;
            RegCloseKey(hKey);
        }
    }
    ~CallTrace()
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Debug", 0, KEY_SET_VALUE, &hKey) ==
            ERROR_SUCCESS) {
            RegDeleteValueW(hKey, L"RelayInclude");
            RegCloseKey(hKey);
        }
        if (m_hRead != INVALID_HANDLE_VALUE)
            CloseHandle(m_hRead);
        DeleteFileW(WindowsPath(m_unixPath).c_str());
    }
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;

    bool Ready() const { return m_bRelay; }
    // Where Wine writes the trace (the program's standard error).
    const std::wstring& UnixPath() const { return m_unixPath; }

    // The calls so far: kClip for a clip, the text for a label set.
    const std::vector<std::wstring>& Calls()
    {
        if (m_hRead == INVALID_HANDLE_VALUE)
            m_hRead = CreateFileW(WindowsPath(m_unixPath).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hRead == INVALID_HANDLE_VALUE)
            return m_calls;
        char buf[4096];
        DWORD got = 0;
        while (ReadFile(m_hRead, buf, sizeof buf, &got, nullptr) && got > 0)
            m_pending.append(buf, got);
        for (size_t eol; (eol = m_pending.find('\n')) != std::string::npos;) {
            Parse(m_pending.substr(0, eol));
            m_pending.erase(0, eol + 1);
        }
        return m_calls;
    }

private:
    // "0024:Call user32.SetWindowTextW(0001008c,0021efd0 L"\ff0d") ret=..."
    void Parse(const std::string& line)
    {
        if (line.find(":Call winmm.PlaySoundA(") != std::string::npos) {
            m_calls.emplace_back(kClip);
            return;
        }
        if (line.find(":Call user32.SetWindowTextW(") == std::string::npos)
            return;
        size_t at = line.find(" L\"");
        if (at == std::string::npos) {
            m_calls.emplace_back(L"<unreadable>");
            return;
        }
        std::wstring text;
        for (at += 3; at < line.size() && line[at] != '"'; ++at) {
            if (line[at] != '\\') {
                text += static_cast<wchar_t>(line[at]);
                continue;
            }
            const char next = at + 1 < line.size() ? line[at + 1] : '\0';
            if (next == '"' || next == '\\') {
                text += static_cast<wchar_t>(next);
                ++at;
            } else { // four hex digits
                text += static_cast<wchar_t>(std::stoul(line.substr(at + 1, 4), nullptr, 16));
                at += 4;
            }
        }
        m_calls.push_back(text);
    }

    // In the Wine prefix's folder: Windows process ids repeat from prefix to
    // prefix, and two suites running at once on one machine (two trees, two
    // checkouts) each have prefixes of their own.
    static std::wstring TraceFolder()
    {
        wchar_t prefix[4096] = {};
        const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 4096);
        return n > 0 && n < 4096 ? std::wstring(prefix, n) : std::wstring(L"/tmp");
    }
    const std::wstring m_unixPath =
        TraceFolder() + L"/keytalk-calls-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    HANDLE m_hRead = INVALID_HANDLE_VALUE;
    bool m_bRelay = false;
    std::string m_pending;
    std::vector<std::wstring> m_calls;
};

// keytalk.exe started as Wine starts it from a shell, with the relay trace
// on and its standard error, where Wine writes the trace, going to the
// trace's file. (A Windows process's standard error handle is not where
// Wine's own output goes.)
class TracedKeytalk {
public:
    explicit TracedKeytalk(const CallTrace& trace)
    {
        const char* loader = sizeof(void*) == 8 ? "/usr/lib/wine/wine64" : "/usr/lib/wine/wine";
        std::wstring cmd =
            L"/bin/sh -c \"WINEDEBUG=+relay exec \\\"$0\\\" \\\"$1\\\" 2>\\\"$2\\\"\" " +
            win32::Widen(loader) + L" " + win32::Widen(KEYTALK_EXE) + L" " + trace.UnixPath();
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        // A Unix program: Wine runs it as it is; its handle tells nothing.
        if (!CreateProcessW(L"Z:\\bin\\sh", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &si, &pi))
            return;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        PumpUntil([&] { return (m_hForm = FindWindowA("KeytalkMain", nullptr)) != nullptr; },
                  30000);
        DWORD pid = 0;
        if (m_hForm)
            GetWindowThreadProcessId(m_hForm, &pid);
        m_hProcess =
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
        // Started up once it first waits for input.
        if (m_hProcess)
            WaitForInputIdle(m_hProcess, 30000);
    }
    ~TracedKeytalk()
    {
        if (!m_hProcess)
            return;
        PostMessageW(m_hForm, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(m_hProcess, 15000) != WAIT_OBJECT_0)
            TerminateProcess(m_hProcess, 1);
        CloseHandle(m_hProcess);
    }
    TracedKeytalk(const TracedKeytalk&) = delete;
    TracedKeytalk& operator=(const TracedKeytalk&) = delete;

    HWND Main() const { return m_hProcess ? m_hForm : nullptr; }

private:
    HWND m_hForm = nullptr;
    HANDLE m_hProcess = nullptr;
};

// The other program that polls GetAsyncKeyState for the keypad keys every
// few milliseconds while it runs.
class KeyPoller {
public:
    KeyPoller()
    {
        const std::wstring tag = std::to_wstring(GetCurrentProcessId());
        const std::wstring ready = L"KeytalkTestPollerReady" + tag;
        const std::wstring stop = L"KeytalkTestPollerStop" + tag;
        m_hReady = CreateEventW(nullptr, TRUE, FALSE, ready.c_str());
        m_hStop = CreateEventW(nullptr, TRUE, FALSE, stop.c_str());
        const std::wstring exe = WindowsPath(KEY_POLLER_EXE);
        std::wstring cmd = L"\"" + exe + L"\" " + ready + L" " + stop;
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        m_bStarted = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE,
                                    CREATE_NO_WINDOW, nullptr, nullptr, &si, &m_pi);
    }
    ~KeyPoller()
    {
        Stop();
        if (m_bStarted) {
            CloseHandle(m_pi.hThread);
            CloseHandle(m_pi.hProcess);
        }
        CloseHandle(m_hReady);
        CloseHandle(m_hStop);
    }
    KeyPoller(const KeyPoller&) = delete;
    KeyPoller& operator=(const KeyPoller&) = delete;

    bool WaitPolling() const
    {
        return m_bStarted &&
               PumpUntil([&] { return WaitForSingleObject(m_hReady, 0) == 0; }, 30000);
    }
    // Stops it; the number of presses whose shared bit it took, or -1.
    long Stop()
    {
        if (!m_bStarted)
            return -1;
        SetEvent(m_hStop);
        DWORD code = static_cast<DWORD>(-1);
        if (WaitForSingleObject(m_pi.hProcess, 15000) != WAIT_OBJECT_0)
            TerminateProcess(m_pi.hProcess, code);
        GetExitCodeProcess(m_pi.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    HANDLE m_hReady = nullptr;
    HANDLE m_hStop = nullptr;
    PROCESS_INFORMATION m_pi = {};
    bool m_bStarted = false;
};

struct KeyEvent {
    DWORD at; // ms after the start of the run
    WORD vk;
    bool down;
    WORD scan = 0;
    bool extended = false;
};

// Sends the events at their times, in time order.
void PlayKeys(std::vector<KeyEvent> events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.at < b.at; });
    const DWORD start = GetTickCount();
    for (const KeyEvent& e : events) {
        const DWORD now = GetTickCount() - start;
        if (e.at > now)
            Sleep(e.at - now);
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = e.vk;
        in.ki.wScan = e.scan;
        in.ki.dwFlags = (e.down ? 0 : KEYEVENTF_KEYUP) | (e.extended ? KEYEVENTF_EXTENDEDKEY : 0);
        SendInput(1, &in, sizeof in);
    }
}

// Taps of the keys one after the other, each held holdMs.
std::vector<KeyEvent> Taps(const std::vector<WORD>& keys, DWORD holdMs, DWORD gapMs)
{
    std::vector<KeyEvent> events;
    DWORD at = 0;
    for (WORD vk : keys) {
        events.push_back({at, vk, true});
        events.push_back({at + holdMs, vk, false});
        at += holdMs + gapMs;
    }
    return events;
}

// What keytalk does for these presses, as the trace shows it.
std::vector<std::wstring> Announcements(const std::vector<WORD>& keys)
{
    std::vector<std::wstring> calls;
    for (WORD vk : keys) {
        const KeyRow* row = FindKeyRow(vk);
        if (row->pszClip)
            calls.emplace_back(CallTrace::kClip);
        calls.push_back(win32::Widen(row->pszText));
    }
    return calls;
}

// The character a keypad key types into an edit control.
char TypedChar(WORD vk)
{
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<char>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return '?';
    }
}

// The program another person types into: a window with an edit control.
class TypingTarget {
public:
    TypingTarget()
    {
        m_hWnd = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 60,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TypingTarget() { DestroyWindow(m_hWnd); }
    TypingTarget(const TypingTarget&) = delete;
    TypingTarget& operator=(const TypingTarget&) = delete;
    bool Focus()
    {
        SetForegroundWindow(m_hWnd);
        SetFocus(m_hWnd);
        return PumpUntil([&] { return GetForegroundWindow() == m_hWnd; });
    }
    std::string Text() const { return WindowText(m_hWnd); }
    void Clear() { SetWindowTextW(m_hWnd, L""); }

private:
    HWND m_hWnd = nullptr;
};

} // namespace

// The real program, in the background, while another program has the focus
// and a third polls the keypad: every press announced, in order, however
// short; auto-repeat, Num Lock off, main-row digits and announcing off give
// none. The announcements are read from the relay trace in the order made;
// each part waits for its count, then compares them exactly.
TEST_F(KeytalkProgram, EveryKeypadPressIsAnnouncedInOrderWhoeverElseWatches)
{
    CallTrace trace;
    ASSERT_TRUE(trace.Ready());
    KeyPoller poller;
    ASSERT_TRUE(poller.WaitPolling());
    TracedKeytalk kt(trace);
    HWND form = kt.Main();
    ASSERT_NE(form, nullptr);
    TypingTarget target;
    ASSERT_TRUE(target.Focus());
    // Num Lock on, as for typing figures: the keypad digits then type digits.
    const bool numLockWasOn = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    if (!numLockWasOn) {
        PlayKeys(Taps({VK_NUMLOCK}, 20, 0));
        ASSERT_TRUE(PumpUntil([] { return (GetKeyState(VK_NUMLOCK) & 1) != 0; }));
    }

    size_t begin = trace.Calls().size();
    ASSERT_EQ(begin, 0u) << "keytalk announced before any key";
    // Sends the events, waits until the trace holds the announcements of
    // keys, and compares them with what came since the previous part.
    auto part = [&](const char* name, const std::vector<KeyEvent>& events,
                    const std::vector<WORD>& keys) {
        SCOPED_TRACE(name);
        PlayKeys(events);
        const std::vector<std::wstring> want = Announcements(keys);
        const bool complete =
            PumpUntil([&] { return trace.Calls().size() >= begin + want.size(); }, 30000);
        const std::vector<std::wstring>& calls = trace.Calls();
        const std::vector<std::wstring> got(calls.begin() + static_cast<long>(begin), calls.end());
        const auto labels = std::count_if(
            got.begin(), got.end(), [](const std::wstring& c) { return c != CallTrace::kClip; });
        // Reported, not asserted: the figure that shows a fault.
        std::cout << name << ": " << labels << " of " << keys.size() << " announced\n";
        EXPECT_TRUE(complete);
        EXPECT_EQ(got, want);
        begin = calls.size();
    };

    // Single taps held 100, 40, 20 and 5 ms, running through the keys that
    // type a character; the focused program gets every one of them.
    const std::vector<WORD> typing = {VK_NUMPAD1,  VK_NUMPAD2, VK_NUMPAD3,  VK_NUMPAD4, VK_NUMPAD5,
                                      VK_NUMPAD6,  VK_NUMPAD7, VK_NUMPAD8,  VK_NUMPAD9, VK_NUMPAD0,
                                      VK_MULTIPLY, VK_ADD,     VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE};
    std::vector<WORD> taps;
    for (int i = 0; i < 20; ++i)
        taps.push_back(typing[static_cast<size_t>(i) * 7 % typing.size()]);
    std::string typed;
    for (WORD vk : taps)
        typed += TypedChar(vk);
    for (DWORD hold : {100u, 40u, 20u, 5u}) {
        const std::string name = "taps held " + std::to_string(hold) + " ms";
        target.Clear();
        part(name.c_str(), Taps(taps, hold, 30), taps);
        EXPECT_TRUE(PumpUntil([&] { return target.Text() == typed; })) << target.Text();
    }

    // Rolled pairs: 2 down, 1 down, 2 up, 1 up, 25 ms apart.
    {
        std::vector<KeyEvent> events;
        std::vector<WORD> keys;
        for (DWORD i = 0; i < 15; ++i) {
            const WORD first = typing[i], second = typing[(i + 1) % typing.size()];
            const DWORD at = i * 125;
            events.insert(events.end(), {{at, first, true},
                                         {at + 25, second, true},
                                         {at + 50, first, false},
                                         {at + 75, second, false}});
            keys.insert(keys.end(), {first, second});
        }
        part("rolled pairs", events, keys);
    }

    // A burst of 50 random keys of all sixteen, held 5 to 80 ms, each going
    // down 0 to 60 ms after the one before: many overlap.
    {
        std::mt19937 random(17);
        std::vector<KeyEvent> events;
        std::vector<WORD> keys;
        DWORD upAt[16] = {};
        DWORD at = 0;
        for (int i = 0; i < 50; ++i) {
            at += std::uniform_int_distribution<DWORD>(0, 60)(random);
            size_t row = std::uniform_int_distribution<size_t>(0, 15)(random);
            while (upAt[row] >= at) // not again while it is down
                row = (row + 1) % 16;
            const DWORD hold = std::uniform_int_distribution<DWORD>(5, 80)(random);
            const WORD vk = static_cast<WORD>(g_KeyTable[row].nVirtKey);
            events.push_back({at, vk, true});
            events.push_back({at + hold, vk, false});
            upAt[row] = at + hold;
            keys.push_back(vk);
        }
        part("burst of 50", events, keys);
    }

    // Held for a second: the keyboard repeats the key-down every 33 ms.
    {
        std::vector<KeyEvent> events;
        for (DWORD at = 0; at < 1000; at += 33)
            events.push_back({at, VK_NUMPAD8, true});
        events.push_back({1000, VK_NUMPAD8, false});
        events.push_back({1050, VK_NUMPAD3, true});
        events.push_back({1100, VK_NUMPAD3, false});
        part("held 1 s", events, {VK_NUMPAD8, VK_NUMPAD3});
    }

    // None of these is announced; the keypad 7 after them shows that all
    // were handled.
    {
        std::vector<KeyEvent> events;
        DWORD at = 0;
        auto tap = [&](WORD vk, WORD scan, bool extended) {
            events.push_back({at, vk, true, scan, extended});
            events.push_back({at + 20, vk, false, scan, extended});
            at += 40;
        };
        // The keypad with Num Lock off: its own scan codes, navigation keys.
        const std::pair<WORD, WORD> numLockOff[] = {
            {VK_INSERT, 0x52}, {VK_END, 0x4F},   {VK_DOWN, 0x50},  {VK_NEXT, 0x51},
            {VK_LEFT, 0x4B},   {VK_CLEAR, 0x4C}, {VK_RIGHT, 0x4D}, {VK_HOME, 0x47},
            {VK_UP, 0x48},     {VK_PRIOR, 0x49}, {VK_DELETE, 0x53}};
        for (const auto& [vk, scan] : numLockOff)
            tap(vk, scan, false);
        for (WORD digit = '0'; digit <= '9'; ++digit)
            tap(digit, 0, false);
        tap(VK_RETURN, 0x1C, true); // the keypad's Enter
        tap(VK_NUMPAD7, 0, false);
        part("Num Lock off, main-row digits, keypad Enter", events, {VK_NUMPAD7});
    }

    // Shift or Num Lock changed while a key was held: its press and release
    // carry different virtual keys. The release still counts for the key.
    part("down as keypad 1, up as End",
         {{0, VK_NUMPAD1, true, 0x4F},
          {20, VK_END, false, 0x4F},
          {60, VK_NUMPAD1, true, 0x4F},
          {80, VK_NUMPAD1, false, 0x4F}},
         {VK_NUMPAD1, VK_NUMPAD1});

    // Announcing off (停止报数): nothing; on again (开始报数): heard.
    SendMessageW(form, WM_COMMAND, IDM_CLOSE, 0);
    PlayKeys(Taps({VK_NUMPAD1, VK_NUMPAD2, VK_ADD}, 20, 20));
    SendMessageW(form, WM_COMMAND, IDM_OPEN, 0);
    part("announcing off, then on", Taps({VK_NUMPAD9}, 20, 0), {VK_NUMPAD9});

    std::cout << "the poller took the pressed-since bit of " << poller.Stop() << " presses\n";
    if (!numLockWasOn)
        PlayKeys(Taps({VK_NUMLOCK}, 20, 0));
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
