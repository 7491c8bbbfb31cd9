/*
 * Ties C++ objects to windows through two window properties: one holds the object, the other the
 * window procedure that ran before ours. A window gets an object either by subclassing, where
 * AttachHandle swaps in WindowProc, or by CreateEx on a class from RegisterWndClass, where
 * WindowProc takes the object from lpCreateParams at WM_NCCREATE. Each message then runs
 * WindowProc, then Dispatch, which tries reflection to a child object, then the virtual map, then
 * Default. Default re-sends m_msgCur to the saved procedure or DefWindowProcW. WM_NCDESTROY
 * detaches the object, and the destructor detaches a window that still exists.
 */
#include "wnd.h"

#include "text.h"

// The root of every IsKindOf chain: its null base ends the walk.
const CRuntimeClass CWnd::classInfo = {"CWnd", nullptr};

CWnd::~CWnd()
{
    // A destroyed window already went through WM_NCDESTROY in Dispatch, so only a live window has
    // its procedure handed back.
    if (m_hWnd && ::IsWindow(m_hWnd))
        UnsubclassWindow();
}

const CRuntimeClass* CWnd::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CWnd);
}

bool CWnd::IsKindOf(const CRuntimeClass* pClass) const
{
    // Walks from the object's own class through its bases. For IMPLEMENT_DYNAMIC(CDerived, CWnd)
    // the chain is CDerived, then CWnd, then null, so the answer is true for either class.
    for (const CRuntimeClass* p = GetRuntimeClass(); p; p = p->m_pBaseClass) {
        if (p == pClass)
            return true;
    }
    return false;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // Reads the property set by AttachHandle or by WindowProc at WM_NCCREATE; after DetachHandle
    // it is gone and the result is nullptr.
    return hWnd ? static_cast<CWnd*>(::GetPropW(hWnd, kObjectProp)) : nullptr;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Refuses when this object already holds a window, the handle is dead, or another object
    // already claims the window.
    if (m_hWnd || !::IsWindow(hWnd) || FromHandlePermanent(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    // m_hWnd is set before the call, so an override can query the window while its messages still
    // go to the old procedure only.
    PreSubclassWindow();
    AttachHandle(hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hCtl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    // A null parent or an unknown id gives FALSE and leaves this object untouched.
    return hCtl ? SubclassWindow(hCtl) : FALSE;
}

BOOL CWnd::RegisterWndClass(const char* lpszClassName, UINT nClassStyle, HCURSOR hCursor,
                            HBRUSH hbrBackground, bool* pbRegistered)
{
    const std::wstring name = win32::Widen(lpszClassName);
    if (pbRegistered)
        *pbRegistered = false;
    // Registered before in this process, for an earlier window: the class
    // serves this one too. A class of that name with another procedure does not.
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    // An existing class counts as success only if it uses our procedure; with any other procedure,
    // CreateEx objects would never receive their messages.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name.c_str(), &existing))
        return existing.lpfnWndProc == &CWnd::WindowProc;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = nClassStyle;
    wc.lpfnWndProc = &CWnd::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name.c_str();
    // On failure *pbRegistered stays false from the start of the function.
    if (!::RegisterClassExW(&wc))
        return FALSE;
    if (pbRegistered)
        *pbRegistered = true;
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, DWORD dwStyle, const RECT& rect,
                    HWND hWndParent, UINT nID)
{
    // An object already attached is never re-created onto a second window.
    if (m_hWnd)
        return FALSE;
    const std::wstring name = win32::Widen(lpszClassName);
    // A child's menu handle is its id.
    const auto hMenu =
        (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    ::CreateWindowExW(dwExStyle, name.c_str(), nullptr, dwStyle, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, hWndParent, hMenu,
                      ::GetModuleHandleW(nullptr), this);
    // Success is judged by m_hWnd, which WindowProc sets from lpCreateParams (this) at
    // WM_NCCREATE; the handle CreateWindowExW returns is not used.
    return m_hWnd != nullptr;
}

HWND CWnd::UnsubclassWindow()
{
    // nullptr when nothing was attached.
    HWND hWnd = m_hWnd;
    DetachHandle();
    return hWnd;
}

void CWnd::AttachHandle(HWND hWnd)
{
    // The object must be findable before the first message reaches our procedure.
    m_hWnd = hWnd;
    ::SetPropW(hWnd, kObjectProp, this);
    // SetWindowLongPtrW returns the procedure it replaces. It is kept in the member for Default
    // and in kSuperProp, so WindowProc can still forward messages once the object is gone.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)));
    ::SetPropW(hWnd, kSuperProp, reinterpret_cast<HANDLE>(m_pfnSuper));
}

void CWnd::DetachHandle()
{
    if (!m_hWnd)
        return;
    // A property that now names another object is left alone.
    if (::GetPropW(m_hWnd, kObjectProp) == this)
        ::RemovePropW(m_hWnd, kObjectProp);
    // The previous procedure comes back only if ours is still on top; under
    // another subclass ours stays and passes everything on (WindowProc).
    if (m_pfnSuper && ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) ==
                          reinterpret_cast<LONG_PTR>(&CWnd::WindowProc)) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::RemovePropW(m_hWnd, kSuperProp);
    }
    // Cleared even when our procedure stays in the chain; WindowProc then finds no object and
    // forwards through kSuperProp.
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
}

LRESULT CALLBACK CWnd::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* pWnd = static_cast<CWnd*>(::GetPropW(hWnd, kObjectProp));
    if (!pWnd && msg == WM_NCCREATE) {
        // A window of a class registered by RegisterWndClass, made by CreateEx.
        pWnd = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // An object already bound to a window is not taken over. m_pfnSuper stays null so Default
        // falls to DefWindowProcW.
        if (pWnd && !pWnd->m_hWnd) {
            pWnd->m_hWnd = hWnd;
            pWnd->m_pfnSuper = nullptr;
            ::SetPropW(hWnd, kObjectProp, pWnd);
        }
    }
    // The object must still be bound to this very window, not merely named by its property.
    if (pWnd && pWnd->m_hWnd == hWnd)
        return pWnd->Dispatch(msg, wParam, lParam);
    // No object (any more): the procedure before ours, else the default.
    const auto pfnSuper = reinterpret_cast<WNDPROC>(::GetPropW(hWnd, kSuperProp));
    const LRESULT result = pfnSuper ? ::CallWindowProcW(pfnSuper, hWnd, msg, wParam, lParam)
                                    : ::DefWindowProcW(hWnd, msg, wParam, lParam);
    // The last message to the window; the saved procedure is no longer needed.
    if (msg == WM_NCDESTROY)
        ::RemovePropW(hWnd, kSuperProp);
    return result;
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A handler that sends another message to its own window re-enters Dispatch. Saving and
    // restoring keeps Default forwarding the outer message afterwards.
    const CurrentMessage saved = m_msgCur;
    m_msgCur = {msg, wParam, lParam};
    LRESULT result = 0;
    // A WM_COMMAND from a control that has its own object gives that control the first chance;
    // only if it declines does this window's map see the command.
    const bool handled = (msg == WM_COMMAND && ReflectCommand(wParam, lParam, result)) ||
                         ProcessWindowMessage(msg, wParam, lParam, result);
    if (!handled)
        result = Default();
    m_msgCur = saved;
    // Detaches only after the handlers and Default have run, so WM_NCDESTROY handlers can still
    // use m_hWnd.
    if (msg == WM_NCDESTROY) {
        HWND hWnd = m_hWnd;
        DetachHandle();
        ::RemovePropW(hWnd, kSuperProp); // the window goes: nothing of ours stays on it
    }
    return result;
}

bool CWnd::ReflectCommand(WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // For a menu or accelerator command lParam is 0, no object is found, and nothing is reflected.
    CWnd* pChild = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
    if (!pChild || pChild == this)
        return false;
    const CurrentMessage saved = pChild->m_msgCur;
    pChild->m_msgCur = {WM_REFLECT_COMMAND, wParam, lParam};
    // Calls the child's map directly, not Dispatch, so a reflection the child ignores never
    // reaches its Default.
    const bool handled = pChild->ProcessWindowMessage(WM_REFLECT_COMMAND, wParam, lParam, lResult);
    pChild->m_msgCur = saved;
    return handled;
}

bool CWnd::ProcessWindowMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    // The end of every map chain that END_MSG_MAP builds: nothing is taken here.
    return false;
}

LRESULT CWnd::Default()
{
    if (!m_hWnd)
        return 0;
    // A subclassed window goes back to its previous procedure, and one made by CreateEx goes to
    // the system default.
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, m_msgCur.msg, m_msgCur.wParam,
                                 m_msgCur.lParam);
    return ::DefWindowProcW(m_hWnd, m_msgCur.msg, m_msgCur.wParam, m_msgCur.lParam);
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, msg, wParam, lParam);
}

void CWnd::SetWindowText(const std::string& text)
{
    win32::SetText(m_hWnd, text);
}

void CWnd::SetWindowText(std::wstring_view text)
{
    win32::SetText(m_hWnd, text);
}

std::string CWnd::GetWindowText() const
{
    return win32::GetText(m_hWnd);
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
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // WM_SETICON returns the icon previously set for that size.
    return reinterpret_cast<HICON>(::SendMessageW(
        m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HMENU CWnd::GetSystemMenu(BOOL bRevert) const
{
    return ::GetSystemMenu(m_hWnd, bRevert);
}
