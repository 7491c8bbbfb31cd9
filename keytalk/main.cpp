/*
 * Runs one Form1 as the window that ends the program; if Create fails, the program exits with 0.
 */
#include "form1.h"
#include "system.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    win32::UseSafeDllSearch();
    Form1 form;
    form.SetEndsProgram(true);
    if (!form.Create())
        return 0;
    return forms::RunMessageLoop(form.hWnd());
}
