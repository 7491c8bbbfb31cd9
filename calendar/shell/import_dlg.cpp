/*
 * Previews a pasted holiday text against the user's holiday files and saves it. OnInitDialog reads
 * the files into m_files. Each change of the text reads it again, builds m_preview from it and
 * m_files, shows the preview lines, and enables OK only when the preview is savable. OnOK reads
 * the files again and saves only if they still match what the preview was built from; any fault
 * keeps the dialog open.
 */
#include "import_dlg.h"

#include "format.h"
#include "holiday_import.h"
#include "msg_map.h"
#include "text.h"
#include "user_file_save.h"
#include "user_files.h"
#include "user_holidays.h"

namespace {

// yyyymmdd of today by the user's clock.
int Today()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    // Year, month and day packed as one integer, year first.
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
    ON_CONTROL(EN_MAXTEXT, IDC_IMPORT_TEXT, OnMaxText)   // void ()
END_MSG_MAP()
// clang-format on

BOOL CImportHolidaysDlg::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    win32::SetText(GetDlgItem(IDC_IMPORT_FILE),
                   win32::Widen("保存到：") + win32::WidenUtf8(UserHolidayFilePath()));
    ::SendMessageW(GetDlgItem(IDC_IMPORT_TEXT), EM_SETLIMITTEXT, kMaxTextChars, 0);
    // Kept as the base of every preview and compared with a fresh read in OnOK.
    m_files = ReadHolidayImportFiles();
    OnTextChange();
    // The first tab stop, the text, takes the focus.
    return TRUE;
}

void CImportHolidaysDlg::OnMaxText()
{
    m_bCut = true;
    OnTextChange();
}

void CImportHolidaysDlg::OnTextChange()
{
    const HWND hText = GetDlgItem(IDC_IMPORT_TEXT);
    // Only emptying the text clears the cut mark, so a new paste starts whole.
    if (::GetWindowTextLengthW(hText) == 0)
        m_bCut = false;
    const HolidayFile pasted = ReadHolidayFile(win32::GetTextUtf8(hText), win32::GbkFromUtf8);
    m_preview = PreviewImport(pasted, m_files.current.bytes, m_files.earlier, m_files.later,
                              Today(), win32::GbkFromUtf8, Utf8FromGbk);
    std::wstring text;
    if (m_bCut) {
        // A cut text would save a cut notice.
        m_preview.bSavable = false;
        text = win32::Widen(Format("粘贴的文字超过 %d 个字符，后面的部分没有放进来；"
                                   "请清空后分几次导入。\r\n\r\n",
                                   kMaxTextChars));
    }
    // A file that is too large or unreadable is told above the preview; a missing file is not.
    if (m_files.current.result == FileRead::TooLarge || m_files.current.result == FileRead::Failed)
        text += win32::Widen("节假日文件读不出来：") + ReadFaultText(m_files.current) + L"\r\n\r\n";
    text += win32::Widen(JoinLines(m_preview.lines));
    win32::SetText(GetDlgItem(IDC_IMPORT_PREVIEW), text);
    ::EnableWindow(GetDlgItem(IDOK), m_preview.bSavable);
}

void CImportHolidaysDlg::OnOK()
{
    // Enter reaches here too; only a text read whole and without fault is saved.
    if (!m_preview.bSavable)
        return;
    // What the preview showed must be what the save does.
    HolidayImportFiles now = ReadHolidayImportFiles();
    // If the files changed, the preview is rebuilt on them and the user must check it and press OK
    // again.
    if (!SameHolidayFile(now, m_files)) {
        m_files = std::move(now);
        OnTextChange();
        ShowSaveFault(win32::Widen("节假日文件在预览之后被改动过，预览已按现在的文件重新列出，"
                                   "请核对后再保存。"));
        return;
    }
    // An empty reason means the file was written.
    const std::wstring reason = SaveHolidayImport(m_files, m_preview.update);
    if (!reason.empty()) {
        ShowSaveFault(win32::Widen("节假日安排未能保存到 ") +
                      win32::WidenUtf8(UserHolidayFilePath()) + win32::Widen("：\n") + reason);
        return;
    }
    EndDialog(IDOK);
}

void CImportHolidaysDlg::ShowSaveFault(const std::wstring& message)
{
    // The caption names the import in the message box.
    const std::wstring caption = win32::Widen("导入节假日安排");
    ::MessageBoxW(m_hWnd, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}
