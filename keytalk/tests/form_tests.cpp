// keytalk's windows in this process: start-up from the marker files, the
// check boxes and popup entries, the tick, the overlay and closing. The
// markers live in the Wine prefix's c:\windows, the Run value in its registry.
#include "dpi.h"
#include "form1.h"
#include "resources/resource.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "window_test_util.h"

#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A keyboard whose pressed-since flag clears on every query, as the system's.
struct FakeKeyboard {
    std::map<int, SHORT> states;
    std::vector<std::string> clips;

    void Press(int vk) { states[vk] = SHORT(0x8001); }
    void Release(int vk) { states[vk] = SHORT(0); }

    KeytalkSeams Seams()
    {
        // The system's raw input and tray.
        KeytalkSeams seams;
        seams.keyState = [this](int vk) {
            SHORT s = states.count(vk) ? states[vk] : SHORT(0);
            states[vk] = SHORT(s & 0x8000);
            return s;
        };
        seams.playSound = [this](LPCSTR name, HMODULE, DWORD) {
            clips.emplace_back(name);
            return TRUE;
        };
        return seams;
    }
};

// Everything the settings leave behind.
struct State {
    bool check[4];
    bool marker[4];
    bool listening;
    bool overlayExists;
    bool overlayVisible;
    bool openb, closeb, xs, bx;
    std::wstring autorun;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os)
{
    *os << "checks " << s.check[0] << s.check[1] << s.check[2] << s.check[3] << ", markers "
        << s.marker[0] << s.marker[1] << s.marker[2] << s.marker[3] << ", listening " << s.listening
        << ", overlay " << s.overlayExists << "/" << s.overlayVisible << ", openb " << s.openb
        << " closeb " << s.closeb << " xs " << s.xs << " bx " << s.bx << ", autorun "
        << win32::Narrow(s.autorun);
}

State Capture(Form1& form)
{
    State s = {};
    forms::CCheckBox* boxes[4] = {&form.Check1, &form.Check2, &form.Check3, &form.Check4};
    for (int i = 0; i < 4; ++i) {
        s.check[i] = boxes[i]->Value();
        s.marker[i] = FileExists(kMarkers[i]);
    }
    s.listening = form.Listening();
    s.overlayExists = form.Overlay().Exists();
    s.overlayVisible = form.Overlay().Visible();
    s.openb = form.openb.Enabled();
    s.closeb = form.closeb.Enabled();
    s.xs = form.xs.Enabled();
    s.bx = form.bx.Enabled();
    s.autorun = ReadAutorun();
    return s;
}

class KeytalkForm : public testing::Test {
protected:
    void SetUp() override { ClearSettings(); }

    void TearDown() override
    {
        for (auto& form : m_forms)
            if (form->Exists())
                SendMessageA(form->hWnd(), WM_CLOSE, 0, 0);
        m_forms.clear();
        ClearSettings();
    }

    // Starts a main window with these markers (1..4) present; store, if
    // given, stands in for the settings store, trayIcon for the shell.
    Form1& Start(std::initializer_list<int> markers, SettingsStore store = {},
                 std::function<bool(DWORD, NOTIFYICONDATAW&)> trayIcon = {})
    {
        for (int m : markers)
            MakeFile(kMarkers[m - 1]);
        KeytalkSeams seams = m_keys.Seams();
        if (!m_bRawInput)
            seams.registerRawInput = [](PCRAWINPUTDEVICE, UINT, UINT) { return FALSE; };
        seams.trayIcon = std::move(trayIcon);
        if (m_sessionCalls.registerWindow)
            seams.sessionCalls = m_sessionCalls;
        m_forms.push_back(std::make_unique<Form1>(std::move(seams), std::move(store)));
        Form1& form = *m_forms.back();
        EXPECT_TRUE(form.Create());
        return form;
    }

    void Click(forms::CCheckBox& box) { SendMessageA(box.hWnd(), BM_CLICK, 0, 0); }
    void Choose(Form1& form, UINT id) { SendMessageA(form.hWnd(), WM_COMMAND, id, 0); }

    FakeKeyboard m_keys;
    bool m_bRawInput = true;            // false: the system refuses key events
    win32::SessionCalls m_sessionCalls; // empty: the system's
    std::vector<std::unique_ptr<Form1>> m_forms;
};

} // namespace

TEST_F(KeytalkForm, StartUpFollowsTheMarkers)
{
    struct Case {
        const char* name;
        std::initializer_list<int> markers;
        State want; // autorun "=" stands for the quoted path of this program
        bool visible;
    };
    const Case cases[] = {
        {"first start",
         {},
         {{0, 0, 1, 0}, {0, 0, 0, 0}, true, false, false, false, true, true, false, L"<none>"},
         true},
        {"announcing off",
         {3},
         {{0, 0, 0, 0}, {0, 0, 1, 0}, false, false, false, true, false, true, false, L"<none>"},
         true},
        {"autorun",
         {1},
         {{1, 0, 1, 0}, {1, 0, 0, 0}, true, false, false, false, true, true, false, L"="},
         true},
        {"minimised",
         {2},
         {{0, 1, 1, 0}, {0, 1, 0, 0}, true, false, false, false, true, true, false, L"<none>"},
         false},
        {"overlay",
         {4},
         {{0, 0, 1, 1}, {0, 0, 0, 1}, true, true, true, false, true, false, true, L"<none>"},
         true},
        {"all four",
         {1, 2, 3, 4},
         {{1, 1, 0, 1}, {1, 1, 1, 1}, false, true, true, true, false, false, true, L"="},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        WriteAutorunRaw(L"C:\\old place\\keytalk.exe"); // a stale entry from elsewhere
        Form1& form = Start(c.markers);
        State want = c.want;
        bool autorun = want.autorun == L"=";
        if (autorun)
            want.autorun = L"\"" + form.ExePath + L"\"";
        else
            want.autorun = L"C:\\old place\\keytalk.exe"; // nothing written or deleted
        EXPECT_EQ(Capture(form), want);
        EXPECT_EQ(form.Visible(), c.visible);
        EXPECT_EQ(form.GetWindowState() == forms::WindowState::Minimized, !c.visible);
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(form.Exists());
    }
}

TEST_F(KeytalkForm, OnlyPlainFilesCountAsMarkers)
{
    MakeFile(kMarkers[2]);
    SetFileAttributesA(kMarkers[2], FILE_ATTRIBUTE_HIDDEN);
    MakeFile(kMarkers[1]);
    SetFileAttributesA(kMarkers[1], FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(CreateDirectoryA(kMarkers[3], nullptr));
    Form1& form = Start({});
    EXPECT_TRUE(form.Check3.Value()); // hidden marker 3: announcing stays on
    EXPECT_FALSE(form.Check2.Value());
    EXPECT_FALSE(form.Check4.Value());
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.Overlay().Exists());
}

TEST_F(KeytalkForm, TheWindowAndItsControls)
{
    Form1& form = Start({});
    EXPECT_EQ(WindowTextW(form.hWnd()), L"语音报数工具 V1.0");
    RECT rc = WindowRect(form.hWnd());
    EXPECT_EQ(rc.left, 363);
    EXPECT_EQ(rc.top, 259);
    RECT client = {};
    GetClientRect(form.hWnd(), &client);
    EXPECT_EQ(client.right, 234);
    EXPECT_EQ(client.bottom, 92);
    LONG style = GetWindowLongA(form.hWnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    struct Box {
        forms::CCheckBox* box;
        const wchar_t* caption;
        RECT rc;
    };
    const Box boxes[] = {
        {&form.Check3, L"语音报数", {18, 10, 97, 35}},
        {&form.Check1, L"开机自动运行", {124, 10, 221, 35}},
        {&form.Check2, L"最小化运行", {18, 38, 115, 63}},
        {&form.Check4, L"显示输入数字", {124, 38, 223, 63}},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(WindowTextW(b.box->hWnd()), b.caption);
        RECT r = WindowRect(b.box->hWnd());
        MapWindowPoints(nullptr, form.hWnd(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, b.rc.left);
        EXPECT_EQ(r.top, b.rc.top);
        EXPECT_EQ(r.right, b.rc.right);
        EXPECT_EQ(r.bottom, b.rc.bottom);
    }
    // Below the boxes, a line on Num Lock.
    EXPECT_EQ(WindowTextW(form.NumLockNote.hWnd()), L"小键盘报数需打开 Num Lock");
    RECT note = WindowRect(form.NumLockNote.hWnd());
    MapWindowPoints(nullptr, form.hWnd(), reinterpret_cast<POINT*>(&note), 2);
    EXPECT_EQ(note.left, 18);
    EXPECT_EQ(note.top, 66);
    EXPECT_EQ(note.right, 223);
    EXPECT_EQ(note.bottom, 82);
    EXPECT_LE(note.bottom, client.bottom);

    // The popup: six entries in order, no separators.
    const wchar_t* entries[] = {L"显示窗口", L"开始报数", L"停止报数",
                                L"显示数字", L"不显数字", L"退出"};
    ASSERT_EQ(GetMenuItemCount(form.Popup.Handle()), 6);
    for (int i = 0; i < 6; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(form.Popup.Handle(), i, text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, entries[i]);
    }

    // The tray record as it was added.
    EXPECT_EQ(form.TrayIconData.cbSize, kTrayIconDataSize);
    EXPECT_EQ(form.TrayIconData.hWnd, form.Pic.hWnd());
    EXPECT_EQ(form.TrayIconData.uID, 1u);
    EXPECT_EQ(form.TrayIconData.uFlags, 7u);
    EXPECT_EQ(form.TrayIconData.uCallbackMessage, 0x200u);
    EXPECT_NE(form.TrayIconData.hIcon, nullptr);
    EXPECT_EQ(form.TrayIconData.hIcon, form.Pic.Picture());
    EXPECT_STREQ(form.TrayIconData.szTip, L"<Lumo> 语音报数工具 V1.0");
    EXPECT_NE(reinterpret_cast<HICON>(GetClassLongPtrA(form.hWnd(), GCLP_HICON)), nullptr);

    // Pic lies below the client area, never seen.
    RECT pic = WindowRect(form.Pic.hWnd());
    MapWindowPoints(nullptr, form.hWnd(), reinterpret_cast<POINT*>(&pic), 2);
    EXPECT_EQ(pic.left, 80);
    EXPECT_EQ(pic.top, 120);
    EXPECT_GE(pic.top, client.bottom);
}

TEST_F(KeytalkForm, AnEntryAndItsCheckBoxLeaveTheSameState)
{
    struct Case {
        const char* name;
        std::initializer_list<int> markers;
        forms::CCheckBox Form1::*box;
        UINT entry;
        State want;
    };
    const Case cases[] = {
        {"announcing off",
         {},
         &Form1::Check3,
         IDM_CLOSE,
         {{0, 0, 0, 0}, {0, 0, 1, 0}, false, false, false, true, false, true, false, L"<none>"}},
        {"announcing on",
         {3},
         &Form1::Check3,
         IDM_OPEN,
         {{0, 0, 1, 0}, {0, 0, 0, 0}, true, false, false, false, true, true, false, L"<none>"}},
        {"overlay on",
         {3},
         &Form1::Check4,
         IDM_XS,
         {{0, 0, 0, 1}, {0, 0, 1, 1}, false, true, true, true, false, false, true, L"<none>"}},
        {"overlay off",
         {3, 4},
         &Form1::Check4,
         IDM_BX,
         {{0, 0, 0, 0}, {0, 0, 1, 0}, false, false, false, true, false, true, false, L"<none>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        Form1& byBox = Start(c.markers);
        Click(byBox.*c.box);
        EXPECT_EQ(Capture(byBox), c.want) << "by the check box";
        SendMessageA(byBox.hWnd(), WM_CLOSE, 0, 0);

        ClearSettings();
        Form1& byEntry = Start(c.markers);
        Choose(byEntry, c.entry);
        EXPECT_EQ(Capture(byEntry), c.want) << "by the popup entry";
        SendMessageA(byEntry.hWnd(), WM_CLOSE, 0, 0);
    }
}

TEST_F(KeytalkForm, AutorunBoxWritesAndDeletesTheQuotedPathForThisUser)
{
    Form1& form = Start({});
    Click(form.Check1);
    EXPECT_TRUE(form.Check1.Value());
    EXPECT_TRUE(FileExists(kMarkers[0]));
    EXPECT_EQ(ReadAutorun(HKEY_CURRENT_USER), L"\"" + form.ExePath + L"\"");
    EXPECT_EQ(ReadAutorun(HKEY_LOCAL_MACHINE), L"<none>");
    EXPECT_EQ(form.ExePath, BuildExePath(win32::ProgramFolder(), win32::ProgramBaseName()));

    // The value an earlier version left for all users goes too.
    WriteAutorunRaw(L"C:\\old place\\keytalk.exe", HKEY_LOCAL_MACHINE);
    ASSERT_EQ(ReadAutorun(HKEY_LOCAL_MACHINE), L"C:\\old place\\keytalk.exe");
    Click(form.Check1);
    EXPECT_FALSE(form.Check1.Value());
    EXPECT_FALSE(FileExists(kMarkers[0]));
    EXPECT_EQ(ReadAutorun(HKEY_CURRENT_USER), L"<none>");
    EXPECT_EQ(ReadAutorun(HKEY_LOCAL_MACHINE), L"<none>");

    // Someone else removed both: unchecking still leaves everything clean.
    Click(form.Check1);
    ClearSettings();
    Click(form.Check1);
    EXPECT_FALSE(form.Check1.Value());
    EXPECT_FALSE(FileExists(kMarkers[0]));
    EXPECT_EQ(ReadAutorun(), L"<none>");
    EXPECT_TRUE(form.Exists());
}

namespace {

// Closes every message box that this thread shows while it is alive and
// keeps its texts.
class CMessageBoxes {
public:
    CMessageBoxes()
    {
        s_pActive = this;
        m_timer = SetTimer(nullptr, 0, 20, OnTimer);
    }
    ~CMessageBoxes()
    {
        KillTimer(nullptr, m_timer);
        s_pActive = nullptr;
    }
    CMessageBoxes(const CMessageBoxes&) = delete;
    CMessageBoxes& operator=(const CMessageBoxes&) = delete;

    std::vector<std::wstring> texts;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_pActive)
            EnumThreadWindows(GetCurrentThreadId(), CloseIfMessageBox, 0);
    }

    static BOOL CALLBACK CloseIfMessageBox(HWND hwnd, LPARAM)
    {
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        if (std::wstring(cls) != L"#32770" || !IsWindowVisible(hwnd) || GetPropW(hwnd, L"seen"))
            return TRUE;
        SetPropW(hwnd, L"seen", hwnd);
        std::wstring text;
        EnumChildWindows(hwnd, AppendText, reinterpret_cast<LPARAM>(&text));
        s_pActive->texts.push_back(text);
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    static BOOL CALLBACK AppendText(HWND hwnd, LPARAM lp)
    {
        *reinterpret_cast<std::wstring*>(lp) += WindowTextW(hwnd) + L"|";
        return TRUE;
    }

    static inline CMessageBoxes* s_pActive = nullptr;
    UINT_PTR m_timer = 0;
};

// How a setting is kept from being stored: a folder where its marker would
// be made, or a read-only marker that cannot be deleted.
enum class Obstacle { Folder, ReadOnly };

void Place(Obstacle obstacle, int marker)
{
    const char* path = kMarkers[marker - 1];
    if (obstacle == Obstacle::Folder)
        CreateDirectoryA(path, nullptr);
    else
        SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
}

} // namespace

TEST_F(KeytalkForm, ASettingThatCannotBeStoredStaysAsStored)
{
    struct Case {
        const char* name;
        std::initializer_list<int> markers; // at start; 3 keeps announcing off
        int marker;                         // the one that cannot change
        Obstacle obstacle;
        forms::CCheckBox Form1::*box;
        UINT entry; // the popup entry that asks for the same, or 0
    };
    const Case cases[] = {
        {"autorun on", {3}, 1, Obstacle::Folder, &Form1::Check1, 0},
        {"autorun off", {1, 3}, 1, Obstacle::ReadOnly, &Form1::Check1, 0},
        {"minimised on", {3}, 2, Obstacle::Folder, &Form1::Check2, 0},
        {"minimised off", {2, 3}, 2, Obstacle::ReadOnly, &Form1::Check2, 0},
        {"announcing off", {}, 3, Obstacle::Folder, &Form1::Check3, IDM_CLOSE},
        {"announcing on", {3}, 3, Obstacle::ReadOnly, &Form1::Check3, IDM_OPEN},
        {"overlay on", {3}, 4, Obstacle::Folder, &Form1::Check4, IDM_XS},
        {"overlay off", {3, 4}, 4, Obstacle::ReadOnly, &Form1::Check4, IDM_BX},
    };
    for (const Case& c : cases) {
        for (const bool byEntry : {false, true}) {
            if (byEntry && !c.entry)
                continue;
            SCOPED_TRACE(std::string(c.name) + (byEntry ? ", by the popup entry" : ", by the box"));
            ClearSettings();
            for (int m : c.markers)
                MakeFile(kMarkers[m - 1]);
            Place(c.obstacle, c.marker);
            CMessageBoxes boxes;
            Form1& form = Start({});
            const State stored = Capture(form);
            ASSERT_TRUE(boxes.texts.empty());

            if (byEntry)
                Choose(form, c.entry);
            else
                Click(form.*c.box);
            EXPECT_EQ(Capture(form), stored);
            ASSERT_EQ(boxes.texts.size(), 1u) << "the user is told once";
            EXPECT_NE(boxes.texts[0].find(win32::Widen(kMarkers[c.marker - 1])), std::wstring::npos)
                << win32::Narrow(boxes.texts[0]);
            SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);

            // The next start shows the same, and says nothing.
            Form1& again = Start({});
            EXPECT_EQ(Capture(again), stored);
            EXPECT_EQ(boxes.texts.size(), 1u);
            SendMessageA(again.hWnd(), WM_CLOSE, 0, 0);
        }
    }
}

// The system here grants every registry write, so the store refuses instead.
TEST_F(KeytalkForm, AnAutorunValueThatCannotBeStoredStaysAsStored)
{
    SettingsStore refusing;
    refusing.writeAutorun = [](const std::wstring&) { return false; };
    refusing.deleteAutorun = [] { return false; };
    const std::wstring runKey = win32::Widen(kRunKeyName);

    // Switching on: the marker that was made goes again.
    {
        CMessageBoxes boxes;
        Form1& form = Start({3}, refusing);
        const State stored = Capture(form);
        Click(form.Check1);
        EXPECT_EQ(Capture(form), stored);
        EXPECT_FALSE(FileExists(kMarkers[0]));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(runKey), std::wstring::npos);
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
    }
    // Switching off: the marker that was deleted comes back, the value stays.
    {
        ClearSettings();
        Form1& form = Start({1, 3});
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
        CMessageBoxes boxes;
        Form1& again = Start({}, refusing);
        // At start the value cannot be written again: the box shows autorun off,
        // and the marker is kept for the next start.
        EXPECT_FALSE(again.Check1.Value());
        EXPECT_TRUE(FileExists(kMarkers[0]));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(runKey), std::wstring::npos);
        SendMessageA(again.hWnd(), WM_CLOSE, 0, 0);

        SettingsStore deleteRefused;
        deleteRefused.deleteAutorun = [] { return false; };
        Form1& on = Start({}, deleteRefused);
        const State stored = Capture(on);
        ASSERT_TRUE(stored.check[0]);
        Click(on.Check1);
        EXPECT_EQ(Capture(on), stored);
        EXPECT_EQ(ReadAutorun(), L"\"" + on.ExePath + L"\"");
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[1].find(runKey), std::wstring::npos);
    }
}

// Windows 10 and 11 let the user switch a logon program off in Task Manager or
// Settings: the Run value stays, and a record beside it says off. The box
// shows what Windows will do; ticking it clears the switch-off.
TEST_F(KeytalkForm, TheAutorunBoxFollowsWindowsStartupSwitch)
{
    using enum StartupRecord;
    struct Case {
        const char* name;
        bool marker;          // ktlk1.sd at start
        StartupRecord record; // as Windows wrote it
        bool shown;           // the box at start
        StartupRecord ticked; // the record once the box is on
    };
    const Case cases[] = {
        {"autorun, no record", true, None, true, None},
        {"autorun, switched on", true, On, true, On},
        {"autorun, switched off", true, Off, false, None},
        {"no autorun, a record that says off", false, Off, false, None},
        {"no autorun, switched on", false, On, false, On},
    };
    const std::wstring stale = L"C:\\old place\\keytalk.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        if (c.marker)
            MakeFile(kMarkers[0]);
        WriteAutorunRaw(stale);
        ASSERT_TRUE(WriteStartupRecord(c.record));
        const auto record = ReadStartupRecord();
        CMessageBoxes boxes;
        Form1& form = Start({3});
        const std::wstring quoted = L"\"" + form.ExePath + L"\"";
        EXPECT_EQ(form.Check1.Value(), c.shown);
        // Switched off, nothing is written: the record and the value stay.
        EXPECT_EQ(ReadAutorun(), c.shown ? quoted : stale);
        EXPECT_EQ(ReadStartupRecord(), record);
        EXPECT_EQ(FileExists(kMarkers[0]), c.marker);

        Click(form.Check1);
        EXPECT_EQ(form.Check1.Value(), !c.shown);
        EXPECT_EQ(FileExists(kMarkers[0]), !c.shown);
        if (c.shown) {
            EXPECT_EQ(ReadAutorun(), L"<none>");
            EXPECT_EQ(ReadStartupRecord(), record);
            Click(form.Check1);
        }
        // On: the next logon starts this program.
        EXPECT_TRUE(form.Check1.Value());
        EXPECT_EQ(ReadAutorun(), quoted);
        EXPECT_EQ(ReadStartupRecord(), c.ticked == None ? std::nullopt : record);
        EXPECT_FALSE(StartupSwitchedOff());
        EXPECT_TRUE(boxes.texts.empty());
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);

        // The next start agrees.
        Form1& again = Start({});
        EXPECT_TRUE(again.Check1.Value());
        SendMessageA(again.hWnd(), WM_CLOSE, 0, 0);
    }
}

// The system here grants every registry write, so the store refuses instead.
TEST_F(KeytalkForm, ASwitchOffThatCannotBeClearedLeavesTheBoxOff)
{
    SettingsStore refusing;
    refusing.clearStartupSwitchOff = [] { return false; };
    const std::wstring quoted =
        L"\"" + BuildExePath(win32::ProgramFolder(), win32::ProgramBaseName()) + L"\"";
    for (const bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "autorun on before, switched off" : "autorun off before");
        ClearSettings();
        if (marker) {
            MakeFile(kMarkers[0]);
            WriteAutorunRaw(quoted); // as an earlier start wrote it
        }
        ASSERT_TRUE(WriteStartupRecord(StartupRecord::Off));
        const auto record = ReadStartupRecord();
        CMessageBoxes boxes;
        Form1& form = Start({3}, refusing);
        const State stored = Capture(form);
        ASSERT_FALSE(stored.check[0]);
        Click(form.Check1);
        EXPECT_EQ(Capture(form), stored);
        EXPECT_EQ(ReadStartupRecord(), record);
        ASSERT_EQ(boxes.texts.size(), 1u) << "the user is told once";
        EXPECT_NE(boxes.texts[0].find(win32::Widen(kStartupApprovedKeyName)), std::wstring::npos)
            << win32::Narrow(boxes.texts[0]);
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);

        // The next start shows the same, and says nothing.
        Form1& again = Start({});
        EXPECT_EQ(Capture(again), stored);
        EXPECT_EQ(boxes.texts.size(), 1u);
        SendMessageA(again.hWnd(), WM_CLOSE, 0, 0);
    }
}

TEST_F(KeytalkForm, StartMinimisedBoxOnlyKeepsTheMarker)
{
    Form1& form = Start({});
    Click(form.Check2);
    EXPECT_TRUE(FileExists(kMarkers[1]));
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(IsIconic(form.hWnd()));
    Click(form.Check2);
    EXPECT_FALSE(FileExists(kMarkers[1]));
    EXPECT_TRUE(form.Visible());
}

namespace {

// One key event as the keyboard makes it: virtual key and scan code.
void SendKey(WORD vk, bool down, WORD scan = 0, bool extended = false)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &in, sizeof in);
}

void Tap(WORD vk, WORD scan = 0, bool extended = false)
{
    SendKey(vk, true, scan, extended);
    SendKey(vk, false, scan, extended);
}

} // namespace

// Real input through the system: every key-down of the sixteen keys, in order,
// however short, and nothing else; no timer runs meanwhile.
TEST_F(KeytalkForm, KeyEventsAnnounceEveryPressInOrder)
{
    Form1& form = Start({});
    ASSERT_TRUE(form.KeyInput.Enabled());
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Overlay().Exists());

    // All sent before any is handled: taps with no hold at all.
    Tap(VK_NUMPAD3);
    // A rolled pair: 2 down, 1 down, 2 up, 1 up.
    SendKey(VK_NUMPAD2, true);
    SendKey(VK_NUMPAD1, true);
    SendKey(VK_NUMPAD2, false);
    SendKey(VK_NUMPAD1, false);
    // Held: the keyboard repeats the key-down.
    for (int i = 0; i < 5; ++i)
        SendKey(VK_NUMPAD5, true);
    SendKey(VK_NUMPAD5, false);
    // Not announced: a main-row digit, the keypad's Enter, and keypad 0, 8
    // and "." with Num Lock off.
    Tap('7');
    Tap(VK_RETURN, 0x1C, true);
    Tap(VK_INSERT, 0x52);
    Tap(VK_UP, 0x48);
    Tap(VK_DELETE, 0x53);
    // The separator shows its sign and plays nothing.
    Tap(VK_SEPARATOR);
    Tap(VK_DIVIDE, 0x35, true);
    const std::vector<std::string> want = {"3", "2", "1", "5", "cc"};
    ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() >= want.size(); }))
        << m_keys.clips.size();
    EXPECT_EQ(m_keys.clips, want);
    EXPECT_EQ(form.LastKey, "÷");
    EXPECT_EQ(form.Overlay().Label1.Caption(), "÷");
    EXPECT_FALSE(form.Overlay().Visible());

    // Announcing off: no key is looked at. On again: heard at once.
    Click(form.Check3);
    EXPECT_FALSE(form.Listening());
    Tap(VK_NUMPAD4);
    SendKey(VK_NUMPAD6, true); // held while announcing comes back
    PumpUntil([&] { return GetQueueStatus(QS_ALLINPUT) == 0; }, 500);
    Click(form.Check3);
    ASSERT_TRUE(form.KeyInput.Enabled());
    SendKey(VK_NUMPAD6, false);
    Tap(VK_NUMPAD6);
    ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() >= want.size() + 1; }));
    EXPECT_EQ(m_keys.clips, (std::vector<std::string>{"3", "2", "1", "5", "cc", "6"}));
    EXPECT_EQ(form.Overlay().Label1.Caption(), "6");
}

// With Shift or Num Lock changed while a keypad key is held, its press and
// release carry different virtual keys; the scan code with its E0 flag names
// the key, so the release still counts and the next press is announced.
TEST_F(KeytalkForm, AReleaseCountsForThePhysicalKeyWhateverItsVirtualKey)
{
    Form1& form = Start({});
    ASSERT_TRUE(form.KeyInput.Enabled());
    // Keypad 1 (scan 4F): down as VK_NUMPAD1, up as VK_END, then down again.
    SendKey(VK_NUMPAD1, true, 0x4F);
    SendKey(VK_END, false, 0x4F);
    SendKey(VK_NUMPAD1, true, 0x4F);
    SendKey(VK_NUMPAD1, false, 0x4F);
    // Keypad 8 (scan 48): down as VK_UP, not announced; up as VK_NUMPAD8.
    SendKey(VK_UP, true, 0x48);
    SendKey(VK_NUMPAD8, false, 0x48);
    SendKey(VK_NUMPAD8, true, 0x48);
    SendKey(VK_NUMPAD8, false, 0x48);
    // Keypad ÷ is scan 35 with E0; the main row's "/" is 35 without: another
    // key, whose release leaves ÷ held, so ÷'s repeat stays silent.
    SendKey(VK_DIVIDE, true, 0x35, true);
    Tap(VK_OEM_2, 0x35);
    SendKey(VK_DIVIDE, true, 0x35, true);
    SendKey(VK_DIVIDE, false, 0x35, true);
    Tap(VK_NUMPAD2, 0x50); // all of the above handled once this is heard
    const std::vector<std::string> want = {"1", "1", "8", "cc", "2"};
    ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() >= want.size(); }))
        << m_keys.clips.size();
    EXPECT_EQ(m_keys.clips, want);
}

// A key-up made while the session is locked or switched away never reaches
// keytalk: every session change forgets the keys held.
TEST_F(KeytalkForm, ASessionChangeForgetsTheKeysHeld)
{
    Form1& form = Start({});
    ASSERT_TRUE(form.KeyInput.Enabled());
    // Registered for the changes with wtsapi32 of the system folder (for a
    // 32-bit program on a 64-bit system, the folder that stands for it there).
    const HMODULE hWts = GetModuleHandleW(L"wtsapi32.dll");
    ASSERT_NE(hWts, nullptr);
    const std::wstring loaded = win32::ModuleFileName(hWts);
    std::vector<std::wstring> systemCopies = {win32::SystemFilePath(L"wtsapi32.dll")};
    wchar_t wow64[MAX_PATH] = {};
    if (GetSystemWow64DirectoryW(wow64, MAX_PATH))
        systemCopies.push_back(std::wstring(wow64) + L"\\wtsapi32.dll");
    EXPECT_TRUE(std::any_of(systemCopies.begin(), systemCopies.end(),
                            [&](const std::wstring& path) {
                                return CompareStringOrdinal(loaded.c_str(), -1, path.c_str(), -1,
                                                            TRUE) == CSTR_EQUAL;
                            }))
        << win32::Narrow(loaded);

    SendKey(VK_NUMPAD5, true, 0x4C);
    ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() == 1; }));
    struct Case {
        const char* name;
        WPARAM change;
    };
    const Case cases[] = {
        {"locked", WTS_SESSION_LOCK},
        {"unlocked", WTS_SESSION_UNLOCK},
        {"switched to another user", WTS_CONSOLE_DISCONNECT},
        {"remote session ended", WTS_REMOTE_DISCONNECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = m_keys.clips.size();
        SendMessageW(form.hWnd(), WM_WTSSESSION_CHANGE, c.change, 1);
        SendKey(VK_NUMPAD5, true, 0x4C); // held through it: a press again
        EXPECT_TRUE(PumpUntil([&] { return m_keys.clips.size() == before + 1; }));
    }
    // Without a change the same key-down is the key's repeat.
    SendKey(VK_NUMPAD5, true, 0x4C);
    SendKey(VK_NUMPAD5, false, 0x4C);
    Tap(VK_NUMPAD6, 0x4D);
    ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() >= 6; }));
    EXPECT_EQ(m_keys.clips, (std::vector<std::string>{"5", "5", "5", "5", "5", "6"}));
}

namespace {

// wtsapi32 at logon: the first calls fail until the terminal services run.
struct FakeSessionCalls {
    static inline int failuresLeft = 0;
    static inline std::vector<HWND> registered;
    static inline std::vector<HWND> unregistered;
    static BOOL WINAPI Register(HWND hWnd, DWORD flags)
    {
        EXPECT_EQ(flags, static_cast<DWORD>(NOTIFY_FOR_THIS_SESSION));
        registered.push_back(hWnd);
        if (failuresLeft > 0) {
            --failuresLeft;
            SetLastError(RPC_S_INVALID_BINDING);
            return FALSE;
        }
        return TRUE;
    }
    static BOOL WINAPI Unregister(HWND hWnd)
    {
        unregistered.push_back(hWnd);
        return TRUE;
    }
};

} // namespace

// A registration refused at logon is tried again until it succeeds, and then
// no more; the window is unregistered as it goes.
TEST_F(KeytalkForm, SessionRegistrationIsRetriedUntilItSucceeds)
{
    for (int failures : {0, 2}) {
        SCOPED_TRACE(failures);
        FakeSessionCalls::failuresLeft = failures;
        FakeSessionCalls::registered.clear();
        FakeSessionCalls::unregistered.clear();
        m_sessionCalls = {FakeSessionCalls::Register, FakeSessionCalls::Unregister};
        Form1& form = Start({});
        const HWND hWnd = form.hWnd();
        ASSERT_TRUE(PumpUntil([&] {
            return FakeSessionCalls::registered.size() == static_cast<size_t>(failures) + 1;
        }));
        // A key held through a session change is a press again once registered.
        SendKey(VK_NUMPAD5, true, 0x4C);
        ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() == 1; }));
        SendMessageW(hWnd, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
        SendKey(VK_NUMPAD5, true, 0x4C);
        ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() == 2; }));
        SendKey(VK_NUMPAD5, false, 0x4C);
        EXPECT_EQ(FakeSessionCalls::registered, std::vector<HWND>(failures + 1, hWnd));
        SendMessageA(hWnd, WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return !form.Exists(); }));
        EXPECT_EQ(FakeSessionCalls::unregistered, std::vector<HWND>{hWnd});
        m_keys.clips.clear();
    }
}

// A registration refused for good is tried a bounded number of times, then
// keytalk runs on without it and tries no more.
TEST_F(KeytalkForm, SessionRegistrationRefusedForGoodStopsTrying)
{
    FakeSessionCalls::failuresLeft = 1 << 20;
    FakeSessionCalls::registered.clear();
    FakeSessionCalls::unregistered.clear();
    m_sessionCalls = {FakeSessionCalls::Register, FakeSessionCalls::Unregister};
    Form1& form = Start({});
    const HWND hWnd = form.hWnd();
    // The timer's ticks, driven here rather than waited for; the real timer
    // may add some of its own, which count against the same tries.
    const std::size_t tries = 1 + Form1::kSessionRetries;
    for (int tick = 0; tick < 2 * Form1::kSessionRetries; ++tick)
        SendMessageW(hWnd, WM_TIMER, Form1::kSessionRetryTimer, 0);
    EXPECT_EQ(FakeSessionCalls::registered.size(), tries);
    // The timer was stopped: there is none left to kill.
    EXPECT_FALSE(KillTimer(hWnd, Form1::kSessionRetryTimer));
    EXPECT_EQ(FakeSessionCalls::registered.size(), tries);
    // Keys still speak.
    SendKey(VK_NUMPAD5, true, 0x4C);
    ASSERT_TRUE(PumpUntil([&] { return m_keys.clips.size() == 1; }));
    SendKey(VK_NUMPAD5, false, 0x4C);
    SendMessageA(hWnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !form.Exists(); }));
    EXPECT_TRUE(FakeSessionCalls::unregistered.empty());
    FakeSessionCalls::failuresLeft = 0;
}

// Where the system refuses key events, the 50 ms poll reads which keys are
// down and keeps its own record of them.
TEST_F(KeytalkForm, WithoutKeyEventsThePollAnnouncesIntoTheHiddenOverlay)
{
    m_bRawInput = false;
    Form1& form = Start({});
    ASSERT_TRUE(form.Timer1.Enabled());
    EXPECT_FALSE(form.KeyInput.Enabled());
    m_keys.Press(VK_NUMPAD7);
    // The real 50 ms timer drives this one.
    ASSERT_TRUE(PumpUntil(
        [&] { return form.Overlay().Exists() && form.Overlay().Label1.Caption() == "7"; }));
    EXPECT_FALSE(form.Overlay().Visible());
    // The real timer may tick again before the check (emulation is slow), so
    // the tick's own result is read from the ticks driven below.
    EXPECT_EQ(m_keys.clips, std::vector<std::string>{"7"});

    // Held down: not announced again; the text stays.
    form.Timer1_Timer();
    EXPECT_EQ(form.LastKey, "");
    EXPECT_EQ(form.Overlay().Label1.Caption(), "7");
    EXPECT_EQ(m_keys.clips.size(), 1u);

    // Released, then down again with its pressed-since flag already taken by
    // another program's query: a new press all the same.
    m_keys.Release(VK_NUMPAD7);
    form.Timer1_Timer();
    m_keys.states[VK_NUMPAD7] = SHORT(0x8000);
    form.Timer1_Timer();
    EXPECT_EQ(form.LastKey, "7");
    EXPECT_EQ(m_keys.clips.size(), 2u);
    m_keys.Release(VK_NUMPAD7);

    // The separator shows its sign and plays nothing.
    m_keys.Press(VK_SEPARATOR);
    form.Timer1_Timer();
    EXPECT_EQ(form.LastKey, "＝");
    EXPECT_EQ(form.Overlay().Label1.Caption(), "＝");
    EXPECT_EQ(m_keys.clips.size(), 2u);

    // Two keys in one period: the earlier in the table first, the other next tick.
    m_keys.Press(VK_DIVIDE);
    m_keys.Press(VK_MULTIPLY);
    form.Timer1_Timer();
    EXPECT_EQ(form.Overlay().Label1.Caption(), "×");
    form.Timer1_Timer();
    EXPECT_EQ(form.Overlay().Label1.Caption(), "÷");
    EXPECT_EQ(m_keys.clips, (std::vector<std::string>{"7", "7", "c", "cc"}));
    for (int vk : {VK_SEPARATOR, VK_DIVIDE, VK_MULTIPLY})
        m_keys.Release(vk);

    // Closing the overlay loses its text; the next tick makes it again, hidden and empty.
    Choose(form, IDM_XS);
    Choose(form, IDM_BX);
    EXPECT_FALSE(form.Overlay().Exists());
    form.Timer1_Timer();
    EXPECT_TRUE(form.Overlay().Exists());
    EXPECT_FALSE(form.Overlay().Visible());
    EXPECT_EQ(form.Overlay().Label1.Caption(), "");

    // Announcing off: a key pressed and released meanwhile is not heard when
    // it comes back on; the poll stops and starts with it.
    Click(form.Check3);
    EXPECT_FALSE(form.Timer1.Enabled());
    m_keys.Press(VK_NUMPAD1);
    m_keys.states[VK_NUMPAD1] = SHORT(0x0001); // released before the next tick
    Click(form.Check3);
    EXPECT_TRUE(form.Timer1.Enabled());
    form.Timer1_Timer();
    EXPECT_EQ(form.Overlay().Label1.Caption(), "");
    EXPECT_EQ(m_keys.clips.size(), 4u);
}

TEST_F(KeytalkForm, TheOverlayWindow)
{
    Form1& form = Start({3});
    HWND hwndBefore = GetForegroundWindow();
    form.Overlay().EnsureLoaded();
    HWND hwnd = form.Overlay().hWnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_NE(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetForegroundWindow(), hwndBefore);

    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, 867);
    EXPECT_EQ(rc.top, 504);
    EXPECT_EQ(rc.right - rc.left, 76);
    EXPECT_EQ(rc.bottom - rc.top, 75);
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW); // no taskbar button
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_EQ(WindowText(hwnd), "Form2");

    HWND label = form.Overlay().Label1.hWnd();
    RECT lr = WindowRect(label);
    EXPECT_EQ(lr.left - rc.left, 20);
    EXPECT_EQ(lr.top - rc.top, 4);
    EXPECT_EQ(lr.right - lr.left, 31);
    EXPECT_EQ(lr.bottom - lr.top, 57);
    LOGFONTW lf = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, L"宋体");
    EXPECT_EQ(lf.lfHeight, -64); // 48 points at 96 dpi
    EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_FALSE(lf.lfItalic);

    // Shown without taking the focus, and still topmost.
    Choose(form, IDM_XS);
    EXPECT_EQ(form.Overlay().hWnd(), hwnd);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_NE(GetForegroundWindow(), hwnd);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(KeytalkForm, TheOverlayDragsByItsMarginNotByItsLabel)
{
    // The program the user types in: it keeps the keyboard through every
    // press and drag on the overlay.
    HWND user = CreateWindowExA(0, "STATIC", "user", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200,
                                100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(user, nullptr);
    SetForegroundWindow(user);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == user; }));

    Form1& form = Start({3, 4});
    HWND hwnd = form.Overlay().hWnd();
    ASSERT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    SetForegroundWindow(user);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == user; }));

    auto drag = [&](POINT at) {
        std::atomic<bool> done = false;
        std::thread mouse([&] {
            DragWithTheMouse(at, 60, 40);
            done = true;
        });
        // The move loop, if any, runs inside this thread's message handling.
        PumpUntil([&] { return done.load() && GetQueueStatus(QS_INPUT) == 0; });
        mouse.join();
        PumpUntil([&] { return GetQueueStatus(QS_ALLINPUT) == 0; }, 500);
        return WindowRect(hwnd);
    };

    // On the digit: nothing moves.
    RECT rc = drag(POINT{867 + 35, 504 + 30});
    EXPECT_EQ(rc.left, 867);
    EXPECT_EQ(rc.top, 504);
    EXPECT_EQ(GetForegroundWindow(), user);

    // On the margin left of the digit: the window follows the mouse.
    rc = drag(POINT{867 + 8, 504 + 30});
    EXPECT_EQ(rc.left, 867 + 60);
    EXPECT_EQ(rc.top, 504 + 40);
    EXPECT_EQ(GetForegroundWindow(), user);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(user);

    // A new overlay starts at its place again.
    Choose(form, IDM_BX);
    Choose(form, IDM_XS);
    rc = WindowRect(form.Overlay().hWnd());
    EXPECT_EQ(rc.left, 867);
    EXPECT_EQ(rc.top, 504);
}

// Scaled, the overlay's first place can lie partly under the taskbar; it
// starts inside the work area instead.
TEST(KeytalkOverlay, FirstPlaceLiesInsideTheWorkArea)
{
    struct Case {
        const char* name;
        UINT dpi;
        RECT work;
        POINT place;
    };
    const Case cases[] = {
        {"96 dpi, 1280 x 1024", 96, {0, 0, 1280, 984}, {867, 504}},
        // 867, 504 scaled: 1084, 630, and 95 x 94 reaches 724.
        {"1366 x 768 at 125 %", 120, {0, 0, 1366, 718}, {1084, 718 - 94}},
        // 1517, 882, and 133 x 131 reaches 1013.
        {"1920 x 1080 at 175 %", 168, {0, 0, 1920, 1010}, {1517, 1010 - 131}},
        {"taskbar on the right at 150 %", 144, {0, 0, 1340, 1080}, {1340 - 114, 756}},
        {"second monitor on the left", 96, {-1024, 0, 0, 768}, {-76, 504}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT place = Form2::FirstPlace(c.dpi, c.work);
        EXPECT_EQ(place.x, c.place.x);
        EXPECT_EQ(place.y, c.place.y);
    }
}

TEST_F(KeytalkForm, ClosingTheOverlayFromOutsideSwitchesTheSettingOff)
{
    // Alt+F4 reaches the window as the key, which becomes SC_CLOSE, which
    // becomes WM_CLOSE; any other program may send each of them directly.
    const LPARAM altF4 = 1 | (0x3E << 16) | (1 << 29); // scan code of F4, Alt held
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Case cases[] = {
        {"WM_CLOSE", WM_CLOSE, 0, 0},
        {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, altF4},
    };
    // Announcing off, so that no tick makes the overlay again meanwhile.
    const State off = {{0, 0, 0, 0}, {0, 0, 1, 0}, false, false, false,
                       true,         false,        true,  false, L"<none>"};
    const State shown = {{0, 0, 0, 1}, {0, 0, 1, 1}, false, true, true,
                         true,         false,        false, true, L"<none>"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        Form1& form = Start({3});
        Click(form.Check4);
        ASSERT_EQ(Capture(form), shown);
        HWND overlay = form.Overlay().hWnd();

        PostMessageA(overlay, c.msg, c.wParam, c.lParam);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(overlay); }));
        EXPECT_EQ(Capture(form), off);

        // The tray entry agrees and shows it again.
        Choose(form, IDM_XS);
        EXPECT_EQ(Capture(form), shown);
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
    }
}

namespace {

std::atomic<bool> g_menuSeen = false;

void CALLBACK CloseMenuWhenOpen(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        g_menuSeen = true;
        EndMenu();
    }
}

// Sends one tray notification to Pic; true when a popup menu opened for it.
bool TrayNotification(Form1& form, UINT mouseMsg)
{
    g_menuSeen = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseMenuWhenOpen);
    // The menu's own loop runs inside this call and pumps our timer.
    SendMessageA(form.Pic.hWnd(), WM_MOUSEMOVE, 1, mouseMsg);
    KillTimer(nullptr, timer);
    return g_menuSeen;
}

} // namespace

TEST_F(KeytalkForm, OnlyARightButtonPressOnTheTrayIconOpensTheMenu)
{
    Form1& form = Start({});
    struct Case {
        UINT msg;
        bool opens;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, false},     {WM_LBUTTONDOWN, false}, {WM_LBUTTONUP, false},
        {WM_LBUTTONDBLCLK, false}, {WM_RBUTTONUP, false},   {WM_RBUTTONDBLCLK, false},
        {WM_RBUTTONDOWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(TrayNotification(form, c.msg), c.opens);
    }
    EXPECT_TRUE(form.Exists());
}

TEST_F(KeytalkForm, MinimisingHidesAndShowWindowBringsItBack)
{
    Form1& form = Start({});
    SendMessageA(form.hWnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(PumpUntil([&] { return !form.Visible(); }));
    Choose(form, IDM_SHOW);
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(IsIconic(form.hWnd()));

    // Started minimised: the same entry brings it back in normal state.
    SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
    Form1& hidden = Start({2});
    EXPECT_FALSE(hidden.Visible());
    Choose(hidden, IDM_SHOW);
    EXPECT_TRUE(hidden.Visible());
    EXPECT_FALSE(IsIconic(hidden.hWnd()));
}

TEST_F(KeytalkForm, ClosingRemovesTheIconAndTheOverlay)
{
    struct Case {
        const char* name;
        bool byMenu;
    };
    for (const Case& c : {Case{"close box", false}, Case{"exit entry", true}}) {
        SCOPED_TRACE(c.name);
        Form1& form = Start({4});
        HWND overlay = form.Overlay().hWnd();
        ASSERT_TRUE(IsWindowVisible(overlay));
        HWND pic = form.Pic.hWnd();
        if (c.byMenu)
            Choose(form, IDM_EXIT);
        else
            SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(form.Exists());
        EXPECT_FALSE(IsWindow(overlay));
        // The program's own close of the overlay keeps the setting for the next start.
        EXPECT_TRUE(FileExists(kMarkers[3]));
        EXPECT_EQ(form.TrayIconData.hWnd, pic);
        EXPECT_EQ(form.TrayIconData.uID, 1u);
        EXPECT_EQ(form.TrayIconData.cbSize, kTrayIconDataSize);
        ClearSettings();
    }
}

TEST_F(KeytalkForm, TheTrayIconComesAndGoesWithTheWindow)
{
    if (!FindWindowA("Shell_TrayWnd", nullptr))
        GTEST_SKIP() << "no notification area here";
    Form1& form = Start({});
    NOTIFYICONDATAW probe = form.TrayIconData;
    // Modifying succeeds only for an icon the shell holds.
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));

    // A restarted shell announces itself; the icon is added again.
    Shell_NotifyIconW(NIM_DELETE, &probe);
    ASSERT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &probe));
    SendMessageA(form.hWnd(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &probe));

    SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &probe));
}

namespace {

// A shell that is still starting: it refuses the first refusals adds, or
// (timedOut) takes the first add but reports a failure, as a timed-out call.
struct SlowShell {
    int refusals = 0;
    bool timedOut = false;
    bool holdsIcon = false;
    std::vector<DWORD> calls;

    std::function<bool(DWORD, NOTIFYICONDATAW&)> Fn()
    {
        return [this](DWORD message, NOTIFYICONDATAW&) {
            calls.push_back(message);
            if (message == NIM_ADD) {
                if (timedOut && !holdsIcon) {
                    holdsIcon = true;
                    return false;
                }
                if (holdsIcon || refusals-- > 0)
                    return false;
                holdsIcon = true;
                return true;
            }
            if (message == NIM_MODIFY)
                return holdsIcon;
            if (message == NIM_DELETE)
                holdsIcon = false;
            return true;
        };
    }
};

} // namespace

// keytalk started with Windows meets a shell that is not ready: the icon is
// tried again every few seconds until the shell holds it, then no more.
TEST_F(KeytalkForm, ARefusedTrayIconIsTriedAgainUntilTheShellHoldsIt)
{
    for (const bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "first add timed out" : "two adds refused");
        SlowShell shell;
        shell.refusals = 2;
        shell.timedOut = timedOut;
        Form1& form = Start({2, 3}, {}, shell.Fn());
        ASSERT_EQ(shell.calls, std::vector<DWORD>{NIM_ADD});
        // The retry timer: a few seconds apart; each tick adds, or finds the
        // icon held after all.
        const DWORD last = timedOut ? NIM_MODIFY : NIM_ADD;
        EXPECT_TRUE(PumpUntil([&] { return shell.holdsIcon && shell.calls.back() == last; },
                              4 * Form1::kTrayRetryInterval + 5000));
        const std::vector<DWORD> expected =
            timedOut ? std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_MODIFY}
                     : std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_MODIFY, NIM_ADD};
        EXPECT_EQ(shell.calls, expected);
        // Held: a late tick tries nothing more.
        const size_t calls = shell.calls.size();
        SendMessageA(form.hWnd(), WM_TIMER, Form1::kTrayRetryTimer, 0);
        EXPECT_EQ(shell.calls.size(), calls);
        EXPECT_FALSE(IsWindowVisible(form.hWnd())); // started minimised, in the tray
        SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
        EXPECT_EQ(shell.calls.back(), static_cast<DWORD>(NIM_DELETE));
        ClearSettings();
    }
}

// A shell that never takes the icon: after a minute of tries the window
// shows itself, or a program started minimised could never be reached.
TEST_F(KeytalkForm, WithoutATrayIconAfterAMinuteTheWindowShowsItself)
{
    SlowShell shell;
    shell.refusals = 1000;
    Form1& form = Start({2, 3}, {}, shell.Fn());
    ASSERT_FALSE(IsWindowVisible(form.hWnd()));
    for (int tick = 1; tick < Form1::kTrayRetries; ++tick)
        SendMessageA(form.hWnd(), WM_TIMER, Form1::kTrayRetryTimer, 0);
    EXPECT_FALSE(IsWindowVisible(form.hWnd()));
    SendMessageA(form.hWnd(), WM_TIMER, Form1::kTrayRetryTimer, 0);
    EXPECT_TRUE(IsWindowVisible(form.hWnd()));
    EXPECT_FALSE(IsIconic(form.hWnd()));
    // The tries have ended.
    const size_t calls = shell.calls.size();
    SendMessageA(form.hWnd(), WM_TIMER, Form1::kTrayRetryTimer, 0);
    EXPECT_EQ(shell.calls.size(), calls);
    // Closed while the stand-in shell still exists: closing calls it.
    SendMessageA(form.hWnd(), WM_CLOSE, 0, 0);
}

TEST_F(KeytalkForm, ASecondCopyStartsNothing)
{
    Form1& first = Start({});
    Form1 second;
    EXPECT_FALSE(second.Create());
    EXPECT_FALSE(second.Exists());
    EXPECT_TRUE(first.Exists());
    EXPECT_TRUE(first.Check3.Value());
}

namespace {

// The width of the image that the icon group nId holds for a size x size
// request, as the system picks it; 0 when there is none.
int IconImageWidth(int nId, int size)
{
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hGroup = FindResourceW(hModule, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(14));
    auto* dir = hGroup ? static_cast<BYTE*>(LockResource(LoadResource(hModule, hGroup))) : nullptr;
    if (!dir)
        return 0;
    const int id = LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC hImage = FindResourceW(hModule, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
    const auto* header =
        hImage ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(hModule, hImage)))
               : nullptr;
    return header ? header->biWidth : 0;
}

// The other dpi of the pair 96 / 144 that the dpi tests move between.
UINT OtherDpi(UINT dpi)
{
    return dpi == 96 ? 144 : 96;
}

RECT ChildRect(HWND hParent, HWND hChild)
{
    RECT rc = WindowRect(hChild);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

LONG FontHeight(HWND hwnd)
{
    LOGFONTW lf = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfHeight;
}

// Form1's client size, its check boxes at their scaled places and their
// captions whole in their fonts (the box's square beside the text).
void ExpectMainLayout(Form1& form, UINT dpi)
{
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    RECT client = {};
    GetClientRect(form.hWnd(), &client);
    EXPECT_EQ(client.right, win32::Scale(234, dpi));
    EXPECT_EQ(client.bottom, win32::Scale(92, dpi));
    // The check boxes have their square beside the text; the note has none.
    struct Control {
        HWND hwnd;
        RECT rc96;
        bool box;
    };
    const Control controls[] = {
        {form.Check3.hWnd(), Form1::kCheck3Rect, true},
        {form.Check1.hWnd(), Form1::kCheck1Rect, true},
        {form.Check2.hWnd(), Form1::kCheck2Rect, true},
        {form.Check4.hWnd(), Form1::kCheck4Rect, true},
        {form.NumLockNote.hWnd(), Form1::kNumLockNoteRect, false},
    };
    for (const Control& control : controls) {
        const HWND hwnd = control.hwnd;
        SCOPED_TRACE(WindowText(hwnd));
        const RECT want = win32::Scale(control.rc96, dpi);
        const RECT rc = ChildRect(form.hWnd(), hwnd);
        EXPECT_EQ(rc.left, want.left);
        EXPECT_EQ(rc.top, want.top);
        EXPECT_EQ(rc.right, want.right);
        EXPECT_EQ(rc.bottom, want.bottom);
        EXPECT_EQ(FontHeight(hwnd), -MulDiv(9, static_cast<int>(dpi), 72));

        wchar_t text[64] = {};
        const int length = GetWindowTextW(hwnd, text, 64);
        HDC hdc = GetDC(hwnd);
        HGDIOBJ old =
            SelectObject(hdc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32W(hdc, text, length, &extent);
        SelectObject(hdc, old);
        ReleaseDC(hwnd, hdc);
        const int square = control.box ? win32::GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) : 0;
        EXPECT_LE(extent.cx + square, rc.right - rc.left);
        EXPECT_LE(extent.cy, rc.bottom - rc.top);
    }
}

void ExpectOverlayLayout(Form2& overlay, UINT dpi, POINT place)
{
    SCOPED_TRACE("overlay at dpi " + std::to_string(dpi));
    const RECT rc = WindowRect(overlay.hWnd());
    EXPECT_EQ(rc.left, place.x);
    EXPECT_EQ(rc.top, place.y);
    EXPECT_EQ(rc.right - rc.left, win32::Scale(76, dpi));
    EXPECT_EQ(rc.bottom - rc.top, win32::Scale(75, dpi));
    const RECT label = ChildRect(overlay.hWnd(), overlay.Label1.hWnd());
    EXPECT_EQ(label.left, win32::Scale(20, dpi));
    EXPECT_EQ(label.top, win32::Scale(4, dpi));
    EXPECT_EQ(label.right, win32::Scale(51, dpi));
    EXPECT_EQ(label.bottom, win32::Scale(61, dpi));
    EXPECT_EQ(FontHeight(overlay.Label1.hWnd()), -MulDiv(48, static_cast<int>(dpi), 72));
}

} // namespace

// Every size a display scale asks for (small and large icons from 100 % to
// 200 %) has an image of its own: nothing is scaled down and blurred.
TEST(KeytalkIcon, TheIconHasAnImageForEachScalesSize)
{
    for (const int size : {16, 20, 24, 32, 40, 48, 64}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(IconImageWidth(IDI_KEYTALK, size), size);
    }
}

// At the display's dpi (scripts/test runs this at 96 and at 144 dpi), and
// after a move to a monitor of the other dpi.
TEST_F(KeytalkForm, SizesAndPlacesFollowTheDpi)
{
    Form1& form = Start({3});
    const UINT dpi = win32::GetWindowDpi(form.hWnd());
    if (const char* expected = std::getenv("ZEL_EXPECTED_DPI")) {
        EXPECT_EQ(dpi, static_cast<UINT>(std::atoi(expected)));
    }
    const RECT rc = WindowRect(form.hWnd());
    EXPECT_EQ(rc.left, win32::Scale(363, dpi));
    EXPECT_EQ(rc.top, win32::Scale(259, dpi));
    ExpectMainLayout(form, dpi);

    // The tray icon at the notification area's size for this dpi.
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(form.TrayIconData.hIcon, &info));
    BITMAP bm = {};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, win32::GetSystemMetricsForDpi(SM_CXSMICON, dpi));
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    form.Overlay().EnsureLoaded();
    ASSERT_TRUE(form.Overlay().Exists());
    // (867, 504) scaled, kept inside the work area (at 144 dpi on a 1280-pixel
    // screen it would start beyond the right edge).
    const RECT scaled = win32::Scale(RECT{867, 504, 867 + 76, 504 + 75}, dpi);
    ExpectOverlayLayout(form.Overlay(), dpi, Form2::FirstPlace(dpi, win32::WorkAreaOf(scaled)));

    // A move to a monitor of the other dpi: the system suggests the new
    // rectangle; fonts and layout follow.
    const UINT other = OtherDpi(dpi);
    auto rescale = [&](LONG v) {
        return MulDiv(v, static_cast<int>(other), static_cast<int>(dpi));
    };
    const RECT suggested = {rc.left + 10, rc.top + 10, rc.left + 10 + rescale(rc.right - rc.left),
                            rc.top + 10 + rescale(rc.bottom - rc.top)};
    SendMessageA(form.hWnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(WindowRect(form.hWnd()).left, suggested.left);
    EXPECT_EQ(WindowRect(form.hWnd()).top, suggested.top);
    ExpectMainLayout(form, other);

    const RECT overlay = WindowRect(form.Overlay().hWnd());
    const RECT overlaySuggested = {overlay.left + 5, overlay.top + 5,
                                   overlay.left + 5 + win32::Scale(76, other),
                                   overlay.top + 5 + win32::Scale(75, other)};
    SendMessageA(form.Overlay().hWnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&overlaySuggested));
    ExpectOverlayLayout(form.Overlay(), other, {overlaySuggested.left, overlaySuggested.top});
}
