#pragma once
// How a simulated ad network signs the rewards it pays, as a real network's server would: the
// receipt text for the user, the app and the eCPM. The receipt's form and the key are the
// backend's business, so whoever sets the networks up hands the signer in.
#include <functional>
#include <string>

namespace sim {

using SignReward = std::function<std::string(int userId, const std::string& appId, int ecpm)>;

}  // namespace sim
