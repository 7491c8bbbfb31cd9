// The child controls of keytalk's forms, a timer and the raw keyboard.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace forms {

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
    void Create(HWND hwndParent, UINT id, const char* pszCaption, RECT rc, HFONT hFont);
    std::string Caption() const;
    void SetCaption(const std::string& text);
    HWND hWnd() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

// A child window showing an icon; it reports mouse moves as
// MouseMove(button, shift, x, y) in its client pixels. Made hidden, it still
// receives every message sent to it.
class CPictureBox {
public:
    void Create(HWND hwndParent, RECT rc, HICON hIcon, bool bVisible,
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

// One key event of raw input: the physical key as the keyboard sent it, and
// the virtual key Windows translated it to.
struct RawKey {
    UINT vk;
    USHORT scanCode; // 0 for input injected without one
    bool bE0;        // the scan code came with the E0 prefix
    bool bDown;
};

// One key event of a WM_INPUT; false when the input is not a key or cannot
// be read.
bool ReadRawKey(LPARAM lParam, RawKey& key);

// Moves and sizes a child to rc and gives it hFont.
void PlaceChild(HWND hwndChild, const RECT& rc, HFONT hFont);

} // namespace forms
