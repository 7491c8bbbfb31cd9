#include "form1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Form1 form;
    form.SetEndsProgram(true);
    if (!form.Create())
        return 0;
    return forms::RunMessageLoop(form.hWnd());
}
