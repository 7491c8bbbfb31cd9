// CDialog: a dialog made from a template resource, modal or modeless, with
// data exchange attaching our control objects to the template's controls.
#pragma once

#include "wnd.h"

struct CDataExchange {
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Attaches rControl to the dialog's control nIDC (once; later calls do nothing).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    // Without a parent, DoModal takes the application's main window as owner.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Destroys a window still open (a modeless dialog).
    ~CDialog() override;

    // Runs the dialog until EndDialog; returns its result, -1 if it could not be made.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless (tests use this); FALSE if it could not be made.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // UpdateData(FALSE), then TRUE (the system focuses the first tab stop).
    virtual BOOL OnInitDialog();
    // UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // EndDialog(IDCANCEL).
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MSG_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND GetOwnerForModal() const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};
