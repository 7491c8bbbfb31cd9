// The framework driven through real windows: attaching by subclassing, the
// message map, Default(), reflection, dialogs modeless and modal.
#include "framework.h"
#include "resource.h"
#include "test_support.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window class of our own whose procedure records what reaches it, so that
// a test can see what a subclassing object passed on.
struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Cleared in SetUp, so each test sees only what its own window recorded.
std::vector<Seen> g_seen;
// RecordingProc returns this value, so a sender can tell that its message reached the recording
// procedure.
const LRESULT kPreviousResult = 77;

// Only these three messages are recorded; the rest go to DefWindowProcA, so creation and window
// text keep working.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER || msg == WM_LBUTTONDOWN || msg == WM_USER + 3) {
        g_seen.push_back({msg, wParam, lParam});
        return kPreviousResult;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

HWND CreateRecordingWindow()
{
    // The static initialiser registers the class once per process. Later calls reuse the atom, and
    // the RegisterWndClass test relies on this class already existing with RecordingProc.
    static const ATOM atom = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZelTestRecording";
        return RegisterClassA(&wc);
    }();
    EXPECT_NE(atom, 0);
    return CreateWindowExA(0, "ZelTestRecording", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

class CProbe : public CWnd {
public:
    std::vector<UINT_PTR> m_timers;
    std::vector<POINT> m_clicks;
    LRESULT m_clickDefault = 0;
    bool m_preSubclassSawHandle = false;
    bool m_preSubclassBeforeSwap = false;

protected:
    void PreSubclassWindow() override
    {
        m_preSubclassSawHandle = m_hWnd != nullptr;
        // A null here shows the handle was not yet mapped to this object when PreSubclassWindow
        // ran.
        m_preSubclassBeforeSwap = FromHandlePermanent(m_hWnd) == nullptr;
    }
    void OnTimer(UINT_PTR nIDEvent) { m_timers.push_back(nIDEvent); }
    void OnLButtonDown(UINT, POINT point)
    {
        m_clicks.push_back(point);
        // Default hands the current message to the procedure this object replaced. Its answer is
        // kept to compare with kPreviousResult.
        m_clickDefault = Default();
    }
    DECLARE_MSG_MAP()
};

// WM_TIMER is consumed by the map. WM_LBUTTONDOWN is handled and then passed on through Default.
BEGIN_MSG_MAP(CProbe, CWnd)
ON_WM_TIMER(OnTimer)
ON_WM_LBUTTONDOWN(OnLButtonDown)
END_MSG_MAP()

class CReflectingEdit : public CEdit {
public:
    int m_nKillFocus = 0;

protected:
    void OnKillfocus() { ++m_nKillFocus; }
    DECLARE_MSG_MAP()
};

// EN_KILLFOCUS comes back to the edit reflected, so the dialog's ON_EN_KILLFOCUS entry for the
// same control never fires.
BEGIN_MSG_MAP(CReflectingEdit, CEdit)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillfocus)
END_MSG_MAP()

class CTestDlg : public CDialog {
public:
    // The template holds the four control IDs that DoDataExchange attaches.
    CTestDlg() : CDialog(IDD_ZEL_DIALOG) {}

    CProbe m_probe;
    CReflectingEdit m_edit;
    CEdit m_editEnd;
    CComboBox m_combo;
    bool m_bAttachedInInit = false;
    int m_nOK = 0, m_nCancel = 0;
    int m_nParentKillFocus = 0, m_nParentSetFocus = 0;
    HBRUSH m_hbrDefault = nullptr;
    // The initial 99 lies outside the CTLCOLOR kinds, so a changed value proves the handler ran.
    UINT m_nCtlColorKind = 99;
    // A stock brush is never deleted. Returning it shows that the handler's result, not the
    // system's brush, reaches the sender.
    HBRUSH m_hbrOwn = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // DDX_Control attaches each object once. It runs from UpdateData(FALSE) inside
        // CDialog::OnInitDialog, before the derived OnInitDialog goes on.
        DDX_Control(pDX, IDC_TIMEZONE, m_probe);
        DDX_Control(pDX, IDC_EDIT_START, m_edit);
        DDX_Control(pDX, IDC_EDIT_END, m_editEnd);
        DDX_Control(pDX, IDC_YEAR, m_combo);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The check comes after the base call, so it shows the attachment is already done when
        // OnInitDialog continues.
        m_bAttachedInInit = m_edit.m_hWnd == GetDlgItem(IDC_EDIT_START);
        return TRUE;
    }
    void OnOK() override
    {
        ++m_nOK;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++m_nCancel;
        CDialog::OnCancel();
    }

protected:
    void OnStartKillFocus() { ++m_nParentKillFocus; }
    void OnStartSetFocus() { ++m_nParentSetFocus; }
    // With wParam 1 and lParam 1 this gives 40 + 1 + 1 = 42, the value
    // HandlerResultsReachTheSender expects.
    LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) { return 40 + wParam + lParam; }
    HBRUSH OnCtlColor(HDC, HWND hCtl, UINT nCtlColor)
    {
        // The system's answer is fetched first. Controls other than IDC_TIMEZONE get it back
        // unchanged.
        HBRUSH hbr = reinterpret_cast<HBRUSH>(Default());
        if (hCtl == GetDlgItem(IDC_TIMEZONE)) {
            m_hbrDefault = hbr;
            m_nCtlColorKind = nCtlColor;
            return m_hbrOwn;
        }
        return hbr;
    }
    DECLARE_MSG_MAP()
};

// Entries are tried in order, and the first one that matches ends the search.
BEGIN_MSG_MAP(CTestDlg, CDialog)
ON_EN_KILLFOCUS(IDC_EDIT_START, OnStartKillFocus)
ON_CONTROL(EN_SETFOCUS, IDC_EDIT_START, OnStartSetFocus)
ON_MESSAGE(WM_APP + 7, OnPrivate)
ON_WM_CTLCOLOR(OnCtlColor)
END_MSG_MAP()

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the common control classes that the dialog template and the list view need.
        InitCommonControls();
        g_seen.clear();
    }
};

} // namespace

TEST_F(FrameworkTest, DataExchangeAttachesTemplateControlsDuringInit)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
    EXPECT_TRUE(dlg.m_bAttachedInInit);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);

    struct Case {
        int id;
        CWnd* object;
    } cases[] = {{IDC_TIMEZONE, &dlg.m_probe},
                 {IDC_EDIT_START, &dlg.m_edit},
                 {IDC_EDIT_END, &dlg.m_editEnd},
                 {IDC_YEAR, &dlg.m_combo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The object, the dialog item and the registry all agree on the same window and ID.
        EXPECT_EQ(c.object->m_hWnd, dlg.GetDlgItem(c.id));
        EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(c.id)), c.object);
        EXPECT_EQ(c.object->GetDlgCtrlID(), c.id);
    }
    // A control nobody attached is not ours.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_EXIT)), nullptr);

    // PreSubclassWindow ran with the handle set, before our procedure took over.
    EXPECT_TRUE(dlg.m_probe.m_preSubclassSawHandle);
    EXPECT_TRUE(dlg.m_probe.m_preSubclassBeforeSwap);

    // Messages outside the map keep the control's own behaviour.
    dlg.m_combo.AddString("1900");
    dlg.m_combo.AddString("1901");
    // Messages the map does not take still reach the combo box's own procedure.
    EXPECT_EQ(dlg.m_combo.SetCurSel(1), 1);
    EXPECT_EQ(dlg.m_combo.GetLBText(1), "1901");
    EXPECT_EQ(dlg.m_combo.GetWindowText(), "1901");
    // A start of -1 searches from the first item.
    EXPECT_EQ(dlg.m_combo.FindStringExact(-1, "1900"), 0);
    // An index past the end gives an empty string, not an error.
    EXPECT_EQ(dlg.m_combo.GetLBText(5), "");
    dlg.m_probe.SetWindowText("当前：时区");
    EXPECT_EQ(dlg.m_probe.GetWindowText(), "当前：时区");

    EXPECT_STREQ(dlg.m_combo.GetRuntimeClass()->m_lpszClassName, "CComboBox");
    EXPECT_TRUE(dlg.m_edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_TRUE(dlg.m_edit.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(dlg.m_edit.IsKindOf(RUNTIME_CLASS(CComboBox)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
}

TEST_F(FrameworkTest, MapTakesItsMessagesAndDefaultReachesThePreviousProcedure)
{
    HWND hWnd = CreateRecordingWindow();
    ASSERT_NE(hWnd, nullptr);
    CProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(hWnd));
    // A second object is refused on a window that already has one.
    EXPECT_FALSE(CProbe().SubclassWindow(hWnd)); // one object per window

    // Taken by the map and not passed on.
    SendMessageA(hWnd, WM_TIMER, 5, 0);
    ASSERT_EQ(probe.m_timers.size(), 1u);
    EXPECT_EQ(probe.m_timers[0], 5u);
    EXPECT_TRUE(g_seen.empty());

    // Taken by the map, whose handler passes it on with Default().
    SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 12));
    ASSERT_EQ(probe.m_clicks.size(), 1u);
    // MAKELPARAM stores -3 as the low word 0xFFFD. ZEL_POINT_OF sign-extends it back to -3.
    EXPECT_EQ(probe.m_clicks[0].x, -3); // signed coordinates
    EXPECT_EQ(probe.m_clicks[0].y, 12);
    EXPECT_EQ(probe.m_clickDefault, kPreviousResult);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(g_seen[0].lParam, MAKELPARAM(-3, 12));

    // Not in the map: the previous procedure answers.
    EXPECT_EQ(SendMessageA(hWnd, WM_USER + 3, 1, 2), kPreviousResult);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_USER + 3));

    DestroyWindow(hWnd);
    EXPECT_EQ(probe.m_hWnd, nullptr); // detached at WM_NCDESTROY
}

TEST_F(FrameworkTest, ObjectDestroyedBeforeItsWindowGivesTheWindowBack)
{
    HWND hWnd = CreateRecordingWindow();
    ASSERT_NE(hWnd, nullptr);
    // Saved so the test can check that the object's destructor restores the procedure.
    const LONG_PTR original = GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    {
        CProbe probe;
        ASSERT_TRUE(probe.SubclassWindow(hWnd));
        EXPECT_NE(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), original);
    }
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // With the object gone, the message goes straight to RecordingProc.
    SendMessageA(hWnd, WM_TIMER, 9, 0);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].wParam, 9u);
    DestroyWindow(hWnd);
}

// Another procedure subclassed the window after the object did; the object
// then goes. The window must keep working through the other procedure, with
// every message reaching the original one and none the gone object.
WNDPROC g_outerNext = nullptr;
int g_outerSeen = 0;
LRESULT CALLBACK OuterProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER || msg == WM_USER + 3)
        ++g_outerSeen;
    return CallWindowProcW(g_outerNext, hWnd, msg, wParam, lParam);
}

TEST_F(FrameworkTest, ObjectGoneUnderAnotherSubclassLeavesTheWindowWorking)
{
    HWND hWnd = CreateRecordingWindow();
    ASSERT_NE(hWnd, nullptr);
    g_outerSeen = 0;
    {
        CProbe probe;
        ASSERT_TRUE(probe.SubclassWindow(hWnd));
        // OuterProc is installed on top of the probe's procedure. g_outerNext is the probe's
        // procedure, which OuterProc keeps calling after the probe is destroyed.
        g_outerNext = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
        SendMessageA(hWnd, WM_TIMER, 4, 0);
        EXPECT_EQ(probe.m_timers.size(), 1u); // the object still had it
        EXPECT_TRUE(g_seen.empty());
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OuterProc));

    // OuterProc still calls the gone object's procedure, which must pass the message to
    // RecordingProc untouched.
    EXPECT_EQ(SendMessageA(hWnd, WM_TIMER, 9, 0), kPreviousResult);
    EXPECT_EQ(SendMessageA(hWnd, WM_USER + 3, 1, 2), kPreviousResult);
    // Three messages: timer 4 while the probe lived, then timer 9 and WM_USER + 3 after it was
    // gone.
    EXPECT_EQ(g_outerSeen, 3);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].wParam, 9u);
    EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_USER + 3));
    SetWindowTextA(hWnd, "still here");
    char text[32] = {};
    GetWindowTextA(hWnd, text, sizeof text);
    EXPECT_STREQ(text, "still here");
    DestroyWindow(hWnd);
}

// A class registered before by this process serves again; a class of that
// name with another procedure would not route its windows to their objects.
TEST_F(FrameworkTest, RegisterWndClassTakesItsOwnClassAgainButNoOther)
{
    bool bRegistered = true;
    // The first call registers the class; the second succeeds with bRegistered false.
    ASSERT_TRUE(CWnd::RegisterWndClass("ZelTestOwnClass", 0, nullptr, nullptr, &bRegistered));
    EXPECT_TRUE(bRegistered);
    EXPECT_TRUE(CWnd::RegisterWndClass("ZelTestOwnClass", 0, nullptr, nullptr, &bRegistered));
    EXPECT_FALSE(bRegistered);

    HWND hRecording = CreateRecordingWindow(); // registers ZelTestRecording
    ASSERT_NE(hRecording, nullptr);
    // Same name, but the class belongs to RecordingProc, so it is refused.
    EXPECT_FALSE(CWnd::RegisterWndClass("ZelTestRecording", 0, nullptr, nullptr, &bRegistered));
    EXPECT_FALSE(bRegistered);
    DestroyWindow(hRecording);
}

TEST_F(FrameworkTest, ControlNotificationIsReflectedToTheControlOnly)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
    dlg.m_edit.SetFocus();
    // Moving focus from m_edit to m_editEnd makes m_edit send EN_KILLFOCUS once; PumpUntil
    // dispatches messages until the condition holds.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == dlg.m_edit.m_hWnd; }));
    dlg.m_editEnd.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == dlg.m_editEnd.m_hWnd; }));

    EXPECT_EQ(dlg.m_edit.m_nKillFocus, 1);
    EXPECT_EQ(dlg.m_nParentKillFocus, 0); // the edit took it
    // EN_SETFOCUS has no reflect entry in the edit, so the dialog's ON_CONTROL entry counts it.
    EXPECT_EQ(dlg.m_nParentSetFocus, 1);  // not reflected-handled: the parent's map sees it
}

TEST_F(FrameworkTest, HandlerResultsReachTheSender)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
    EXPECT_EQ(SendMessageA(dlg.m_hWnd, WM_APP + 7, 1, 1), 42);

    HDC hdc = GetDC(dlg.m_hWnd);
    // The handler's kind is uMsg - WM_CTLCOLORMSGBOX, which gives CTLCOLOR_STATIC for this
    // message.
    const LRESULT brush = SendMessageA(dlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                       reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_TIMEZONE)));
    ReleaseDC(dlg.m_hWnd, hdc);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), dlg.m_hbrOwn);
    EXPECT_EQ(dlg.m_nCtlColorKind, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_NE(dlg.m_hbrDefault, nullptr); // the system's own answer came first
}

TEST_F(FrameworkTest, DialogCommandsEndTheDialog)
{
    struct Case {
        const char* what;
        UINT msg;
        WPARAM wParam;
        int ok, cancel;
    } cases[] = {
        {"close box", WM_CLOSE, 0, 0, 1},
        {"Escape", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0, 1},
        {"Enter", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
        ASSERT_TRUE(IsWindowVisible(dlg.m_hWnd));
        // Escape and Enter arrive as WM_COMMAND. The close box only makes the system post
        // IDCANCEL, which is why the test pumps.
        SendMessageA(dlg.m_hWnd, c.msg, c.wParam, 0);
        // The system posts the close box's IDCANCEL.
        EXPECT_TRUE(PumpUntil([&] { return dlg.m_nOK + dlg.m_nCancel > 0; }));
        EXPECT_EQ(dlg.m_nOK, c.ok);
        EXPECT_EQ(dlg.m_nCancel, c.cancel);
        EXPECT_FALSE(IsWindowVisible(dlg.m_hWnd)); // EndDialog hides a modeless dialog
    }
}

TEST_F(FrameworkTest, WindowDestructionDetachesDialogAndControls)
{
    HWND hDlg = nullptr;
    {
        CTestDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
        hDlg = dlg.m_hWnd;
        // Destroying the window directly detaches the dialog and its attached controls at
        // WM_NCDESTROY.
        DestroyWindow(hDlg);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);
        EXPECT_EQ(dlg.m_probe.m_hWnd, nullptr);
    }
    {
        CTestDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_ZEL_DIALOG));
        hDlg = dlg.m_hWnd;
    }
    // The object's destructor destroyed the window the object still held.
    EXPECT_FALSE(IsWindow(hDlg)); // a modeless dialog's window goes with its object
}

namespace {

struct ModalProbe {
    HWND owner = nullptr;
    HWND box = nullptr;
    HWND boxOwner = nullptr;
    BOOL ownerEnabled = TRUE;
    int ticks = 0;
};
// Shared between the test and the timer callback. The test resets it before each run.
ModalProbe g_modal;

// Runs inside the modal loop: waits for the box, notes its owner, presses OK.
void CALLBACK PressOkWhenShown(HWND, UINT, UINT_PTR id, DWORD)
{
    ++g_modal.ticks;
    // #32770 is the system dialog class; the caption picks out the about box.
    HWND box = FindWindowW(L"#32770", L"关于 zel");
    if (box && IsWindowVisible(box)) {
        KillTimer(nullptr, id);
        g_modal.box = box;
        g_modal.boxOwner = GetWindow(box, GW_OWNER);
        // Sampled while the modal loop runs, when DoModal has the owner disabled.
        g_modal.ownerEnabled = IsWindowEnabled(g_modal.owner);
        SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    } else if (g_modal.ticks > 400) { // about 20 s: give up, end the loop
        KillTimer(nullptr, id);
        // Ending with -5 makes DoModal return, failing the IDOK check instead of hanging the test.
        if (box)
            EndDialog(box, -5);
    }
}

} // namespace

TEST_F(FrameworkTest, ModalDialogIsOwnedByTheMainWindowAndEndsByOk)
{
    CWinApp app;
    CTestDlg main;
    ASSERT_TRUE(main.Create(IDD_ZEL_DIALOG));
    // With no parent given, DoModal takes this main window as owner.
    app.m_pMainWnd = &main;
    g_modal = {};
    g_modal.owner = main.m_hWnd;

    CDialog box(IDD_ABOUTBOX);
    // A thread timer with no window fires from DoModal's own message loop.
    SetTimer(nullptr, 0, 50, PressOkWhenShown);
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_NE(g_modal.box, nullptr);
    EXPECT_EQ(g_modal.boxOwner, main.m_hWnd);
    EXPECT_FALSE(g_modal.ownerEnabled); // disabled while the box was up
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
    // After DoModal the object is detached and its window is destroyed.
    EXPECT_EQ(box.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(g_modal.box));
}

// The list-view wrapper: GBK texts in and out of the cells whatever their
// length, each row's data, the selection; plain answers outside the list.
TEST_F(FrameworkTest, ListCtrlCellsDataAndSelection)
{
    HWND hWnd = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    CListCtrl list;
    ASSERT_TRUE(list.SubclassWindow(hWnd));
    EXPECT_EQ(list.InsertColumn(0, "名称", 100), 0);
    EXPECT_EQ(list.InsertColumn(1, "日期", 80), 1);
    std::string longName;
    // GetItemText must return the text whole, however long it is.
    for (int i = 0; i < 150; ++i)
        longName += "纪"; // 150 characters: past the first buffer
    const struct Row {
        std::string name;
        std::string date;
        LPARAM data;
    } rows[] = {{"妈妈的生日", "农历八月初三", 7}, {longName, "", 3}, {"x", "公历5月4日", 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.InsertItem(i, rows[i].name, rows[i].data), i);
        EXPECT_TRUE(list.SetItemText(i, 1, rows[i].date));
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.GetItemText(i, 0), rows[i].name);
        EXPECT_EQ(list.GetItemText(i, 1), rows[i].date);
        EXPECT_EQ(list.GetItemData(i), rows[i].data);
    }
    // Row 3 does not exist and -1 is not a row, so both give empty strings; GetItemData gives 0
    // past the end.
    EXPECT_EQ(list.GetItemText(3, 0), "");
    EXPECT_EQ(list.GetItemText(-1, 0), "");
    EXPECT_EQ(list.GetItemData(5), 0);

    // Nothing is selected yet, so the search finds no item.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    DestroyWindow(hWnd);
}

// Format follows printf: %.2d pads with zeros as precision, so -1 becomes -01. The 300-character
// string checks that the result is not cut to a fixed buffer.
TEST(Format, PrintfStyleIntoString)
{
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("%d:%.2d:%.2d", 9, 5, 3), "9:05:03"},
        {Format("%d:%.2d:%.2d", 0, 0, 7), "0:00:07"},
        {Format("%.4d-%.2d-%.2d", 1, 2, 3), "0001-02-03"},
        {Format("%.4d-%.2d-%.2d", 12345, 0, -1), "12345-00--01"},
        {Format("%s 农历%s年 【%s】", "民国", "己丑", "牛"), "民国 农历己丑年 【牛】"},
        {Format("%s", ""), ""},
        {Format("%s", std::string(300, 'x').c_str()), std::string(300, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}
