#pragma once
// Brings the ad layer up beside the services: the two ad controllers as objects that survive
// scene loads, on the simulated networks of an android-sim run (a desktop run has no ad SDK
// and shows no ads), and the platform bridge's hooks into them.
#include "engine/engine.h"

namespace pemmora {

class Services;

// The resource holding the account's mediation configuration, passed to the SDK unread.
inline constexpr const char* kMediationLocalConfig = "Ads/MediationLocalConfig";

void AddAdControllers(engine::Engine& engine, Services& services);

}  // namespace pemmora
