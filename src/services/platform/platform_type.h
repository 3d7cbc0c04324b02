/*
 * Names the platform variants; NONE means that none is set yet.
 */
#pragma once
#include <cstdint>

namespace pemmora {

enum class PlatformType : int32_t { NONE = 0, EDITOR = 1, ANDROID = 2, IOS = 3 };

}  // namespace pemmora
