// A program that is nothing but an application object; ZEL_PROBE_INIT picks
// what InitInstance returns: "false" gives FALSE, "minus1" gives -1.
#include "app.h"
#include "wnd.h"

#include <cstdlib>
#include <cstring>

class CProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        SetRegistryKey("probe");
        const char* mode = std::getenv("ZEL_PROBE_INIT");
        if (mode && std::strcmp(mode, "minus1") == 0)
            return -1;
        return FALSE;
    }
};

CProbeApp theApp;
