// CImportHolidaysDlg: the holiday import, template IDD_IMPORT_HOLIDAYS. A
// pasted notice (or lines of the holiday file) is read as the user types and
// what was understood is shown beside it: first what to mend, then the
// holidays, the file's lines the save replaces and the calendar's days it
// removes or changes. 保存 is enabled only for a whole text read without a
// fault; it writes the user's holiday file and closes the dialog with IDOK;
// 取消 and Escape close it with IDCANCEL and write nothing.
#pragma once

#include "holiday_import.h"
#include "holidays.h"
#include "resource.h"
#include "scaled_dlg.h"
#include "user_files.h"
#include "user_holidays.h"

#include <string>

class CImportHolidaysDlg : public CScaledDialog {
public:
    explicit CImportHolidaysDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_IMPORT_HOLIDAYS };

    // The template's client area, 400 x 236 dialog units, in 96-dpi pixels
    // at 7/4 each, as every zel dialog lays itself out.
    static constexpr int kClientWidth = 700;
    static constexpr int kClientHeight = 413;
    // Characters the text takes: a paste as large as a holiday file the
    // reader accepts fits; the control's default (32 767) cut notices.
    static constexpr int kMaxTextChars = static_cast<int>(kMaxUserFileBytes);

    BOOL OnInitDialog() override;
    // 保存: writes the file; the dialog stays open when it cannot.
    void OnOK() override;

protected:
    void OnTextChange();
    // The control refused part of an insertion: the text is cut.
    void OnMaxText();
    // Tells why the file could not be written; a test stands in for the
    // message box, which would wait for a user.
    virtual void ShowSaveFault(const std::wstring& message);

    DECLARE_MSG_MAP()

    HolidayImportFiles m_files; // as the preview was made
    ImportPreview m_preview;    // of the text as last read
    bool m_bCut = false;        // the text lost a part to the limit; until it is emptied
};
