#include "import_dlg.h"

#include "holiday_import.h"
#include "msg_map.h"
#include "text.h"
#include "user_files.h"
#include "user_holidays.h"

namespace {

// yyyymmdd of today by the user's clock.
int Today()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

} // namespace

CImportHolidaysDlg::CImportHolidaysDlg(CWnd* pParent)
    : CScaledDialog(IDD, pParent, kClientWidth, kClientHeight)
{}

// clang-format off
BEGIN_MSG_MAP(CImportHolidaysDlg, CScaledDialog)
    ON_EN_CHANGE(IDC_IMPORT_TEXT, OnTextChange)          // void ()
END_MSG_MAP()
// clang-format on

BOOL CImportHolidaysDlg::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    win32::SetText(GetDlgItem(IDC_IMPORT_FILE),
                   win32::Widen("保存到：") + win32::WidenUtf8(UserHolidayFilePath()));
    OnTextChange();
    // The first tab stop, the text, takes the focus.
    return TRUE;
}

void CImportHolidaysDlg::OnTextChange()
{
    m_pasted = ReadHolidayFile(win32::GetTextUtf8(GetDlgItem(IDC_IMPORT_TEXT)), win32::GbkFromUtf8);
    win32::SetText(GetDlgItem(IDC_IMPORT_PREVIEW), JoinLines(DescribePastedHolidays(m_pasted)));
    ::EnableWindow(GetDlgItem(IDOK), HasHolidaysToSave(m_pasted));
}

void CImportHolidaysDlg::OnOK()
{
    // Enter reaches here too; with nothing understood there is nothing to save.
    if (!HasHolidaysToSave(m_pasted))
        return;
    const std::wstring reason = SaveHolidayImport(m_pasted, Today());
    if (!reason.empty()) {
        ShowSaveFault(win32::Widen("节假日安排未能保存到 ") +
                      win32::WidenUtf8(UserHolidayFilePath()) + win32::Widen("：\n") + reason);
        return;
    }
    EndDialog(IDOK);
}

void CImportHolidaysDlg::ShowSaveFault(const std::wstring& message)
{
    const std::wstring caption = win32::Widen("导入节假日安排");
    ::MessageBoxW(m_hWnd, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}
