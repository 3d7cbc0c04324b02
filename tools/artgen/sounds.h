#pragma once
// The game's sound effects and music, synthesised.
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace artgen {

struct SoundClip {
    std::string name;              // file "Sounds/<name>.wav"
    std::function<Buffer()> make;  // mono samples, not yet normalised
};

// The 39 effect clips under the names the sound manager loads them by.
const std::vector<SoundClip>& EffectClips();

// Loudness every effect is brought to (dBFS), and the ceiling no sample passes.
constexpr double kEffectRmsDb = -16, kPeakDb = -1;

// Background music: a seamless stereo loop, interleaved left/right.
Buffer MusicLoop();
inline const std::string kMusicName = "Music/background";

}  // namespace artgen
