#include "mod_sound.h"

namespace modSound {

void PlayKeySound(const std::string& name, const PlaySoundFn& playSound)
{
    // Our strings already hold the ANSI code page; the result is of no use:
    // a clip that cannot play is simply not heard.
    playSound(name.c_str(), GetModuleHandleA(nullptr), kClipFlags);
}

} // namespace modSound
