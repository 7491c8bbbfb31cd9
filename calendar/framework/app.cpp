/*
 * Keeps the single application object in a file-level pointer that the Afx accessors read. It also
 * runs the message loop that ends the program with the exit code carried by WM_QUIT.
 */
#include "app.h"

#include "wnd.h"

namespace {
// The one application object; set by its constructor so that WinMain finds it.
CWinApp* g_pApp = nullptr;
} // namespace

CWinApp::CWinApp() : m_hInstance(::GetModuleHandleW(nullptr))
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The pointer is cleared only while it still points here, so destroying another object leaves
    // the current one reachable.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

int CWinApp::Run()
{
    // With no main window, the posted quit makes the first GetMessageW return 0, so Run ends at
    // once with exit code 0.
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd)
        ::PostQuitMessage(0);
    MSG msg = {};
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; either one ends the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    m_nExitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

void CWinApp::SetRegistryKey(const char* lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp ? g_pApp->m_hInstance : ::GetModuleHandleW(nullptr);
}
