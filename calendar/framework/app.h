// The application object and what the framework's WinMain does with it.
#pragma once

#include <windows.h>

#include <string>

class CWnd;

// One per program, constructed statically before WinMain runs. WinMain calls
// InitInstance; after FALSE it returns ExitInstance() at once, otherwise it
// returns Run(): the message loop, which ends at once when there is no main
// window (so a non-zero, non-TRUE result such as -1 also ends the program).
class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    // The exit code: wParam of the WM_QUIT that ended Run, else 0.
    virtual int ExitInstance();
    virtual int Run();

    // Only recorded: the program reads and writes no settings.
    void SetRegistryKey(const char* lpszRegistryKey);
    const std::string& GetRegistryKey() const { return m_strRegistryKey; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance;

private:
    std::string m_strRegistryKey;
    int m_nExitCode = 0;
};

// The application object, or nullptr (tests have none unless they make one).
CWinApp* AfxGetApp();
// The application's main window object, or nullptr.
CWnd* AfxGetMainWnd();
// The module whose resources the framework loads (the executable).
HINSTANCE AfxGetInstanceHandle();
