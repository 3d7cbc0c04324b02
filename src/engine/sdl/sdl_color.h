#pragma once
// Engine colours (0..1 floats) as SDL's 8-bit channels.
#include <SDL.h>

#include <cmath>

#include "engine/math.h"

namespace engine {

inline Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(Clamp01(channel) * 255));
}

inline SDL_Color ToSdlColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace engine
