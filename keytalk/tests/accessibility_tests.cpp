// keytalk's windows as a screen reader meets them: what the system's standard
// accessible objects (oleacc) name each control of the settings window, the
// tray menu's entries, and the overlay, which never takes the focus.
#include "form1.h"
#include "resources/resource.h"
#include "window_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// A screen reader follows these two events; the overlay must raise neither.
struct FocusEvent {
    DWORD event;
    HWND hwnd;
};
std::vector<FocusEvent> g_focusEvents;
// The last mark that went through the event queue (see FlushWinEvents).
LONG g_nMarkSeen = 0;

void CALLBACK RecordWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG, LONG idChild, DWORD,
                             DWORD)
{
    if (event == EVENT_SYSTEM_ALERT)
        g_nMarkSeen = idChild;
    else
        g_focusEvents.push_back({event, hwnd});
}

// Hooks as a screen reader does, out of context: the events arrive through
// this thread's queue while it pumps.
class CFocusEventHook {
public:
    CFocusEventHook()
        : m_hFocus(SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, RecordWinEvent,
                                   0, 0, WINEVENT_OUTOFCONTEXT)),
          // EVENT_SYSTEM_ALERT carries the marks of FlushWinEvents.
          m_hForeground(SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_FOREGROUND, nullptr,
                                        RecordWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT))
    {}
    ~CFocusEventHook()
    {
        UnhookWinEvent(m_hFocus);
        UnhookWinEvent(m_hForeground);
    }
    CFocusEventHook(const CFocusEventHook&) = delete;
    CFocusEventHook& operator=(const CFocusEventHook&) = delete;
    bool Hooked() const { return m_hFocus && m_hForeground; }

private:
    HWINEVENTHOOK m_hFocus;
    HWINEVENTHOOK m_hForeground;
};

// Raises a mark after everything done so far and pumps until it comes
// through: every event raised before it has been recorded then.
bool FlushWinEvents(HWND hwnd)
{
    static LONG s_nMark = 0;
    const LONG mark = ++s_nMark;
    NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd, OBJID_CLIENT, mark);
    return PumpUntil([&] { return g_nMarkSeen == mark; });
}

class KeytalkAccessibility : public testing::Test {
protected:
    void SetUp() override { ClearSettings(); }

    void TearDown() override
    {
        if (m_form && m_form->Exists())
            SendMessageA(m_form->hWnd(), WM_CLOSE, 0, 0);
        m_form.reset();
        ClearSettings();
    }

    // The main window with these markers (1..4) present; keys are never
    // polled and clips never played.
    Form1& Start(std::initializer_list<int> markers = {})
    {
        for (int m : markers)
            MakeFile(kMarkers[m - 1]);
        KeytalkSeams seams = DefaultSeams();
        seams.keyState = [](int) { return SHORT(0); };
        seams.playSound = [](LPCSTR, HMODULE, DWORD) { return TRUE; };
        m_form = std::make_unique<Form1>(std::move(seams));
        EXPECT_TRUE(m_form->Create());
        return *m_form;
    }

    CComThread m_com;
    std::unique_ptr<Form1> m_form;
};

} // namespace

// Every control that Tab or the mouse reaches is read by its name: a check
// box by its text, a label by its text. A control without a text of its own
// (an edit, a combo box) would need a label right before it in the z-order;
// keytalk has none. Wine's standard objects give every one of these controls
// the plain client role; Windows gives the role of the control's class and
// style, which the table checks as the stand-in.
TEST_F(KeytalkAccessibility, EveryControlOfTheSettingsWindowHasAName)
{
    Form1& form = Start();
    ASSERT_TRUE(IsWindowVisible(form.hWnd()));

    const AccessibleInfo window = ReadAccessible(form.hWnd());
    ASSERT_EQ(window.hrObject, S_OK);
    EXPECT_TRUE(window.bNamed);
    EXPECT_EQ(window.name, win32::Widen("语音报数工具 V1.0"));
    EXPECT_EQ(window.role, ROLE_SYSTEM_CLIENT);

    struct Case {
        const char* name; // GBK, as the program holds its texts
        const wchar_t* cls;
        LONG kind; // BS_ or SS_ type, which gives the role on Windows
        LONG role; // on Windows
        bool bTabStop;
    };
    // In z-order, which is the tab order.
    const Case cases[] = {
        {"语音报数", L"Button", BS_CHECKBOX, ROLE_SYSTEM_CHECKBUTTON, true},
        {"开机自动运行", L"Button", BS_CHECKBOX, ROLE_SYSTEM_CHECKBUTTON, true},
        {"最小化运行", L"Button", BS_CHECKBOX, ROLE_SYSTEM_CHECKBUTTON, true},
        {"显示输入数字", L"Button", BS_CHECKBOX, ROLE_SYSTEM_CHECKBUTTON, true},
        {"小键盘报数需打开 Num Lock", L"Static", SS_LEFT, ROLE_SYSTEM_STATICTEXT, false},
    };
    const bool bWine = RunsOnWine();

    // Every child that a screen reader presents: the invisible ones it passes over.
    std::vector<HWND> shown;
    for (HWND child = GetWindow(form.hWnd(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const AccessibleInfo info = ReadAccessible(child);
        EXPECT_EQ(info.hrObject, S_OK);
        if (IsWindowVisible(child))
            shown.push_back(child);
        else
            EXPECT_TRUE(info.state != -1 && (info.state & STATE_SYSTEM_INVISIBLE))
                << "state " << std::hex << info.state;
    }
    EXPECT_EQ(shown.size(), std::size(cases));
    for (size_t i = std::size(cases); i < shown.size(); ++i) {
        wchar_t cls[32] = {};
        GetClassNameW(shown[i], cls, 32);
        const AccessibleInfo info = ReadAccessible(shown[i]);
        ADD_FAILURE() << "one more control, of class " << win32::Narrow(cls) << ", "
                      << (info.bNamed ? "named " + win32::Narrow(info.name) : "without a name");
    }

    std::vector<HWND> tabStops;
    for (size_t i = 0; i < std::min(shown.size(), std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const HWND hwnd = shown[i];
        const AccessibleInfo info = ReadAccessible(hwnd);
        EXPECT_TRUE(info.bNamed);
        EXPECT_EQ(info.name, win32::Widen(c.name));
        EXPECT_EQ(info.role, bWine ? ROLE_SYSTEM_CLIENT : c.role);
        EXPECT_TRUE(info.state != -1 &&
                    (info.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0)
            << "state " << std::hex << info.state;

        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        EXPECT_STREQ(cls, c.cls);
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        const LONG typeMask = c.role == ROLE_SYSTEM_STATICTEXT ? SS_TYPEMASK : BS_TYPEMASK;
        EXPECT_EQ(style & typeMask, c.kind);
        EXPECT_EQ((style & WS_TABSTOP) != 0, c.bTabStop);
        if (c.bTabStop)
            tabStops.push_back(hwnd);

        // Reachable with the mouse: inside the client area.
        RECT rc = WindowRect(hwnd);
        MapWindowPoints(nullptr, form.hWnd(), reinterpret_cast<POINT*>(&rc), 2);
        RECT client = {};
        GetClientRect(form.hWnd(), &client);
        RECT both = {};
        EXPECT_TRUE(IntersectRect(&both, &rc, &client));
    }

    // Tab goes round the boxes in the table's order.
    ASSERT_FALSE(tabStops.empty());
    HWND hwnd = GetNextDlgTabItem(form.hWnd(), nullptr, FALSE);
    for (size_t i = 0; i < tabStops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hwnd, tabStops[i]);
        hwnd = GetNextDlgTabItem(form.hWnd(), hwnd, FALSE);
    }
    EXPECT_EQ(hwnd, tabStops.front());
}

// The standard object of an open popup menu names each entry by its string;
// an owner-drawn or bitmap entry has none for it to read. Wine 8's object of
// an open popup has no children, so the entries are read here as that object
// reads them: their type and their UTF-16 string.
TEST_F(KeytalkAccessibility, EveryTrayMenuEntryHasAName)
{
    Form1& form = Start();
    const char* const entries[] = {"显示窗口", "开始报数", "停止报数",
                                   "显示数字", "不显数字", "退出"};
    const HMENU hMenu = form.Popup.Handle();
    ASSERT_EQ(GetMenuItemCount(hMenu), static_cast<int>(std::size(entries)));
    for (UINT i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(entries[i]);
        MENUITEMINFOW mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_STRING;
        ASSERT_TRUE(GetMenuItemInfoW(hMenu, i, TRUE, &mii));
        EXPECT_EQ(mii.fType & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR), 0u);
        std::wstring text(mii.cch + 1, L'\0');
        mii.dwTypeData = text.data();
        mii.cch = static_cast<UINT>(text.size());
        ASSERT_TRUE(GetMenuItemInfoW(hMenu, i, TRUE, &mii));
        text.resize(mii.cch);
        EXPECT_EQ(text, win32::Widen(entries[i]));
    }
}

// While the user types in another program, whatever shows or changes the
// overlay leaves that program's window in the foreground and its control
// with the focus, and raises no focus or foreground event that a screen
// reader would follow.
TEST_F(KeytalkAccessibility, TheOverlayLeavesTheFocusWhereItIs)
{
    // Announcing off: only the cases below touch the overlay.
    Form1& form = Start({3});
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> userWindow(
        CreateWindowExW(0, L"STATIC", L"user", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 120,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr),
        DestroyWindow);
    const HWND user = userWindow.get();
    ASSERT_NE(user, nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                user, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // Each case starts with the user typing there.
    auto typeInUser = [&] {
        SetForegroundWindow(user);
        SetFocus(edit);
        return PumpUntil([&] { return GetForegroundWindow() == user && GetFocus() == edit; });
    };

    CFocusEventHook hook;
    ASSERT_TRUE(hook.Hooked());

    auto pressMargin = [&] {
        // On the margin left of the digit, where a press starts a drag.
        const RECT rc = WindowRect(form.Overlay().hWnd());
        std::atomic<bool> done = false;
        std::thread mouse([&] {
            DragWithTheMouse(POINT{rc.left + 8, rc.top + 30}, 0, 0);
            done = true;
        });
        PumpUntil([&] { return done.load() && GetQueueStatus(QS_INPUT) == 0; });
        mouse.join();
    };
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const PhysicalKey numpad7 = {0x47, false, VK_NUMPAD7};
    const Case cases[] = {
        {"shown from the tray's entry", [&] { SendMessageW(form.hWnd(), WM_COMMAND, IDM_XS, 0); }},
        {"a key announced into it", [&] { form.KeyInput_KeyDown(numpad7); }},
        {"pressed on its margin", pressMargin},
        {"closed and shown again",
         [&] {
             SendMessageW(form.hWnd(), WM_COMMAND, IDM_BX, 0);
             SendMessageW(form.hWnd(), WM_COMMAND, IDM_XS, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(typeInUser());
        ASSERT_TRUE(FlushWinEvents(user));
        g_focusEvents.clear();
        c.act();
        ASSERT_TRUE(form.Overlay().Visible());
        ASSERT_TRUE(FlushWinEvents(user));
        for (const FocusEvent& e : g_focusEvents)
            ADD_FAILURE() << "event " << std::hex << e.event << " for window " << e.hwnd
                          << (e.hwnd == form.Overlay().hWnd() ? " (the overlay)" : "");
        EXPECT_EQ(GetForegroundWindow(), user);
        EXPECT_EQ(GetActiveWindow(), user);
        EXPECT_EQ(GetFocus(), edit);
    }
}
