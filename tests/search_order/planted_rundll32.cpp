// A rundll32.exe as it might lie in a downloads folder beside zel.exe: it
// leaves a mark when it is started, and ends.
#include "planted_mark.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    LeavePlantedMark(nullptr, L"planted-rundll32.mark");
    return 0;
}
