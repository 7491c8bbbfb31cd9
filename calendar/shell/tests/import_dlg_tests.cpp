// The holiday import dialog under Wine: what it reads of a text pasted into
// the real edit, what 保存 writes into %APPDATA%\zel\节假日.txt, a file it
// cannot write, the keys and buttons that close it, and its layout.
#include "import_dlg.h"

#include "dpi.h"
#include "file_write.h"
#include "import_test_support.h"
#include "test_support.h"
#include "text.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

class CTestImportDlg : public CImportHolidaysDlg {
public:
    CTestImportDlg() { InitCommonControls(); }
    std::vector<std::wstring> m_faults; // each message the user would have seen
    void ShowSaveFault(const std::wstring& message) override { m_faults.push_back(message); }
};

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// zelcal.exe --check-holidays FILE, its standard output into output;
// the exit code, or STILL_ACTIVE when it did not end in time.
DWORD CheckWithZelcal(const std::wstring& file, std::string& output)
{
    std::wstring exe = L"Z:" + win32::WidenUtf8(ZELCAL_EXE);
    for (wchar_t& c : exe)
        if (c == L'/')
            c = L'\\';
    std::wstring cmd = L"\"" + exe + L"\" --check-holidays \"" + file + L"\"";
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hRead = nullptr, hWrite = nullptr;
    if (!CreatePipe(&hRead, &hWrite, &sa, 0))
        return GetLastError();
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    PROCESS_INFORMATION pi = {};
    const BOOL started = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    CloseHandle(hWrite);
    DWORD code = STILL_ACTIVE;
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(hRead, buffer, sizeof buffer, &read, nullptr) && read > 0)
            output.append(buffer, read);
        if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(hRead);
    return started ? code : GetLastError();
}

class ImportDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(CImportHolidaysDlg::IDD));
        PumpPending();
    }

    HWND Item(int id) const { return GetDlgItem(m_dlg.m_hWnd, id); }
    std::wstring Preview() const { return WindowTextOf(Item(IDC_IMPORT_PREVIEW)); }
    bool CanSave() const { return IsWindowEnabled(Item(IDOK)) != FALSE; }

    // Pastes text and waits until the preview holds every part and 保存
    // is enabled or not.
    bool PasteAndWait(const std::wstring& text, bool savable,
                      const std::vector<std::wstring>& parts)
    {
        PasteInto(Item(IDC_IMPORT_TEXT), text);
        return PumpUntil([&] {
            const std::wstring preview = Preview();
            for (const std::wstring& part : parts)
                if (!Contains(preview, part))
                    return false;
            return CanSave() == savable;
        });
    }

    CTestAppData m_appData; // before the dialog, which names the file
    CTestImportDlg m_dlg;
};

} // namespace

// The preview follows the text as it changes; 保存 is enabled only when
// something was understood and nothing read with a fault, which the preview
// then names first. The text reaches the reader as the control holds it, so
// a character GBK cannot hold is a fault, not a '?'.
TEST_F(ImportDlgTest, ThePreviewFollowsTheText)
{
    std::wstring wrongCount = kNotice2027;
    wrongCount.replace(wrongCount.find(L"共3天"), 3, L"共4天");
    std::wstring springShort = kNotice2027;
    springShort.replace(springShort.find(L"共9天"), 3, L"共8天");
    struct Case {
        const char* what;
        std::wstring text;
        bool savable;
        std::vector<std::wstring> parts;
    } const cases[] = {
        {"a notice",
         kNotice2027,
         true,
         {kTitle2027, L"元旦：2027-01-01 至 2027-01-03 共 3 天",
          L"春节：2027-02-06 至 2027-02-14 共 9 天，调休上班 2027-01-31、2027-02-20",
          L"劳动节：2027-05-01 至 2027-05-05 共 5 天，调休上班 2027-04-25、2027-05-08"}},
        {"a notice with a wrong count",
         wrongCount,
         false,
         {L"有错误，改正后才能保存：\r\n  第 4 行：", L"劳动节：2027-05-01 至 2027-05-05 共 5 天"}},
        {"共8天 for nine days of 春节",
         springShort,
         false,
         {L"有错误，改正后才能保存：\r\n  第 5 行："}},
        {"the file's own lines",
         L"2027-10-01\t休\t国庆节\t2027-10-01\r\n2027-10-02\t休\t国庆节\t2027-10-01\r\n",
         true,
         {L"国庆节：2027-10-01 至 2027-10-02 共 2 天"}},
        {"a name GBK cannot hold",
         L"2027-10-01\t休\t国庆节\U0001F600\t2027-10-01",
         false,
         {L"第 1 行：含有 GBK 无法表示的字符"}},
        {"no notice", L"今天天气很好\r\nhello", false, {L"没有读到可以保存的节假日安排"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(PasteAndWait(c.text, c.savable, c.parts)) << win32::NarrowUtf8(Preview());
        EXPECT_TRUE(m_dlg.m_faults.empty());
    }
    EXPECT_TRUE(PasteAndWait(L"", false, {}));
    EXPECT_EQ(Preview(), L"");
    // Nothing is written before 保存.
    EXPECT_TRUE(m_appData.ZelFolderNames().empty());
    EXPECT_EQ(GetFileAttributesW(m_appData.ZelFolder().c_str()), INVALID_FILE_ATTRIBUTES);
}

// 保存 makes the folder when it is missing, keeps what the file held, and
// writes the days that the file reader and zelcal.exe then read back.
TEST(ImportDlgSave, TheFileReadsBackAsPasted)
{
    const std::string kept = "# \xE6\x88\x91\xE7\x9A\x84\r\n"               // "# 我的"
                             "2030-01-01\t\xE4\xBC\x91\tx\t2030-01-01\r\n"; // 休
    struct Case {
        const char* what;
        std::string before; // empty: no folder
        std::wstring text;
        std::vector<HolidayDay> days; // of 2027
    } const cases[] = {
        {"a notice into no file", "", kNotice2027, Notice2027Days()},
        {"lines into a file of other years",
         kept,
         L"2027-10-01\t休\t国庆节\t2027-10-01",
         {{20271001, HolidayKind::Off, "国庆节", 20271001}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestAppData appData;
        if (!c.before.empty())
            appData.Write(c.before);
        CTestImportDlg dlg;
        ASSERT_TRUE(dlg.Create(CImportHolidaysDlg::IDD));
        const HWND hSave = GetDlgItem(dlg.m_hWnd, IDOK);
        EXPECT_TRUE(
            Contains(WindowTextOf(GetDlgItem(dlg.m_hWnd, IDC_IMPORT_FILE)), appData.HolidayFile()));
        PasteInto(GetDlgItem(dlg.m_hWnd, IDC_IMPORT_TEXT), c.text);
        ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(hSave) != FALSE; }));
        SendMessageW(hSave, BM_CLICK, 0, 0);
        PumpPending();
        EXPECT_TRUE(dlg.m_faults.empty());

        std::string bytes;
        ASSERT_TRUE(appData.Read(bytes));
        EXPECT_EQ(bytes.compare(0, c.before.size(), c.before), 0);
        EXPECT_EQ(appData.ZelFolderNames(), std::vector<std::wstring>{L"节假日.txt"});
        const HolidayFile file = ReadHolidayFile(bytes, win32::GbkFromUtf8);
        EXPECT_TRUE(file.faults.empty());
        std::vector<HolidayDay> days;
        for (const HolidayDay& day : file.days)
            if (day.nHolidayDate / 10000 == 2027)
                days.push_back(day);
        EXPECT_EQ(days, c.days);

        // zelcal reads the same file as zel: no fault, every day.
        std::string output;
        EXPECT_EQ(CheckWithZelcal(appData.HolidayFile(), output), 0u) << output;
        EXPECT_NE(output.find("ok: " + std::to_string(file.days.size()) + " \xE5\xA4\xA9"),
                  std::string::npos)
            << output;
        ::DestroyWindow(dlg.m_hWnd);
    }
}

// Before 保存 the preview lists the file's lines the save replaces and the
// calendar's days it removes; the save keeps the user's own line of the
// notice's year and every other line.
TEST(ImportDlgSave, ThePreviewListsWhatGoesAndTheUsersLinesStay)
{
    CTestAppData appData;
    const std::string before = "# \xE6\x88\x91\xE7\x9A\x84\r\n" // "# 我的"
                               "2027-03-01\t\xE4\xBC\x91\tmine\t2027-03-01\r\n"
                               "2027-05-06\t\xE4\xBC\x91\tlabour\t2027-05-01\r\n";
    appData.Write(before);
    CTestImportDlg dlg;
    ASSERT_TRUE(dlg.Create(CImportHolidaysDlg::IDD));
    const HWND hSave = GetDlgItem(dlg.m_hWnd, IDOK);
    const HWND hPreview = GetDlgItem(dlg.m_hWnd, IDC_IMPORT_PREVIEW);
    PasteInto(GetDlgItem(dlg.m_hWnd, IDC_IMPORT_TEXT), kNotice2027);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(hSave) != FALSE; }));
    const std::wstring preview = WindowTextOf(hPreview);
    EXPECT_TRUE(Contains(preview, L"将删去文件第 3 行：2027-05-06 休 labour 2027-05-01"))
        << win32::NarrowUtf8(preview);
    EXPECT_TRUE(Contains(preview, L"将删除：2027-05-06 labour假期")) << win32::NarrowUtf8(preview);
    EXPECT_FALSE(Contains(preview, L"2027-03-01")) << win32::NarrowUtf8(preview);

    SendMessageW(hSave, BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_TRUE(dlg.m_faults.empty());
    std::string bytes;
    ASSERT_TRUE(appData.Read(bytes));
    const std::string mine =
        "# \xE6\x88\x91\xE7\x9A\x84\r\n2027-03-01\t\xE4\xBC\x91\tmine\t2027-03-01\r\n";
    EXPECT_EQ(bytes.compare(0, mine.size(), mine), 0);
    EXPECT_EQ(bytes.find("labour"), std::string::npos);
    CHolidaySchedule loaded;
    loaded.Merge(std::vector<HolidayFile>{ReadHolidayFile(bytes, win32::GbkFromUtf8)});
    ASSERT_NE(loaded.Find(2027, 3, 1), nullptr);
    EXPECT_EQ(loaded.Find(2027, 3, 1)->name, "mine");
    EXPECT_EQ(loaded.Find(2027, 5, 6), nullptr);
    ASSERT_NE(loaded.Find(2027, 5, 5), nullptr);
    ::DestroyWindow(dlg.m_hWnd);
}

// A paste longer than an edit's default 32 767 characters arrives whole; a
// text the control had to cut is said and never saved until it is emptied.
TEST_F(ImportDlgTest, ALongPasteIsWholeAndACutOneIsSaid)
{
    std::wstring text = kNotice2027;
    const std::wstring filler = L"# " + std::wstring(98, L'x') + L"\r\n";
    while (text.size() < 40000)
        text += filler;
    text += L"2027-10-01\t休\t国庆节\t2027-10-01\r\n";
    ASSERT_TRUE(PasteAndWait(text, true, {kTitle2027, L"国庆节：2027-10-01 共 1 天"}))
        << win32::NarrowUtf8(Preview());
    EXPECT_EQ(static_cast<size_t>(GetWindowTextLengthW(Item(IDC_IMPORT_TEXT))), text.size());

    // A control of a smaller limit stands in for a paste past the large one.
    SendMessageW(Item(IDC_IMPORT_TEXT), EM_SETLIMITTEXT, 200, 0);
    EXPECT_TRUE(PasteAndWait(kNotice2027, false, {L"后面的部分没有放进来"}))
        << win32::NarrowUtf8(Preview());
    EXPECT_LE(GetWindowTextLengthW(Item(IDC_IMPORT_TEXT)), 200);
    // Emptied, the text may be pasted again in parts.
    EXPECT_TRUE(PasteAndWait(L"", false, {}));
    EXPECT_TRUE(PasteAndWait(L"2027-10-01\t休\t国庆节\t2027-10-01", true, {L"国庆节"}))
        << win32::NarrowUtf8(Preview());
    EXPECT_FALSE(Contains(Preview(), L"后面的部分没有放进来"));
}

// A file that cannot be written is said, with the system's reason, and the
// dialog stays as it was for another try.
TEST_F(ImportDlgTest, AFileThatCannotBeWrittenIsSaidAndTheDialogStays)
{
    // A folder where the file should be: no program may write it as a file.
    ASSERT_TRUE(CreateDirectoryW(m_appData.ZelFolder().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(m_appData.HolidayFile().c_str(), nullptr));
    ASSERT_TRUE(PasteAndWait(kNotice2027, true, {kTitle2027}));
    // The file changed since the preview was made: it is renewed, not saved.
    SendMessageW(Item(IDOK), BM_CLICK, 0, 0);
    PumpPending();
    ASSERT_EQ(m_dlg.m_faults.size(), 1u);
    EXPECT_TRUE(Contains(m_dlg.m_faults[0], L"预览之后被改动过"));
    EXPECT_TRUE(Contains(Preview(), L"节假日文件读不出来：")) << win32::NarrowUtf8(Preview());
    SendMessageW(Item(IDOK), BM_CLICK, 0, 0);
    PumpPending();

    ASSERT_EQ(m_dlg.m_faults.size(), 2u);
    const std::wstring& message = m_dlg.m_faults[1];
    EXPECT_TRUE(Contains(message, L"节假日安排未能保存到 " + m_appData.HolidayFile() + L"："))
        << win32::NarrowUtf8(message);
    // The system's reason follows, in its own words.
    EXPECT_GT(message.size(), message.find(L"：\n") + 2);
    EXPECT_TRUE(IsWindow(m_dlg.m_hWnd));
    EXPECT_TRUE(CanSave());
    EXPECT_TRUE(Contains(Preview(), kTitle2027));
    EXPECT_EQ(m_appData.ZelFolderNames(), std::vector<std::wstring>{L"节假日.txt"});
    EXPECT_TRUE(GetFileAttributesW(m_appData.HolidayFile().c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

// Tab goes from each edit's label to the edit, then to the buttons; the
// labels' mnemonics reach the edits; the text has the focus at first.
TEST_F(ImportDlgTest, KeyboardOrderAndLabels)
{
    const HWND hText = Item(IDC_IMPORT_TEXT);
    const HWND hPreview = Item(IDC_IMPORT_PREVIEW);
    EXPECT_EQ(GetNextDlgTabItem(m_dlg.m_hWnd, nullptr, FALSE), hText);
    ASSERT_TRUE(PasteAndWait(kNotice2027, true, {kTitle2027}));
    const HWND order[] = {hText, hPreview, Item(IDOK), Item(IDCANCEL), hText};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetNextDlgTabItem(m_dlg.m_hWnd, order[i], FALSE), order[i + 1]);
    }
    // A screen reader names an edit by the label before it.
    struct Label {
        HWND hEdit;
        const wchar_t* mnemonic;
    } const labels[] = {{hText, L"(&T)："}, {hPreview, L"(&R)："}};
    for (const Label& label : labels) {
        SCOPED_TRACE(win32::NarrowUtf8(label.mnemonic));
        const HWND hLabel = GetWindow(label.hEdit, GW_HWNDPREV);
        wchar_t cls[16] = {};
        GetClassNameW(hLabel, cls, 16);
        EXPECT_EQ(std::wstring(cls), L"Static");
        EXPECT_TRUE(Contains(WindowTextOf(hLabel), label.mnemonic));
    }
    EXPECT_TRUE(GetWindowLongW(hPreview, GWL_STYLE) & ES_READONLY);
}

// The layout in pixels of the template at 7/4 pixels a unit, times the dpi,
// also after a move to a monitor of twice the scale.
TEST_F(ImportDlgTest, LayoutFollowsTheDpi)
{
    struct Case {
        const char* what;
        UINT dpi;
        bool moved; // WM_DPICHANGED, as Windows sends it on a move
    } const cases[] = {
        {"the display's", win32::GetWindowDpi(m_dlg.m_hWnd), false},
        {"twice the scale", 192, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.moved) {
            RECT rc = {};
            GetWindowRect(m_dlg.m_hWnd, &rc);
            SendMessageW(m_dlg.m_hWnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                         reinterpret_cast<LPARAM>(&rc));
        }
        RECT client = {};
        GetClientRect(m_dlg.m_hWnd, &client);
        EXPECT_EQ(client.right, win32::Scale(CImportHolidaysDlg::kClientWidth, c.dpi));
        EXPECT_EQ(client.bottom, win32::Scale(CImportHolidaysDlg::kClientHeight, c.dpi));
        RECT text = {};
        GetWindowRect(Item(IDC_IMPORT_TEXT), &text);
        MapWindowPoints(nullptr, m_dlg.m_hWnd, reinterpret_cast<POINT*>(&text), 2);
        EXPECT_EQ(text.left, win32::Scale(MulDiv(7, 7, 4), c.dpi));
        EXPECT_EQ(text.right - text.left, win32::Scale(MulDiv(190, 7, 4), c.dpi));
        // The dialog's font grows with the scale.
        LOGFONTW lf = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Item(IDC_IMPORT_TEXT), WM_GETFONT, 0, 0)),
                   sizeof lf, &lf);
        const int fontHeight = std::abs(lf.lfHeight);
        EXPECT_GT(fontHeight, win32::Scale(10, c.dpi));
        EXPECT_LT(fontHeight, win32::Scale(14, c.dpi));
    }
}

namespace {

enum class Action { Paste, PressEnter, PressEscape, ClickSave, ClickCancel, CheckOpen };

struct ModalScript {
    std::vector<Action> actions;
    bool stayedOpen = true; // at each CheckOpen
    int ticks = 0;
    bool closed = false; // by the script's last action
};
ModalScript* g_script = nullptr;

// A key through the dialog manager to the focused control, as the modal
// loop hands it on.
void PressKey(HWND hDlg, WPARAM vk)
{
    MSG msg = {GetFocus(), WM_KEYDOWN, vk, 1, 0, {}};
    if (!IsDialogMessageW(hDlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Runs inside the modal loop: waits for the dialog, then acts.
void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD)
{
    ModalScript& script = *g_script;
    HWND hDlg = FindWindowW(L"#32770", L"导入节假日安排");
    if (!hDlg || !IsWindowVisible(hDlg)) {
        if (++script.ticks > 400) // about 20 s: stop waiting
            KillTimer(nullptr, id);
        return;
    }
    KillTimer(nullptr, id);
    const HWND hText = GetDlgItem(hDlg, IDC_IMPORT_TEXT);
    SetFocus(hText);
    for (Action action : script.actions) {
        switch (action) {
        case Action::Paste: PasteInto(hText, kNotice2027); break;
        case Action::PressEnter: PressKey(hDlg, VK_RETURN); break;
        case Action::PressEscape: PressKey(hDlg, VK_ESCAPE); break;
        case Action::ClickSave: SendMessageW(GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0); break;
        case Action::ClickCancel: SendMessageW(GetDlgItem(hDlg, IDCANCEL), BM_CLICK, 0, 0); break;
        case Action::CheckOpen:
            // What the keys posted is handled, through the dialog's keyboard
            // handling as the modal loop does, before the dialog is looked at.
            PumpUntil([] { return true; }, 0, hDlg);
            script.stayedOpen = script.stayedOpen && IsWindow(hDlg) && IsWindowVisible(hDlg);
            break;
        }
    }
    // EndDialog hides the dialog at once.
    PumpUntil([] { return true; }, 0, hDlg);
    script.closed = !IsWindow(hDlg) || !IsWindowVisible(hDlg);
    // A dialog the script left open ends here, so that the test goes on.
    if (!script.closed)
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

// Run modally, as the main window runs it: 保存 ends it with IDOK once the
// file is written; 取消 and Escape end it with IDCANCEL and write nothing;
// Enter in the text is a new line, not a close.
TEST(ImportDlgModal, ClosesByItsButtonsAndEscapeOnly)
{
    struct Case {
        const char* what;
        std::vector<Action> actions;
        INT_PTR result;
        bool written;
    } const cases[] = {
        {"取消", {Action::Paste, Action::ClickCancel}, IDCANCEL, false},
        {"Escape in the text", {Action::Paste, Action::PressEscape}, IDCANCEL, false},
        {"Enter in the text, then 保存",
         {Action::Paste, Action::PressEnter, Action::CheckOpen, Action::ClickSave},
         IDOK,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestAppData appData;
        ModalScript script{c.actions};
        g_script = &script;
        CTestImportDlg dlg;
        SetTimer(nullptr, 0, 50, RunScript);
        EXPECT_EQ(dlg.DoModal(), c.result);
        g_script = nullptr;
        EXPECT_TRUE(script.closed);
        EXPECT_TRUE(script.stayedOpen);
        std::string bytes;
        EXPECT_EQ(appData.Read(bytes), c.written);
        EXPECT_TRUE(dlg.m_faults.empty());
    }
}
