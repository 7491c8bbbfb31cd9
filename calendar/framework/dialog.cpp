#include "dialog.h"

#include "app.h"
#include "msg_map.h"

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
