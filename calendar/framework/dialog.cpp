#include "dialog.h"

#include "app.h"
#include "dialog_template.h"
#include "dpi.h"
#include "msg_map.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MSG_MAP(CDialog, CWnd)
ZEL_MAP_ENTRY(uMsg == WM_INITDIALOG, lResult = OnInitDialog())
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MSG_MAP()

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (!rControl.m_hWnd)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{}

CDialog::~CDialog()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

// The system's dialog procedure calls this one. It only hands WM_INITDIALOG
// to the object after attaching it; from then on every message reaches the
// object through CWnd::WindowProc, and Default() leads back to the system's
// dialog handling, which calls this procedure again and gets FALSE.
INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    auto* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (!pDlg || !pDlg->SubclassWindow(hWnd))
        return FALSE;
    return pDlg->Dispatch(msg, wParam, lParam);
}

HWND CDialog::GetOwnerForModal() const
{
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    const CWnd* pMain = AfxGetMainWnd();
    if (!pMain || pMain == this || !pMain->m_hWnd)
        return nullptr;
    return ::GetAncestor(pMain->m_hWnd, GA_ROOT);
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    return ::DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nIDTemplate),
                             GetOwnerForModal(), &CDialog::DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    ::CreateDialogParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDTemplate),
                         pParentWnd ? pParentWnd->m_hWnd : nullptr, &CDialog::DialogProc,
                         reinterpret_cast<LPARAM>(this));
    return m_hWnd != nullptr;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx = {this, bSaveAndValidate};
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

std::vector<DialogTemplateItem> CDialog::ReadTemplateItems() const
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW(m_nIDTemplate),
                                 reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HGLOBAL hData = hRes ? ::LoadResource(hInst, hRes) : nullptr;
    const auto* data = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    return ReadDialogTemplateItems(data, data ? ::SizeofResource(hInst, hRes) : 0);
}

// At 96 dpi the template's 9-point font gives 1.75 pixels per dialog unit;
// Wine and other scalings convert dialog units differently, so the pixels
// are set here.
void CDialog::LayOutScaled(int nClientWidth, int nClientHeight, UINT dpi)
{
    win32::DisableDialogDpiScaling(m_hWnd);
    auto pixels = [dpi](LONG units) { return win32::Scale(::MulDiv(units, 7, 4), dpi); };
    const std::vector<DialogTemplateItem> items = ReadTemplateItems();
    auto inTemplate = [&items](HWND hWnd) {
        const auto id = static_cast<short>(::GetDlgCtrlID(hWnd));
        return std::any_of(items.begin(), items.end(), [id](const DialogTemplateItem& item) {
            return static_cast<short>(item.id) == id;
        });
    };
    HWND hCtl = ::GetWindow(m_hWnd, GW_CHILD);
    for (const DialogTemplateItem& item : items) {
        // A window that the program put among the controls places itself.
        while (hCtl && !inTemplate(hCtl))
            hCtl = ::GetWindow(hCtl, GW_HWNDNEXT);
        // Children are in template order; stop at anything unexpected.
        if (!hCtl || static_cast<short>(::GetDlgCtrlID(hCtl)) != static_cast<short>(item.id))
            break;
        const RECT& rc = item.rect;
        ::MoveWindow(hCtl, pixels(rc.left), pixels(rc.top), pixels(rc.right - rc.left),
                     pixels(rc.bottom - rc.top), FALSE);
        hCtl = ::GetWindow(hCtl, GW_HWNDNEXT);
    }

    win32::SetClientSize(m_hWnd, win32::Scale(nClientWidth, dpi), win32::Scale(nClientHeight, dpi),
                         dpi);
}

bool CDialog::TakeDpiChange(WPARAM wParam, LPARAM lParam, win32::CScale& scale)
{
    const UINT oldDpi = scale.Dpi();
    const UINT newDpi = LOWORD(wParam);
    if (newDpi == 0)
        return false;
    scale = win32::CScale(newDpi);
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    ScaleDialogFont(oldDpi, newDpi);
    return true;
}

void CDialog::ScaleDialogFont(UINT oldDpi, UINT newDpi)
{
    if (!m_hFontControls) {
        // The first change: the controls hold the template's font, made at oldDpi.
        const auto hTemplate = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        LOGFONTW lf = {};
        if (!hTemplate || oldDpi == 0 || !::GetObjectW(hTemplate, sizeof lf, &lf))
            return;
        lf.lfHeight = ::MulDiv(lf.lfHeight, win32::kBaseDpi, static_cast<int>(oldDpi));
        m_lfDialog96 = lf;
        m_hFontControls = hTemplate;
    }
    LOGFONTW lf = m_lfDialog96;
    lf.lfHeight = win32::Scale(lf.lfHeight, newDpi);
    CFont font;
    if (!font.Attach(::CreateFontIndirectW(&lf)))
        return;
    const auto hNew = static_cast<HFONT>(font);
    // The dialog's own font first, then every child that holds the old one;
    // the old font goes only after that.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hNew), FALSE);
    for (HWND hCtl = ::GetWindow(m_hWnd, GW_CHILD); hCtl; hCtl = ::GetWindow(hCtl, GW_HWNDNEXT)) {
        if (reinterpret_cast<HFONT>(::SendMessageW(hCtl, WM_GETFONT, 0, 0)) == m_hFontControls)
            ::SendMessageW(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(hNew), TRUE);
    }
    m_hFontControls = hNew;
    m_fontDialog = std::move(font);
}
