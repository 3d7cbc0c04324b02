#pragma once
// The ad states in the dump ("ads"): each controller's state and the callbacks it still waits on.
#include <functional>

#include "engine/script_runner.h"

namespace pemmora {

// `more` adds what a run has beside the controllers (an android-sim run: the simulated networks).
void RegisterAdScriptCommands(engine::ScriptRunner& runner,
                              std::function<void(nlohmann::json& ads)> more = {});

}  // namespace pemmora
