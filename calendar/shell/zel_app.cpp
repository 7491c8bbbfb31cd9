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
    // never closed. A copy that cannot make the mutex at all runs anyway.
    HANDLE hMutex = ::CreateMutexA(nullptr, FALSE, "ZELOnlyOne");
    if (hMutex && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(hMutex);
        return -1; // the framework's loop ends at once: exit code 0, nothing shown
    }

    CZelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
