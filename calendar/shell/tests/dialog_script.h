// For tests of dialogs that open modally (from a button or a menu): a
// script that acts on the dialog of a caption once it shows, from a timer
// inside the modal loop that runs it, and the actions a user takes on its
// controls.
#pragma once

#include "test_support.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>

// Acts once the dialog of the caption is shown; a dialog the action leaves
// open is then closed with IDCANCEL, so that the test goes on. Waits about
// 20 s at most.
class CDialogScript {
public:
    CDialogScript(std::wstring caption, std::function<void(HWND hDlg)> act)
        : m_caption(std::move(caption)), m_act(std::move(act))
    {
        m_id = SetTimer(nullptr, 0, 50, OnTimer);
        Scripts()[m_id] = this;
    }
    ~CDialogScript() { Stop(); }
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

    bool Ran() const { return m_bRan; }
    // The dialog was gone or hidden when the action returned.
    bool ClosedByAction() const { return m_bClosed; }

private:
    void Stop()
    {
        if (m_id != 0) {
            KillTimer(nullptr, m_id);
            Scripts().erase(m_id);
            m_id = 0;
        }
    }

    static std::map<UINT_PTR, CDialogScript*>& Scripts()
    {
        static std::map<UINT_PTR, CDialogScript*> scripts;
        return scripts;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        const auto it = Scripts().find(id);
        if (it == Scripts().end()) {
            KillTimer(nullptr, id);
            return;
        }
        CDialogScript& script = *it->second;
        const HWND hDlg = FindWindowW(L"#32770", script.m_caption.c_str());
        if (!hDlg || !IsWindowVisible(hDlg)) {
            if (++script.m_nTicks > 400)
                script.Stop();
            return;
        }
        script.Stop(); // before acting: the action may run modal loops of its own
        script.m_bRan = true;
        script.m_act(hDlg);
        // EndDialog hides the dialog at once; what the action posted is handled first.
        PumpUntil([] { return true; }, 0, hDlg);
        script.m_bClosed = !IsWindow(hDlg) || !IsWindowVisible(hDlg);
        if (!script.m_bClosed)
            PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    }

    std::wstring m_caption;
    std::function<void(HWND)> m_act;
    UINT_PTR m_id = 0;
    int m_nTicks = 0;
    bool m_bRan = false;
    bool m_bClosed = false;
};

inline void ClickButton(HWND hDlg, int id)
{
    SendMessageW(GetDlgItem(hDlg, id), BM_CLICK, 0, 0);
}

// Chooses the item of a combo's list, as a user picking it; false when the
// list has no such item.
inline bool PickItem(HWND hDlg, int id, const std::wstring& item)
{
    const HWND hCombo = GetDlgItem(hDlg, id);
    const auto index = SendMessageW(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(item.c_str()));
    if (index == CB_ERR)
        return false;
    SendMessageW(hCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    return true;
}

// Types text over what an edit (or an editable combo's edit) holds, a
// character at a time.
inline void TypeInto(HWND hCtl, const std::wstring& text)
{
    HWND hEdit = hCtl;
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(hCtl, &info) && info.hwndItem)
        hEdit = info.hwndItem;
    SendMessageW(hEdit, EM_SETSEL, 0, -1);
    SendMessageW(hEdit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text)
        SendMessageW(hEdit, WM_CHAR, c, 0);
}

// A key through the dialog manager to the focused control, as the modal
// loop hands it on.
inline void PressKey(HWND hDlg, WPARAM vk)
{
    MSG msg = {GetFocus(), WM_KEYDOWN, vk, 1, 0, {}};
    if (!IsDialogMessageW(hDlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
