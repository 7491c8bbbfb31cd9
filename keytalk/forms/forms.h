// A thin window layer for keytalk: forms with check boxes, a picture box, a
// label, a timer and a popup menu. Events are plain callables or virtual
// members; nothing here knows about keytalk itself.
#pragma once

#include "gdi_objects.h"

#include <shellapi.h>
#include <windows.h>

#include <functional>
#include <string>

namespace forms {

// The running program's folder (with a trailing backslash only for a drive
// root), its file name without extension, and its instance handle. Paths are
// UTF-16: a folder may have any name.
std::wstring AppPath();
std::wstring AppExeName();
HINSTANCE AppInstance();

// A named mutex held for the object's lifetime; PrevInstance() tells whether
// another holder existed when it was made, also one that denies this user
// access (an elevated copy).
class CSingleInstance {
public:
    explicit CSingleInstance(const char* pszName);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;
    bool PrevInstance() const { return m_bPrev; }

private:
    HANDLE m_hMutex = nullptr;
    bool m_bPrev = false;
};

// The GDI owners of the Win32 base.
using win32::CFont;
using win32::CIcon;
using win32::CPen;
using win32::CSelection;

enum class WindowState { Normal, Minimized };

struct FormClass {
    const char* pszName;
    HICON hIcon;      // may be null
    HICON hIconSmall; // may be null
    LPCSTR pszCursor; // a system cursor id such as IDC_ARROW
};

// A top-level window. The object lives in the window (GWLP_USERDATA) and
// outlives it: destroying the window leaves a reusable object.
class CForm {
public:
    CForm() = default;
    virtual ~CForm();
    CForm(const CForm&) = delete;
    CForm& operator=(const CForm&) = delete;

    HWND hWnd() const { return m_hWnd; }
    bool Exists() const { return m_hWnd != nullptr; }
    bool Visible() const;

    // Shows the window: activated, or without taking the focus.
    void Show(bool bActivate = true);
    void Hide();
    WindowState GetWindowState() const;
    // On a hidden window the state takes effect at the next Show.
    void SetWindowState(WindowState state);

    // Closing as the user does it: Form_QueryUnload may cancel, then
    // Form_Unload runs and the window is destroyed.
    void Unload();
    // Destroys the window without any event.
    void Destroy();

    // When set, the destruction of this form's window ends the message loop.
    void SetEndsProgram(bool bEnds) { m_bEndsProgram = bEnds; }

protected:
    bool CreateForm(const FormClass& cls, DWORD dwStyle, DWORD dwExStyle, const char* pszCaption,
                    int x, int y, int cx, int cy);

    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Events; returning true from Form_QueryUnload cancels the close.
    virtual bool Form_QueryUnload() { return false; }
    virtual void Form_Unload() {}
    virtual void Form_Resize() {}
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    virtual void Form_MouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void Form_Paint(HDC /*hdc*/) {}
    virtual void OnCommand(UINT /*id*/, UINT /*code*/) {}
    virtual void OnTimer(UINT_PTR /*id*/) {}
    // A key event of WM_INPUT (a CRawKeyboard of this form).
    virtual void OnRawKey(UINT /*vk*/, bool /*bDown*/) {}
    virtual HBRUSH OnCtlColorStatic(HDC /*hdc*/, HWND /*hwndCtl*/) { return nullptr; }
    // The window moved to a monitor of another dpi; by default it takes the
    // rectangle the system suggests.
    virtual void Form_DpiChanged(UINT dpi, const RECT& suggested);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    bool m_bPendingMinimized = false;
    bool m_bEndsProgram = false;
};

// A check box whose Click runs after every change of its value, whether the
// user or the program made it; setting the value it already has runs nothing.
class CCheckBox {
public:
    void Create(HWND hwndParent, UINT id, const char* pszCaption, RECT rc, HFONT hFont,
                std::function<void()> onClick);
    bool Value() const;
    void SetValue(bool bChecked);
    // Sets the mark only, running no action: a setting that was refused goes back.
    void SetMark(bool bChecked);
    // The user clicked the box (BN_CLICKED).
    void OnClicked() { SetValue(!Value()); }
    HWND hWnd() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
    std::function<void()> m_onClick;
};

// A static text; the parent colours it through WM_CTLCOLORSTATIC.
class CLabel {
public:
    void Create(HWND hwndParent, UINT id, RECT rc, HFONT hFont);
    std::string Caption() const;
    void SetCaption(const std::string& text);
    HWND hWnd() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

// A child window showing an icon; it reports mouse moves as
// MouseMove(button, shift, x, y) in its client pixels.
class CPictureBox {
public:
    void Create(HWND hwndParent, RECT rc, HICON hIcon,
                std::function<void(int, int, int, int)> onMouseMove);
    HWND hWnd() const { return m_hWnd; }
    HICON Picture() const { return m_hIcon; }

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HICON m_hIcon = nullptr;
    std::function<void(int, int, int, int)> m_onMouseMove;
};

// A window timer; its owner's OnTimer receives the id while it is enabled.
class CTimer {
public:
    void Create(HWND hwndOwner, UINT_PTR id, UINT uInterval);
    bool Enabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled);
    UINT_PTR Id() const { return m_id; }

private:
    HWND m_hwndOwner = nullptr;
    UINT_PTR m_id = 0;
    UINT m_uInterval = 0;
    bool m_bEnabled = false;
};

// The system's raw-input registration (RegisterRawInputDevices by default).
using RegisterRawInputFn = std::function<BOOL(PCRAWINPUTDEVICE, UINT, UINT)>;

// The whole keyboard's key events as raw input to the owner window
// (WM_INPUT), whichever window has the focus: each key-down and key-up in the
// order they were made. Raw input neither hooks nor consumes a key; the
// focused program gets it unchanged.
class CRawKeyboard {
public:
    void Create(HWND hwndOwner, RegisterRawInputFn registerDevices);
    bool Enabled() const { return m_bEnabled; }
    // Starts or stops the events; false when the system would not start them.
    bool SetEnabled(bool bEnabled);

private:
    HWND m_hwndOwner = nullptr;
    RegisterRawInputFn m_register;
    bool m_bEnabled = false;
};

// One key event of a WM_INPUT; false when the input is not a key or cannot
// be read.
bool ReadRawKey(LPARAM lParam, UINT& vk, bool& bDown);

// One entry of a popup menu; clicks arrive as the owner's WM_COMMAND id.
class CMenuItem {
public:
    void Attach(HMENU hMenu, UINT id)
    {
        m_hMenu = hMenu;
        m_id = id;
    }
    bool Enabled() const;
    void SetEnabled(bool bEnabled);
    UINT Id() const { return m_id; }

private:
    HMENU m_hMenu = nullptr;
    UINT m_id = 0;
};

// Owns a popup menu.
class CPopupMenu {
public:
    CPopupMenu();
    ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;
    void Append(CMenuItem& item, UINT id, const char* pszCaption);
    // Opens the menu at the mouse position; returns when it closes.
    void Track(HWND hwndOwner);
    HMENU Handle() const { return m_hMenu; }

private:
    HMENU m_hMenu = nullptr;
};

// Moves and sizes a child to rc and gives it hFont.
void PlaceChild(HWND hwndChild, const RECT& rc, HFONT hFont);

// The tray icon record: its tip set from GBK, and the record handed to the
// shell (NIM_ADD, NIM_DELETE, ...).
void SetTrayTip(NOTIFYICONDATAW& data, const std::string& tip);
bool NotifyTrayIcon(DWORD dwMessage, NOTIFYICONDATAW& data);

// Runs the message loop until the program's main form is gone.
int RunMessageLoop(HWND hwndDialogKeys);

} // namespace forms
