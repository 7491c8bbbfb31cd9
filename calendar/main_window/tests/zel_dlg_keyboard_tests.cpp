// The month grid with the keyboard and a screen reader: real key presses
// (SendInput) through the dialog's own keyboard handling, the grid's name
// read back through the system's accessibility layer (oleacc), and the
// events a screen reader listens for, seen by an out-of-context hook.
#include "zel_dlg_driver.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The name and state that a screen reader gets for a window's client object.
struct Accessible {
    bool found = false;
    std::wstring name;
    long state = 0;
};

Accessible AccessibleOf(IAccessible* pAcc, VARIANT child)
{
    Accessible result;
    BSTR name = nullptr;
    if (pAcc->get_accName(child, &name) == S_OK && name) {
        result.found = true;
        result.name.assign(name, SysStringLen(name));
    }
    SysFreeString(name);
    VARIANT state;
    VariantInit(&state);
    if (pAcc->get_accState(child, &state) == S_OK && state.vt == VT_I4)
        result.state = state.lVal;
    VariantClear(&state);
    return result;
}

Accessible AccessibleOfWindow(HWND hWnd)
{
    IAccessible* pAcc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&pAcc))) ||
        !pAcc)
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Accessible result = AccessibleOf(pAcc, self);
    pAcc->Release();
    return result;
}

// What a screen reader saw: each focus and name-change event of the grid,
// with the name that the event's object gave at that moment.
struct SeenEvent {
    DWORD event;
    LONG idObject;
    LONG idChild;
    std::wstring name;
};
HWND g_watched = nullptr;
std::vector<SeenEvent>* g_seen = nullptr;
// An event of the range kept for applications: raised after an action, it
// arrives after every event the action raised.
constexpr DWORD kSentinel = EVENT_AIA_START + 1;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hWnd, LONG idObject, LONG idChild, DWORD,
                         DWORD)
{
    if (!g_seen || hWnd != g_watched ||
        (event != EVENT_OBJECT_FOCUS && event != EVENT_OBJECT_NAMECHANGE && event != kSentinel))
        return;
    IAccessible* pAcc = nullptr;
    VARIANT child;
    VariantInit(&child);
    std::wstring name = L"(no object)";
    if (SUCCEEDED(AccessibleObjectFromEvent(hWnd, idObject, idChild, &pAcc, &child)) && pAcc) {
        name = AccessibleOf(pAcc, child).name;
        pAcc->Release();
    }
    VariantClear(&child);
    g_seen->push_back({event, idObject, idChild, name});
}

// A key pressed and released as the keyboard sends it, with Ctrl held around it.
void PressKey(WORD vk, bool ctrl = false)
{
    std::vector<INPUT> inputs;
    auto add = [&](WORD key, DWORD flags) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = flags;
        inputs.push_back(in);
    };
    if (ctrl)
        add(VK_CONTROL, 0);
    add(vk, 0);
    add(vk, KEYEVENTF_KEYUP);
    if (ctrl)
        add(VK_CONTROL, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A left click of the real mouse at a client point of hWnd.
void ClickMouse(HWND hWnd, POINT point)
{
    ClientToScreen(hWnd, &point);
    SetCursorPos(point.x, point.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

DayDate Today()
{
    DayDate today;
    CSolarDate().GetDate(today.nYear, today.nMonth, today.nDay);
    return today;
}

std::wstring NameOf(const DayDate& date)
{
    return win32::Widen(BuildDayName(date.nYear, date.nMonth, date.nDay));
}

class GridKeyboardTest : public ZelDlgDriven {
protected:
    void SetUp() override
    {
        ZelDlgDriven::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        m_bComInitialized = true;
        // Typed keys go to the foreground window's focus.
        SetForegroundWindow(Dlg());
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Dlg(); }));
    }
    void TearDown() override
    {
        if (m_hHook)
            UnhookWinEvent(m_hHook);
        g_seen = nullptr;
        g_watched = nullptr;
        if (m_bComInitialized)
            CoUninitialize();
    }

    HWND Grid() const { return m_dlg.m_gridFocus.m_hWnd; }

    // Pumps through the dialog's keyboard handling, as zel's loop does.
    template <class Condition> bool WaitFor(Condition condition)
    {
        return PumpUntil(condition, 5000, Dlg());
    }

    void Focus(int id)
    {
        SendMessageA(Dlg(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        ASSERT_TRUE(WaitFor([&] { return GetFocus() == Item(id); }));
    }

    void Watch()
    {
        g_watched = Grid();
        g_seen = &m_seen;
        m_hHook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent, GetCurrentProcessId(),
                                  0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(m_hHook, nullptr);
    }

    // How many focus and name-change events each object of the grid got
    // for what happened since the last call: all that came before a
    // sentinel raised now.
    struct Counts {
        int clientFocus = 0;
        int clientName = 0;
        int windowFocus = 0;
        int windowName = 0;
        std::wstring lastClientName;
    };
    Counts Drain()
    {
        ::NotifyWinEvent(kSentinel, Grid(), OBJID_CLIENT, CHILDID_SELF);
        EXPECT_TRUE(WaitFor([&] {
            return std::any_of(m_seen.begin() + m_nDrained, m_seen.end(),
                               [](const SeenEvent& e) { return e.event == kSentinel; });
        }));
        Counts counts;
        for (; m_nDrained < m_seen.size(); ++m_nDrained) {
            const SeenEvent& e = m_seen[m_nDrained];
            if (e.event == kSentinel) {
                ++m_nDrained;
                break;
            }
            if (e.idChild != CHILDID_SELF)
                continue;
            const bool client = e.idObject == OBJID_CLIENT;
            const bool window = e.idObject == OBJID_WINDOW;
            if (e.event == EVENT_OBJECT_FOCUS && client) {
                ++counts.clientFocus;
            } else if (e.event == EVENT_OBJECT_FOCUS && window) {
                ++counts.windowFocus;
            } else if (e.event == EVENT_OBJECT_NAMECHANGE && client) {
                ++counts.clientName;
                counts.lastClientName = e.name;
            } else if (e.event == EVENT_OBJECT_NAMECHANGE && window) {
                ++counts.windowName;
            }
        }
        return counts;
    }
    size_t m_nDrained = 0;

    // The combos, the accessible name and the focus follow the selected day.
    void ExpectShown(const DayDate& date)
    {
        EXPECT_EQ(m_dlg.m_cbYear.GetWindowText(), std::to_string(date.nYear));
        EXPECT_EQ(m_dlg.m_cbMonth.GetWindowText(), std::to_string(date.nMonth));
        const Accessible acc = AccessibleOfWindow(Grid());
        ASSERT_TRUE(acc.found);
        EXPECT_EQ(acc.name, NameOf(date));
        EXPECT_TRUE(acc.state & STATE_SYSTEM_FOCUSED);
        EXPECT_EQ(GetFocus(), Grid());
    }

    bool m_bComInitialized = false;
    HWINEVENTHOOK m_hHook = nullptr;
    std::vector<SeenEvent> m_seen;
};

// Tab from the last control of the header reaches the grid; each key then
// moves the day as its rule says, month and year edges and 29 February
// included, and the lists above, the name and the focus follow.
TEST_F(GridKeyboardTest, TabReachesTheGridAndKeysMoveTheDay)
{
    m_dlg.Select(2024, 1, 31);
    Focus(IDC_MONTH);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Grid(); }));
    ExpectShown({2024, 1, 31});

    struct Case {
        const char* name;
        WORD vk;
        bool ctrl;
        DayDate to;
    } const cases[] = {
        {"Page Down: 31 January becomes 29 February", VK_NEXT, false, {2024, 2, 29}},
        {"→ over the month's end", VK_RIGHT, false, {2024, 3, 1}},
        {"← back to 29 February", VK_LEFT, false, {2024, 2, 29}},
        {"Ctrl+Page Down: no 29 February in 2025", VK_NEXT, true, {2025, 2, 28}},
        {"↓ a week into March", VK_DOWN, false, {2025, 3, 7}},
        {"Page Up", VK_PRIOR, false, {2025, 2, 7}},
        {"End", VK_END, false, {2025, 2, 28}},
        {"Ctrl+Page Up", VK_PRIOR, true, {2024, 2, 28}},
        {"Home", VK_HOME, false, {2024, 2, 1}},
        {"↑ a week into January", VK_UP, false, {2024, 1, 25}},
        {"Page Up over the year's start", VK_PRIOR, false, {2023, 12, 25}},
        {"↓ over the year's end", VK_DOWN, false, {2024, 1, 1}},
        {"Ctrl+Home: today", VK_HOME, true, Today()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressKey(c.vk, c.ctrl);
        ASSERT_TRUE(WaitFor([&] { return m_dlg.Selected() == c.to; }))
            << "selected " << ToString(m_dlg.Selected()) << ", expected " << ToString(c.to);
        ExpectShown(c.to);
    }

    // Tab goes on to the query, Shift+Tab comes back.
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Item(IDC_QUERY_YEAR); }));
    INPUT shift = {};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    PressKey(VK_TAB);
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Grid(); }));
}

// At 1645-01-01 and 2300-12-31 a key that would leave the range does nothing:
// the next key then moves from the same day.
TEST_F(GridKeyboardTest, AtTheRangesEdgesKeysThatLeaveItDoNothing)
{
    struct Case {
        DayDate edge;
        WORD vk;
        bool ctrl;
        WORD nextVk;
        DayDate next;
    } const cases[] = {
        {{1645, 1, 1}, VK_LEFT, false, VK_RIGHT, {1645, 1, 2}},
        {{1645, 1, 1}, VK_UP, false, VK_DOWN, {1645, 1, 8}},
        {{1645, 1, 1}, VK_PRIOR, false, VK_NEXT, {1645, 2, 1}},
        {{1645, 1, 1}, VK_PRIOR, true, VK_END, {1645, 1, 31}},
        {{2300, 12, 31}, VK_RIGHT, false, VK_LEFT, {2300, 12, 30}},
        {{2300, 12, 31}, VK_DOWN, false, VK_UP, {2300, 12, 24}},
        {{2300, 12, 31}, VK_NEXT, true, VK_HOME, {2300, 12, 1}},
    };
    m_dlg.Select(2000, 1, 1);
    Focus(IDC_MONTH_GRID);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.edge) + " key " + std::to_string(c.vk));
        m_dlg.Select(c.edge.nYear, c.edge.nMonth, c.edge.nDay);
        PressKey(c.vk, c.ctrl);
        PressKey(c.nextVk);
        ASSERT_TRUE(WaitFor([&] { return m_dlg.Selected() == c.next; }))
            << "selected " << ToString(m_dlg.Selected());
        ExpectShown(c.next);
    }
}

// A screen reader hears the grid once per change: one focus event when Tab
// or a click brings it there, one name change for every new day, both for
// the client object that a screen reader follows, and each time the object
// already names the new day. The system raises the focus event; name changes
// of the client object are zel's, since the system's are the window object's.
TEST_F(GridKeyboardTest, AScreenReaderIsToldOnceOfTheFocusAndOfEachNewDay)
{
    m_dlg.Select(2026, 12, 13);
    Focus(IDC_MONTH);
    Watch();
    Drain();

    PressKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Grid(); }));
    Counts tab = Drain();
    EXPECT_EQ(tab.clientFocus, 1);
    EXPECT_EQ(tab.clientName, 0);
    EXPECT_EQ(AccessibleOfWindow(Grid()).name, NameOf({2026, 12, 13}));
    std::printf("Tab onto the grid: client focus %d, window focus %d\n", tab.clientFocus,
                tab.windowFocus);

    struct Move {
        WORD vk;
        DayDate to;
    } const moves[] = {
        {VK_RIGHT, {2026, 12, 14}},
        {VK_NEXT, {2027, 1, 14}},
        {VK_LEFT, {2027, 1, 13}},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(ToString(move.to));
        PressKey(move.vk);
        ASSERT_TRUE(WaitFor([&] { return m_dlg.Selected() == move.to; }));
        Counts key = Drain();
        EXPECT_EQ(key.clientName, 1);
        EXPECT_EQ(key.lastClientName, NameOf(move.to));
        EXPECT_EQ(key.clientFocus, 0);
        std::printf("%s: client name changes %d, window name changes %d\n",
                    ToString(move.to).c_str(), key.clientName, key.windowName);
    }
    // A key that changes nothing says nothing.
    PressKey(VK_SHIFT);
    Counts none = Drain();
    EXPECT_EQ(none.clientName + none.clientFocus, 0);

    // Focus elsewhere, then a click of the mouse on a day: it passes through
    // the grid's window to the dialog, and the focus comes back with the
    // clicked day's name.
    Focus(IDC_EXIT);
    Drain();
    const RECT cell = win32::Scale(zel_layout::CellRect(3, 3), win32::GetWindowDpi(Dlg()));
    ClickMouse(Dlg(),
               {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}); // 20 January 2027
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Grid(); }));
    Counts click = Drain();
    EXPECT_EQ(m_dlg.Selected(), (DayDate{2027, 1, 20}));
    EXPECT_EQ(click.clientFocus, 1);
    EXPECT_EQ(click.clientName, 1);
    EXPECT_EQ(AccessibleOfWindow(Grid()).name, NameOf({2027, 1, 20}));
}

// Every other way the day changes renames the grid too: a button, a combo.
TEST_F(GridKeyboardTest, TheNameFollowsTheDayWhateverChangesIt)
{
    m_dlg.Select(2009, 4, 12);
    Watch();
    Drain();
    Click(IDC_NEXT_MONTH);
    Counts click = Drain();
    EXPECT_EQ(click.clientName, 1);
    EXPECT_EQ(click.lastClientName, NameOf({2009, 5, 12}));
    Choose(IDC_YEAR, "2010");
    EXPECT_EQ(AccessibleOfWindow(Grid()).name, NameOf({2010, 5, 12}));
}

} // namespace
