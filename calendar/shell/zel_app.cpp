#include "zel_app.h"

#include "zel_dlg.h"

#include <commctrl.h>

CZelApp theApp;

BOOL CZelApp::InitInstance()
{
    ::InitCommonControls();
    CWinApp::InitInstance();
    SetRegistryKey("应用程序向导生成的本地应用程序");

    // The name lives as long as the first copy's process: its handle is
    // never closed. A mutex that an elevated copy made refuses this one
    // access: another copy runs all the same. A copy that cannot make the
    // mutex for any other reason runs anyway.
    HANDLE hMutex = ::CreateMutexA(nullptr, FALSE, "ZELOnlyOne");
    const DWORD error = ::GetLastError();
    if ((hMutex && error == ERROR_ALREADY_EXISTS) || (!hMutex && error == ERROR_ACCESS_DENIED)) {
        if (hMutex)
            ::CloseHandle(hMutex);
        return -1; // the framework's loop ends at once: exit code 0, nothing shown
    }

    CZelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
