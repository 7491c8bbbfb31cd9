#include "scaled_dlg.h"

#include "msg_map.h"
#include "screen.h"

CScaledDialog::CScaledDialog(UINT nIDTemplate, CWnd* pParent, int nClientWidth, int nClientHeight)
    : CDialog(nIDTemplate, pParent), m_nClientWidth(nClientWidth), m_nClientHeight(nClientHeight)
{}

// clang-format off
BEGIN_MSG_MAP(CScaledDialog, CDialog)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)              // LRESULT (WPARAM, LPARAM)
END_MSG_MAP()
// clang-format on

BOOL CScaledDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_scale = win32::CScale(win32::GetWindowDpi(m_hWnd));
    LayOutScaled(m_nClientWidth, m_nClientHeight, m_scale.Dpi());

    // Over the middle of the owner, inside the work area.
    RECT rcDlg = {};
    GetWindowRect(&rcDlg);
    RECT rcOwner = rcDlg;
    if (HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER))
        ::GetWindowRect(hOwner, &rcOwner);
    const int width = rcDlg.right - rcDlg.left;
    const int height = rcDlg.bottom - rcDlg.top;
    RECT rcPlace = {(rcOwner.left + rcOwner.right - width) / 2,
                    (rcOwner.top + rcOwner.bottom - height) / 2, 0, 0};
    rcPlace.right = rcPlace.left + width;
    rcPlace.bottom = rcPlace.top + height;
    rcPlace = win32::KeepInside(rcPlace, win32::WorkAreaOf(rcPlace));
    ::SetWindowPos(m_hWnd, nullptr, rcPlace.left, rcPlace.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// A move to a monitor of another dpi: the font and layout follow it.
LRESULT CScaledDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    if (!TakeDpiChange(wParam, lParam, m_scale))
        return 0;
    LayOutScaled(m_nClientWidth, m_nClientHeight, m_scale.Dpi());
    OnScaleChanged();
    Invalidate(TRUE);
    return 0;
}
