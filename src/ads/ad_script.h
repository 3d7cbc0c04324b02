#pragma once
// Script commands that drive the simulated ad networks, and the ad states in the dump.
#include "engine/script_runner.h"

namespace pemmora {

class Services;

// ad ready | ad fail STEP | ad again | ad watch | ad skip | ad close, plugin CODE; dump "ads".
void RegisterAdScriptCommands(engine::ScriptRunner& runner, Services& services);

}  // namespace pemmora
