#include "tray_menu.h"

#include "text.h"

namespace forms {

bool CMenuItem::Enabled() const
{
    UINT state = GetMenuState(m_hMenu, m_id, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void CMenuItem::SetEnabled(bool bEnabled)
{
    EnableMenuItem(m_hMenu, m_id, MF_BYCOMMAND | (bEnabled ? MF_ENABLED : MF_GRAYED));
}

CPopupMenu::CPopupMenu() : m_hMenu(CreatePopupMenu()) {}

CPopupMenu::~CPopupMenu()
{
    if (m_hMenu)
        DestroyMenu(m_hMenu);
}

void CPopupMenu::Append(CMenuItem& item, UINT id, const char* pszCaption)
{
    win32::AppendMenuItem(m_hMenu, MF_STRING, id, pszCaption);
    item.Attach(m_hMenu, id);
}

void CPopupMenu::Track(HWND hwndOwner)
{
    POINT pt = {};
    GetCursorPos(&pt);
    // A menu opened for a window in the background only closes on an outside
    // click when its owner is in the foreground; the WM_NULL lets it close.
    SetForegroundWindow(hwndOwner);
    TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwndOwner, nullptr);
    PostMessageW(hwndOwner, WM_NULL, 0, 0);
}

void SetTrayTip(NOTIFYICONDATAW& data, const std::string& tip)
{
    win32::CopyText(data.szTip, sizeof data.szTip / sizeof data.szTip[0], tip);
}

bool NotifyTrayIcon(DWORD dwMessage, NOTIFYICONDATAW& data)
{
    return Shell_NotifyIconW(dwMessage, &data) != FALSE;
}

} // namespace forms
