// CDialog: a dialog made from a template resource, modal or modeless, with
// data exchange attaching our control objects to the template's controls.
#pragma once

#include "dialog_template.h"
#include "dpi.h"
#include "gdi.h"
#include "wnd.h"

#include <vector>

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

    // The controls of the template in template order, which is the order of
    // the children; empty when the resource cannot be read.
    std::vector<DialogTemplateItem> ReadTemplateItems() const;

    // Lays the dialog out in pixels at dpi: a client area of nClientWidth x
    // nClientHeight 96-dpi pixels and each control at its template rectangle
    // times 7/4 (the 96-dpi pixels of the template's font), both scaled by
    // dpi / 96, whatever dialog-unit conversion the system uses. A child
    // with an id the template does not have is the program's own and left
    // where it is.
    void LayOutScaled(int nClientWidth, int nClientHeight, UINT dpi);
    // After a change of dpi: the controls that use the dialog's font get it
    // at the new size. The dialog keeps the font's 96-dpi description and the
    // font the controls hold itself: its WM_GETFONT goes on answering the
    // template's font, and the old font is deleted only when no control has it.
    void ScaleDialogFont(UINT oldDpi, UINT newDpi);
    // WM_DPICHANGED's part that every dialog of ours shares: scale takes
    // the new dpi, the window the rectangle the system suggests, the
    // controls the dialog's font at the new size. False, with nothing done,
    // for a message without a dpi.
    bool TakeDpiChange(WPARAM wParam, LPARAM lParam, win32::CScale& scale);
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
    CFont m_fontDialog;              // the template's font at a dpi other than the creation one
    LOGFONTW m_lfDialog96 = {};      // the template's font at 96 dpi, once known
    HFONT m_hFontControls = nullptr; // the dialog font the controls hold now
};
