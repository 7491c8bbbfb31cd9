#include "zel_app.h"

#include "holiday_files.h"
#include "single_instance.h"
#include "zel_dlg.h"

#include <commctrl.h>

CZelApp theApp;

BOOL CZelApp::InitInstance()
{
    ::InitCommonControls();
    CWinApp::InitInstance();
    SetRegistryKey("应用程序向导生成的本地应用程序");

    // Held while the window lives, which is the first copy's whole run.
    const win32::CSingleInstance single(L"ZELOnlyOne");
    if (single.PrevInstance())
        return -1; // the framework's loop ends at once: exit code 0, nothing shown

    // Read once; the faults are told once, before the window, which then runs on.
    const UserHolidays holidays = LoadHolidaySchedule();
    const UserOwnDays ownDays = LoadOwnDays();
    if (!holidays.faults.empty() || !ownDays.faults.empty()) {
        ::MessageBoxW(nullptr, UserFileFaultMessage(holidays.faults, ownDays.faults).c_str(),
                      L"zel", MB_OK | MB_ICONWARNING);
    }

    CZelDlg dlg(nullptr, &holidays.schedule, &ownDays.days);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
