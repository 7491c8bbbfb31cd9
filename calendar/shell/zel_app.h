// The calendar program: one application object that runs the main window.
#pragma once

#include "framework.h"

class CZelApp : public CWinApp {
public:
    // Refuses to run beside another copy, then runs the main window modally.
    // FALSE when the window has closed (the program ends), -1 for a second copy.
    BOOL InitInstance() override;
};

extern CZelApp theApp;
