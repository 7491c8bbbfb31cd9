// The shell pieces of keytalk's forms: the popup menu and the tray icon record.
#pragma once

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

#include <string>

namespace forms {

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

// The tray icon record: its tip set from GBK, and the record handed to the
// shell (NIM_ADD, NIM_DELETE, ...).
void SetTrayTip(NOTIFYICONDATAW& data, const std::string& tip);
bool NotifyTrayIcon(DWORD dwMessage, NOTIFYICONDATAW& data);

} // namespace forms
