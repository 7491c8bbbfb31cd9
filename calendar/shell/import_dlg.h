// CImportHolidaysDlg: the holiday import, template IDD_IMPORT_HOLIDAYS. A
// pasted notice (or lines of the holiday file) is read as the user types and
// what was understood is shown beside it; 保存 writes it into the user's
// holiday file and closes the dialog with IDOK, 取消 and Escape close it
// with IDCANCEL and write nothing.
#pragma once

#include "holidays.h"
#include "resource.h"
#include "scaled_dlg.h"

#include <string>

class CImportHolidaysDlg : public CScaledDialog {
public:
    explicit CImportHolidaysDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_IMPORT_HOLIDAYS };

    // The template's client area, 400 x 236 dialog units, in 96-dpi pixels
    // at 7/4 each, as every zel dialog lays itself out.
    static constexpr int kClientWidth = 700;
    static constexpr int kClientHeight = 413;

    BOOL OnInitDialog() override;
    // 保存: writes the file; the dialog stays open when it cannot.
    void OnOK() override;

protected:
    void OnTextChange();
    // Tells why the file could not be written; a test stands in for the
    // message box, which would wait for a user.
    virtual void ShowSaveFault(const std::wstring& message);

    DECLARE_MSG_MAP()

    HolidayFile m_pasted; // the text as last read
};
