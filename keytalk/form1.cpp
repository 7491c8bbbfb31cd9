#include "form1.h"

#include "resources/resource.h"
#include "settings.h"
#include "system.h"
#include "text.h"

#include <utility>

KeytalkSeams DefaultSeams()
{
    return KeytalkSeams{
        [](int vk) { return ::GetAsyncKeyState(vk); },
        modSound::SystemPlaySound,
        ::RegisterRawInputDevices,
        [](DWORD dwMessage, NOTIFYICONDATAW& data) {
            return forms::NotifyTrayIcon(dwMessage, data);
        },
        win32::SystemSessionCalls(),
    };
}

// A close of the overlay from outside does what the tray's bx entry does.
Form1::Form1(KeytalkSeams seams, SettingsStore store)
    : m_seams(std::move(seams)), m_store(std::move(store)), m_form2([this] { bx_Click(); })
{}

Form1::~Form1()
{
    Destroy();
}

bool Form1::Create()
{
    // Another copy running: end at once, touching nothing.
    m_single.emplace(kMutexName);
    if (m_single->PrevInstance()) {
        m_single.reset();
        return false;
    }
    // Made on the primary monitor, whose dpi is the system's.
    const UINT dpi = win32::GetSystemDpi();
    LoadIcons(dpi);
    if (!CreateWindowAtDpi(dpi))
        return false;
    CreateControls();
    FollowWindowDpi(dpi);
    m_session.emplace(hWnd(), m_seams.sessionCalls);
    if (!m_session->Registered() && m_session->Possible()) {
        m_nSessionRetriesLeft = kSessionRetries;
        SetTimer(hWnd(), kSessionRetryTimer, kSessionRetryInterval, nullptr);
    }
    KeyInput.Create(hWnd(), m_seams.registerRawInput);
    Timer1.Create(hWnd(), kTimer1, kTimer1Interval);
    BuildPopupMenu();
    m_uTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    Form_Load();
    return Exists();
}

// The icons keep this dpi's sizes: the tray icon is added once and never changed.
void Form1::LoadIcons(UINT dpi)
{
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    m_icon = forms::CIcon(hInst, IDI_KEYTALK, win32::GetSystemMetricsForDpi(SM_CXICON, dpi),
                          win32::GetSystemMetricsForDpi(SM_CYICON, dpi));
    m_iconSmall = forms::CIcon(hInst, IDI_KEYTALK, win32::GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                               win32::GetSystemMetricsForDpi(SM_CYSMICON, dpi));
}

bool Form1::CreateWindowAtDpi(UINT dpi)
{
    m_scale = win32::CScale(dpi);
    m_font = MakeFont(dpi);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT rc = {0, 0, m_scale(kClientSize.cx), m_scale(kClientSize.cy)};
    win32::AdjustWindowRectExForDpi(&rc, style, FALSE, 0, dpi);
    const forms::FormClass cls = {kClassName, m_icon.Handle(), m_iconSmall.Handle(), IDC_ARROW};
    return CreateForm(cls, style, 0, kCaption, m_scale(kPlace.x), m_scale(kPlace.y),
                      rc.right - rc.left, rc.bottom - rc.top);
}

void Form1::CreateControls()
{
    HFONT hFont = m_font;
    Check3.Create(hWnd(), IDC_CHECK3, "语音报数", m_scale(kCheck3Rect), hFont,
                  [this] { Check3_Click(); });
    Check1.Create(hWnd(), IDC_CHECK1, "开机自动运行", m_scale(kCheck1Rect), hFont,
                  [this] { Check1_Click(); });
    Check2.Create(hWnd(), IDC_CHECK2, "最小化运行", m_scale(kCheck2Rect), hFont,
                  [this] { Check2_Click(); });
    Check4.Create(hWnd(), IDC_CHECK4, "显示输入数字", m_scale(kCheck4Rect), hFont,
                  [this] { Check4_Click(); });
    NumLockNote.Create(hWnd(), IDC_NUMLOCK_NOTE, kNumLockNote, m_scale(kNumLockNoteRect), hFont);
    // Below the client area, so never seen: it only receives the tray's
    // notifications. Hidden as well, so that no screen reader offers it: no
    // user can reach it, and it has no name to read. It holds the icon at
    // the notification area's size.
    Pic.Create(hWnd(), m_scale(kPicRect), m_iconSmall.Handle(), false,
               [this](int button, int shift, int x, int y) { Pic_MouseMove(button, shift, x, y); });
}

// A window that the system placed on a monitor of another dpi than the one
// it was made for takes that monitor's sizes.
void Form1::FollowWindowDpi(UINT createdDpi)
{
    const UINT windowDpi = win32::GetWindowDpi(hWnd());
    if (windowDpi != createdDpi)
        SetDpi(windowDpi);
}

forms::CFont Form1::MakeFont(UINT dpi)
{
    forms::CFont font;
    font.CreatePointFont(kFontTenths, "宋体", GB2312_CHARSET, FW_NORMAL, dpi);
    return font;
}

void Form1::SetDpi(UINT dpi)
{
    m_scale = win32::CScale(dpi);
    // The controls hold the old font until LayOut gives them the new one.
    const forms::CFont oldFont = std::exchange(m_font, MakeFont(dpi));
    LayOut();
}

void Form1::BuildPopupMenu()
{
    Popup.Append(showMenu, IDM_SHOW, "显示窗口");
    Popup.Append(openb, IDM_OPEN, "开始报数");
    Popup.Append(closeb, IDM_CLOSE, "停止报数");
    Popup.Append(xs, IDM_XS, "显示数字");
    Popup.Append(bx, IDM_BX, "不显数字");
    Popup.Append(exitMenu, IDM_EXIT, "退出");
}

void Form1::Form_Load()
{
    ExePath = BuildExePath(win32::ProgramFolder(), win32::ProgramBaseName());

    // Turned off in Windows' Startup apps, keytalk does not start at logon:
    // the box says so, and nothing is written until the user ticks it.
    if (MarkerPresent(kMarker1) && !StartupSwitchedOff())
        Check1.SetValue(true);

    if (MarkerPresent(kMarker2)) {
        Check2.SetValue(true);
        SetWindowState(forms::WindowState::Minimized);
    }

    if (!MarkerPresent(kMarker3)) {
        Listen(true);
        Check3.SetValue(true);
        openb.SetEnabled(false);
        closeb.SetEnabled(true);
    } else {
        openb.SetEnabled(true);
        closeb.SetEnabled(false);
        Listen(false);
    }

    if (!MarkerPresent(kMarker4)) {
        xs.SetEnabled(true);
        bx.SetEnabled(false);
    } else {
        Check4.SetValue(true);
        bx.SetEnabled(true);
        xs.SetEnabled(false);
    }

    TrayIconData.cbSize = kTrayIconDataSize;
    TrayIconData.hWnd = Pic.hWnd();
    TrayIconData.uID = kTrayIconId;
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uCallbackMessage = WM_MOUSEMOVE;
    TrayIconData.hIcon = Pic.Picture();
    forms::SetTrayTip(TrayIconData, kTrayTip);
    AddTrayIcon();

    // Minimised at start: the Resize event hides the window at once.
    Show();
}

void Form1::LayOut()
{
    win32::SetClientSize(hWnd(), m_scale(kClientSize.cx), m_scale(kClientSize.cy), m_scale.Dpi());
    const HFONT hFont = m_font;
    forms::PlaceChild(Check3.hWnd(), m_scale(kCheck3Rect), hFont);
    forms::PlaceChild(Check1.hWnd(), m_scale(kCheck1Rect), hFont);
    forms::PlaceChild(Check2.hWnd(), m_scale(kCheck2Rect), hFont);
    forms::PlaceChild(Check4.hWnd(), m_scale(kCheck4Rect), hFont);
    forms::PlaceChild(NumLockNote.hWnd(), m_scale(kNumLockNoteRect), hFont);
    forms::PlaceChild(Pic.hWnd(), m_scale(kPicRect), nullptr);
}

void Form1::Form_DpiChanged(UINT dpi, const RECT& suggested)
{
    CForm::Form_DpiChanged(dpi, suggested);
    SetDpi(dpi);
    InvalidateRect(hWnd(), nullptr, TRUE);
}

bool Form1::NotifyTray(DWORD dwMessage)
{
    return m_seams.trayIcon ? m_seams.trayIcon(dwMessage, TrayIconData)
                            : forms::NotifyTrayIcon(dwMessage, TrayIconData);
}

void Form1::AddTrayIcon()
{
    if (NotifyTray(NIM_ADD)) {
        KillTimer(hWnd(), kTrayRetryTimer);
        m_nTrayRetriesLeft = 0;
        return;
    }
    m_nTrayRetriesLeft = kTrayRetries;
    SetTimer(hWnd(), kTrayRetryTimer, kTrayRetryInterval, nullptr);
}

void Form1::RetryTrayIcon()
{
    // An add that timed out may have reached the shell after all: then the
    // icon is there and only a change of it succeeds.
    if (NotifyTray(NIM_ADD) || NotifyTray(NIM_MODIFY)) {
        KillTimer(hWnd(), kTrayRetryTimer);
        m_nTrayRetriesLeft = 0;
        return;
    }
    if (--m_nTrayRetriesLeft > 0)
        return;
    KillTimer(hWnd(), kTrayRetryTimer);
    // No icon after a minute: a window hidden in the tray could never be
    // reached again, so it shows itself.
    SetWindowState(forms::WindowState::Normal);
    Show();
}

void Form1::Refuse(forms::CCheckBox& box, const char* pszWhere)
{
    box.SetMark(!box.Value());
    const std::string text = std::string("设置未能保存：无法写入\n") + pszWhere;
    MessageBoxW(hWnd(), win32::Widen(text).c_str(), win32::Widen(kCaption).c_str(),
                MB_OK | MB_ICONWARNING);
}

// Each action stores its setting first and changes the rest only when that
// worked; otherwise Refuse puts the box back and nothing else changes.
void Form1::Check1_Click()
{
    if (Check1.Value()) {
        const bool wasStored = MarkerPresent(kMarker1); // before this click
        if (!m_store.setMarker(kMarker1, true))
            return Refuse(Check1, kMarker1);
        if (!m_store.writeAutorun(ExePath)) {
            if (!wasStored)
                m_store.setMarker(kMarker1, false);
            return Refuse(Check1, kRunKeyName);
        }
        // Last, so that Windows' switch goes on only for the value just
        // written; while the switch stays off, the value starts nothing.
        if (!m_store.clearStartupSwitchOff()) {
            // Off before: off again. On before: the value stays, and the
            // switch keeps it from starting anything.
            if (!wasStored) {
                m_store.setMarker(kMarker1, false);
                m_store.deleteAutorun();
            }
            return Refuse(Check1, kStartupApprovedKeyName);
        }
    } else {
        if (!m_store.setMarker(kMarker1, false))
            return Refuse(Check1, kMarker1);
        if (!m_store.deleteAutorun()) {
            m_store.setMarker(kMarker1, true);
            return Refuse(Check1, kRunKeyName);
        }
    }
}

void Form1::Check2_Click()
{
    // Takes effect at the next start only.
    if (!m_store.setMarker(kMarker2, Check2.Value()))
        Refuse(Check2, kMarker2);
}

void Form1::Check3_Click()
{
    // Marker 3 records that announcing is off.
    const bool on = Check3.Value();
    if (!m_store.setMarker(kMarker3, !on))
        return Refuse(Check3, kMarker3);
    Listen(on);
    openb.SetEnabled(!on);
    closeb.SetEnabled(on);
}

void Form1::Check4_Click()
{
    const bool on = Check4.Value();
    if (!m_store.setMarker(kMarker4, on))
        return Refuse(Check4, kMarker4);
    bx.SetEnabled(on);
    xs.SetEnabled(!on);
    if (on)
        m_form2.ShowOverlay();
    else
        m_form2.Unload();
}

void Form1::showMenu_Click()
{
    SetWindowState(forms::WindowState::Normal);
    Show();
}

// The entries change their box, whose action does every step (or none, when
// the setting cannot be stored).
void Form1::openb_Click()
{
    Check3.SetValue(true);
}

void Form1::closeb_Click()
{
    Check3.SetValue(false);
}

void Form1::xs_Click()
{
    Check4.SetValue(true);
}

void Form1::bx_Click()
{
    Check4.SetValue(false);
    // Also a hidden overlay closed from outside goes, as it asked.
    if (!Check4.Value())
        m_form2.Unload();
}

void Form1::exitMenu_Click()
{
    // The main form's window ends the program as it goes.
    Unload();
}

void Form1::Listen(bool bOn)
{
    // Keys pressed or released meanwhile were not seen.
    m_keypad.Clear();
    if (!bOn) {
        KeyInput.SetEnabled(false);
        Timer1.SetEnabled(false);
        return;
    }
    if (!KeyInput.SetEnabled(true))
        Timer1.SetEnabled(true);
}

void Form1::Timer1_Timer()
{
    m_form2.EnsureLoaded();
    LastKey = GetKey();
    if (!LastKey.empty())
        m_form2.Label1.SetCaption(LastKey);
}

std::string Form1::GetKey()
{
    return ::GetKey(
        m_seams.keyState,
        [this](const char* clip) { modSound::PlayKeySound(clip, m_seams.playSound); }, m_keypad);
}

void Form1::KeyInput_KeyDown(const PhysicalKey& key)
{
    const KeyRow* row = m_keypad.KeyDown(key);
    if (!row)
        return;
    m_form2.EnsureLoaded();
    LastKey = Announce(
        *row, [this](const char* clip) { modSound::PlayKeySound(clip, m_seams.playSound); });
    m_form2.Label1.SetCaption(LastKey);
}

void Form1::KeyInput_KeyUp(const PhysicalKey& key)
{
    m_keypad.KeyUp(key);
}

void Form1::Pic_MouseMove(int, int, int x, int)
{
    // Tray notifications arrive as mouse moves whose x is the mouse message.
    if (x == WM_RBUTTONDOWN)
        Popup.Track(hWnd());
}

LRESULT Form1::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A restarted shell has forgotten our icon; without it a hidden window
    // could not be reached again.
    if (msg == m_uTaskbarCreated && m_uTaskbarCreated != 0) {
        AddTrayIcon();
        return 0;
    }
    if (msg == WM_WTSSESSION_CHANGE) {
        // Locked or switched away, the session's keys are not ours to see:
        // a key released meanwhile would pass for held at its next press.
        m_keypad.Clear();
        return 0;
    }
    if (msg == WM_DESTROY) {
        // The program is going: a new copy may start from now on.
        m_single.reset();
        m_session.reset();
        // Raw input would go on naming a window that is gone.
        Listen(false);
    }
    return CForm::WindowProc(msg, wParam, lParam);
}

void Form1::OnCommand(UINT id, UINT code)
{
    switch (id) {
    case IDC_CHECK1:
        if (code == BN_CLICKED)
            Check1.OnClicked();
        break;
    case IDC_CHECK2:
        if (code == BN_CLICKED)
            Check2.OnClicked();
        break;
    case IDC_CHECK3:
        if (code == BN_CLICKED)
            Check3.OnClicked();
        break;
    case IDC_CHECK4:
        if (code == BN_CLICKED)
            Check4.OnClicked();
        break;
    case IDM_SHOW: showMenu_Click(); break;
    case IDM_OPEN: openb_Click(); break;
    case IDM_CLOSE: closeb_Click(); break;
    case IDM_XS: xs_Click(); break;
    case IDM_BX: bx_Click(); break;
    case IDM_EXIT: exitMenu_Click(); break;
    default: break;
    }
}

void Form1::OnTimer(UINT_PTR id)
{
    if (id == kTimer1 && Timer1.Enabled())
        Timer1_Timer();
    else if (id == kTrayRetryTimer && m_nTrayRetriesLeft > 0)
        RetryTrayIcon();
    else if (id == kSessionRetryTimer)
        RetrySessionRegistration();
}

void Form1::RetrySessionRegistration()
{
    if (m_nSessionRetriesLeft > 0 && m_session && !m_session->Register() &&
        --m_nSessionRetriesLeft > 0)
        return;
    KillTimer(hWnd(), kSessionRetryTimer);
    m_nSessionRetriesLeft = 0;
}

void Form1::OnRawKey(const forms::RawKey& key)
{
    // Input queued before listening stopped is not looked at.
    if (!KeyInput.Enabled())
        return;
    const PhysicalKey physical = {key.scanCode, key.bE0, static_cast<int>(key.vk)};
    if (key.bDown)
        KeyInput_KeyDown(physical);
    else
        KeyInput_KeyUp(physical);
}

void Form1::Form_Resize()
{
    if (GetWindowState() == forms::WindowState::Minimized)
        Hide();
}

bool Form1::Form_QueryUnload()
{
    TrayIconData.cbSize = kTrayIconDataSize;
    TrayIconData.hWnd = Pic.hWnd();
    TrayIconData.uID = kTrayIconId;
    KillTimer(hWnd(), kTrayRetryTimer);
    m_nTrayRetriesLeft = 0;
    NotifyTray(NIM_DELETE);
    return false;
}

void Form1::Form_Unload()
{
    m_form2.Unload();
}
