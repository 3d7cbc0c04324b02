/*
 * Tells whether a channel can take a request or still awaits an answer.
 */
#pragma once
#include <cstdint>

namespace pemmora {

enum class WebState : int32_t { InIdle = 0, Requesting = 1 };

}  // namespace pemmora
