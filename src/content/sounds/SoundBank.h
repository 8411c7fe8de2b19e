// The game's sounds, made in code: every name the game plays (an explosion, a nuclear roar,
// the antimatter drone and its end, a laser, a meteor, a falling whistle, a plane engine loop,
// a button click, a lucky-box chime, a tick, a locomotive's engine loop and its horn), at
// 44.1 kHz mono.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace SoundBank {

// The sound names, as the game passes them.
std::vector<std::string> Names();
// The samples of one sound (empty for an unknown name).
std::vector<float> Make(std::string_view name);
// Registers every sound as a clip at "Sounds\" + name.
void Register();

}  // namespace SoundBank
