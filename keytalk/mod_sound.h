// Plays keytalk's key clips, stored as WAVE resources of the program itself.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace modSound {

// The system's sound call (SystemPlaySound by default).
using PlaySoundFn = std::function<BOOL(LPCSTR, HMODULE, DWORD)>;

// SND_RESOURCE | SND_NODEFAULT | SND_ASYNC: a missing clip stays silent, and
// a new clip cuts off the one still playing.
constexpr DWORD kClipFlags = SND_RESOURCE | SND_NODEFAULT | SND_ASYNC;
static_assert(kClipFlags == 0x40007);

// PlaySoundA of the system's winmm, loaded from the system folder once, at
// the first clip; FALSE (silence) when it cannot be had.
BOOL SystemPlaySound(LPCSTR pszName, HMODULE hModule, DWORD dwFlags);

// Starts the clip of that (case-blind) resource name and returns at once.
void PlayKeySound(const std::string& name, const PlaySoundFn& playSound);

} // namespace modSound
