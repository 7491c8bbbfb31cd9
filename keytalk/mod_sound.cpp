#include "mod_sound.h"

#include "system.h"

namespace modSound {

BOOL SystemPlaySound(LPCSTR pszName, HMODULE hModule, DWORD dwFlags)
{
    // winmm is not one of the system's known DLLs: imported by name, it would
    // be looked for in the program's folder first.
    using PlaySoundAFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
    static const auto playSound = [] {
        HMODULE hWinmm = win32::LoadSystemDll(L"winmm.dll");
        return hWinmm ? reinterpret_cast<PlaySoundAFn>(
                            reinterpret_cast<void*>(GetProcAddress(hWinmm, "PlaySoundA")))
                      : nullptr;
    }();
    return playSound ? playSound(pszName, hModule, dwFlags) : FALSE;
}

void PlayKeySound(const std::string& name, const PlaySoundFn& playSound)
{
    // Our strings already hold the ANSI code page; the result is of no use:
    // a clip that cannot play is simply not heard.
    playSound(name.c_str(), GetModuleHandleA(nullptr), kClipFlags);
}

} // namespace modSound
