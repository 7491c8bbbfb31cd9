// The keys of a modeless window (Tab, Enter, Escape) through every dialog loop.
#pragma once

#include "framework.h"

// A modeless window's keys reach its dialog handling only through a message
// loop that asks it, and the main window's modal loop asks only its own.
// Every dialog loop calls the thread's message-filter hooks first: this one
// hands a message of a Dlg window to that window's IsDialogMessage. Dlg has
// run-time class information and a bool m_bFiltering, set here while inside
// its own IsDialogMessage (which calls the filter again); it befriends this.
template <class Dlg> LRESULT CALLBACK FilterModelessKeys(int code, WPARAM wParam, LPARAM lParam)
{
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && pMsg && pMsg->hwnd) {
        CWnd* pWnd = CWnd::FromHandlePermanent(::GetAncestor(pMsg->hwnd, GA_ROOT));
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(Dlg))) {
            auto* pDlg = static_cast<Dlg*>(pWnd);
            if (!pDlg->m_bFiltering) {
                pDlg->m_bFiltering = true;
                const BOOL bTaken = ::IsDialogMessageW(pDlg->m_hWnd, pMsg);
                pDlg->m_bFiltering = false;
                if (bTaken)
                    return TRUE;
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
