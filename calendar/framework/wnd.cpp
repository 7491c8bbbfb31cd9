#include "wnd.h"

const CRuntimeClass CWnd::classInfo = {"CWnd", nullptr};

CWnd::~CWnd()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        UnsubclassWindow();
}

const CRuntimeClass* CWnd::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CWnd);
}

bool CWnd::IsKindOf(const CRuntimeClass* pClass) const
{
    for (const CRuntimeClass* p = GetRuntimeClass(); p; p = p->m_pBaseClass) {
        if (p == pClass)
            return true;
    }
    return false;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // The user-data slot of a window that is not ours may hold anything.
    if (!hWnd ||
        ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&CWnd::WindowProc))
        return nullptr;
    return reinterpret_cast<CWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd || !::IsWindow(hWnd) || FromHandlePermanent(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    PreSubclassWindow();
    AttachHandle(hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hCtl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return hCtl ? SubclassWindow(hCtl) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    DetachHandle();
    return hWnd;
}

void CWnd::AttachHandle(HWND hWnd)
{
    m_hWnd = hWnd;
    // The object must be findable before the first message reaches our procedure.
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
}

void CWnd::DetachHandle()
{
    if (!m_hWnd)
        return;
    // Restore the previous procedure only if nobody subclassed on top of us.
    if (m_pfnSuper && ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) ==
                          reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
}

LRESULT CALLBACK CWnd::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* pWnd = reinterpret_cast<CWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (!pWnd || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    return pWnd->Dispatch(msg, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const CurrentMessage saved = m_msgCur;
    m_msgCur = {msg, wParam, lParam};
    LRESULT result = 0;
    const bool handled = (msg == WM_COMMAND && ReflectCommand(wParam, lParam, result)) ||
                         ProcessWindowMessage(msg, wParam, lParam, result);
    if (!handled)
        result = Default();
    m_msgCur = saved;
    if (msg == WM_NCDESTROY)
        DetachHandle();
    return result;
}

bool CWnd::ReflectCommand(WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
    if (!pChild || pChild == this)
        return false;
    const CurrentMessage saved = pChild->m_msgCur;
    pChild->m_msgCur = {WM_REFLECT_COMMAND, wParam, lParam};
    const bool handled = pChild->ProcessWindowMessage(WM_REFLECT_COMMAND, wParam, lParam, lResult);
    pChild->m_msgCur = saved;
    return handled;
}

bool CWnd::ProcessWindowMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CWnd::Default()
{
    if (!m_hWnd)
        return 0;
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, m_msgCur.msg, m_msgCur.wParam,
                                 m_msgCur.lParam);
    return ::DefWindowProcA(m_hWnd, m_msgCur.msg, m_msgCur.wParam, m_msgCur.lParam);
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, msg, wParam, lParam);
}

void CWnd::SetWindowText(const std::string& text)
{
    ::SetWindowTextA(m_hWnd, text.c_str());
}

std::string CWnd::GetWindowText() const
{
    const int length = ::GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(m_hWnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

HWND CWnd::SetFocus()
{
    return ::SetFocus(m_hWnd);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

HWND CWnd::GetParent() const
{
    return ::GetParent(m_hWnd);
}

HWND CWnd::GetDlgItem(int nID) const
{
    return ::GetDlgItem(m_hWnd, nID);
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, value, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* pTranslated, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, pTranslated, bSigned);
}

void CWnd::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck)
{
    ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
}

UINT CWnd::IsDlgButtonChecked(int nID) const
{
    return ::IsDlgButtonChecked(m_hWnd, nID);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, bRepaint);
}

void CWnd::GetClientRect(RECT* pRect) const
{
    ::GetClientRect(m_hWnd, pRect);
}

void CWnd::GetWindowRect(RECT* pRect) const
{
    ::GetWindowRect(m_hWnd, pRect);
}

void CWnd::ClientToScreen(POINT* pPoint) const
{
    ::ClientToScreen(m_hWnd, pPoint);
}

void CWnd::SetFont(HFONT hFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(::SendMessageA(
        m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HMENU CWnd::GetSystemMenu(BOOL bRevert) const
{
    return ::GetSystemMenu(m_hWnd, bRevert);
}
