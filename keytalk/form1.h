// keytalk's main window: the four settings, the tray icon with its popup
// menu, and listening to the keypad.
#pragma once

#include "dpi.h"
#include "form2.h"
#include "forms/forms.h"
#include "key_table.h"
#include "mod_sound.h"
#include "settings.h"
#include "single_instance.h"
#include "system.h"

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>

// The calls a test cannot drive on a real system.
struct KeytalkSeams {
    KeyStateFn keyState;
    modSound::PlaySoundFn playSound;
    // A test makes it fail to reach the fallback poll.
    forms::RegisterRawInputFn registerRawInput = ::RegisterRawInputDevices;
    // The shell's tray call; empty: forms::NotifyTrayIcon.
    std::function<bool(DWORD, NOTIFYICONDATAW&)> trayIcon;
    // Registration for session changes, which fails at logon until the
    // terminal services are ready.
    win32::SessionCalls sessionCalls = win32::SystemSessionCalls();
};
KeytalkSeams DefaultSeams();

// The earliest layout of the UTF-16 record: 152 bytes in a 32-bit program.
constexpr DWORD kTrayIconDataSize = NOTIFYICONDATAW_V1_SIZE;
static_assert(sizeof(void*) != 4 || kTrayIconDataSize == 152);

class Form1 : public forms::CForm {
public:
    static constexpr const char* kClassName = "KeytalkMain";
    static constexpr const char* kCaption = "语音报数工具 V1.0";
    static constexpr const char* kTrayTip = "<Lumo> 语音报数工具 V1.0";
    static constexpr const wchar_t* kMutexName = L"KeytalkOnlyOne";
    static constexpr UINT_PTR kTimer1 = 1;
    static constexpr UINT kTimer1Interval = 50;
    static constexpr UINT kTrayIconId = 1;
    // A shell still starting (keytalk started with Windows) refuses the icon
    // or times out: it is tried again every few seconds for a minute.
    static constexpr UINT_PTR kTrayRetryTimer = 2;
    static constexpr UINT kTrayRetryInterval = 3000;
    static constexpr int kTrayRetries = 20;
    // Without it a session change could not clear the keys held. Terminal
    // services come up within a minute or so of logon; a registration still
    // refused after two minutes is refused for good, and keytalk runs on
    // without it.
    static constexpr UINT_PTR kSessionRetryTimer = 3;
    static constexpr UINT kSessionRetryInterval = 1000;
    static constexpr int kSessionRetries = 120;
    // At 96 dpi; scaled by the window's dpi.
    static constexpr POINT kPlace = {363, 259};
    static constexpr SIZE kClientSize = {234, 92};
    static constexpr int kFontTenths = 90; // 9 points
    static constexpr RECT kCheck3Rect = {18, 10, 18 + 79, 10 + 25};
    static constexpr RECT kCheck1Rect = {124, 10, 124 + 97, 10 + 25};
    static constexpr RECT kCheck2Rect = {18, 38, 18 + 97, 38 + 25};
    static constexpr RECT kCheck4Rect = {124, 38, 124 + 99, 38 + 25};
    static constexpr RECT kNumLockNoteRect = {18, 66, 18 + 205, 66 + 16};
    static constexpr const char* kNumLockNote = "小键盘报数需打开 Num Lock";
    static constexpr RECT kPicRect = {80, 120, 80 + 39, 120 + 33};

    explicit Form1(KeytalkSeams seams = DefaultSeams(), SettingsStore store = {});
    ~Form1() override;

    // Starts the window and runs the start-up sequence; false (and nothing
    // touched) when another copy of the program is running.
    bool Create();

    Form2& Overlay() { return m_form2; }

    forms::CCheckBox Check1; // start with Windows
    forms::CCheckBox Check2; // start minimised
    forms::CCheckBox Check3; // announce keys
    forms::CCheckBox Check4; // show the overlay
    // With Num Lock off the keypad types navigation keys, which are not announced.
    forms::CLabel NumLockNote;
    forms::CPictureBox Pic;
    // Key presses as they happen; switched where the scan's timer once was.
    forms::CRawKeyboard KeyInput;
    // The 50 ms poll, on only while announcing where KeyInput cannot start.
    forms::CTimer Timer1;
    forms::CPopupMenu Popup;
    forms::CMenuItem showMenu, openb, closeb, xs, bx, exitMenu;

    std::string LastKey;
    std::wstring ExePath;
    NOTIFYICONDATAW TrayIconData = {};

    // Events, callable by tests as the system would raise them.
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void showMenu_Click();
    void openb_Click();
    void closeb_Click();
    void xs_Click();
    void bx_Click();
    void exitMenu_Click();
    void Timer1_Timer();
    void KeyInput_KeyDown(const PhysicalKey& key);
    void KeyInput_KeyUp(const PhysicalKey& key);
    void Pic_MouseMove(int button, int shift, int x, int y);

    std::string GetKey();

    // Announcing on: keys are listened to, by events or by the poll.
    bool Listening() const { return KeyInput.Enabled() || Timer1.Enabled(); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(UINT id, UINT code) override;
    void OnTimer(UINT_PTR id) override;
    void OnRawKey(const forms::RawKey& key) override;
    void Form_Resize() override;
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    void Form_DpiChanged(UINT dpi, const RECT& suggested) override;

private:
    void Form_Load();
    // The steps of Create.
    void LoadIcons(UINT dpi);
    bool CreateWindowAtDpi(UINT dpi);
    void CreateControls();
    void FollowWindowDpi(UINT createdDpi);
    void BuildPopupMenu();
    // Adds the icon; on a refusal the retry timer runs.
    void AddTrayIcon();
    // Switches listening on or off: key events, or the poll where the
    // system refuses them.
    void Listen(bool bOn);
    void RetryTrayIcon();
    // One more try while tries are left; then the timer stops.
    void RetrySessionRegistration();
    bool NotifyTray(DWORD dwMessage);
    // The boxes' font at dpi.
    static forms::CFont MakeFont(UINT dpi);
    // Scale, font and layout for a new dpi.
    void SetDpi(UINT dpi);
    // Client size, controls and font at the window's dpi.
    void LayOut();
    // A setting could not be stored: the box goes back to what is stored, and
    // the user learns which file or key could not be written.
    void Refuse(forms::CCheckBox& box, const char* pszWhere);

    KeytalkSeams m_seams;
    SettingsStore m_store;
    CKeypadRecord m_keypad;
    std::optional<win32::CSingleInstance> m_single;
    // Key-ups are lost while the session is locked or switched away.
    std::optional<win32::CSessionNotification> m_session;
    forms::CFont m_font;
    forms::CIcon m_icon;
    forms::CIcon m_iconSmall;
    UINT m_uTaskbarCreated = 0;
    int m_nTrayRetriesLeft = 0;
    int m_nSessionRetriesLeft = 0;
    win32::CScale m_scale;
    Form2 m_form2;
};
