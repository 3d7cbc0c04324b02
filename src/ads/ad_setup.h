#pragma once
// Brings the ad layer up beside the services: the two ad controllers as objects that survive
// scene loads, the primary one on the mediation SDK handed in (none on desktop: no ads), and
// the platform bridge's hooks into them.
#include <memory>

#include "ads/mediation_sdk.h"
#include "engine/fwd.h"

namespace pemmora {

// The resource holding the account's mediation configuration, passed to the SDK unread.
inline constexpr const char* kMediationLocalConfig = "Ads/MediationLocalConfig";

void AddAdControllers(engine::Engine& engine, std::unique_ptr<mediation::MediationSdk> sdk);

}  // namespace pemmora
