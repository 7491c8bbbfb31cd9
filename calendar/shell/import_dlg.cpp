#include "import_dlg.h"

#include "holiday_import.h"
#include "msg_map.h"
#include "screen.h"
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

CImportHolidaysDlg::CImportHolidaysDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// clang-format off
BEGIN_MSG_MAP(CImportHolidaysDlg, CDialog)
    ON_EN_CHANGE(IDC_IMPORT_TEXT, OnTextChange)          // void ()
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)              // LRESULT (WPARAM, LPARAM)
END_MSG_MAP()
// clang-format on

BOOL CImportHolidaysDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_scale = win32::CScale(win32::GetWindowDpi(m_hWnd));
    LayOutScaled(kClientWidth, kClientHeight, m_scale.Dpi());

    // Over the middle of the owner, inside the work area.
    RECT rcDlg = {};
    GetWindowRect(&rcDlg);
    RECT rcOwner = rcDlg;
    if (HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER))
        ::GetWindowRect(hOwner, &rcOwner);
    const int width = rcDlg.right - rcDlg.left;
    const int height = rcDlg.bottom - rcDlg.top;
    RECT rcPlace = {(rcOwner.left + rcOwner.right - width) / 2,
                    (rcOwner.top + rcOwner.bottom - height) / 2, 0, 0};
    rcPlace.right = rcPlace.left + width;
    rcPlace.bottom = rcPlace.top + height;
    rcPlace = win32::KeepInside(rcPlace, win32::WorkAreaOf(rcPlace));
    ::SetWindowPos(m_hWnd, nullptr, rcPlace.left, rcPlace.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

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

// A move to a monitor of another dpi: the font and layout follow it.
LRESULT CImportHolidaysDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    const UINT oldDpi = m_scale.Dpi();
    const UINT newDpi = LOWORD(wParam);
    if (newDpi == 0)
        return 0;
    m_scale = win32::CScale(newDpi);
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    ScaleDialogFont(oldDpi, newDpi);
    LayOutScaled(kClientWidth, kClientHeight, newDpi);
    Invalidate(TRUE);
    return 0;
}
