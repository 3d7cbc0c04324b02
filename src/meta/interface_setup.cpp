/*
 * Runs the start-up steps in order: sound defaults, then the sound manager, then transition
 * templates.
 */
#include "meta/interface_setup.h"

#include "meta/audio_manager.h"
#include "meta/sound_settings.h"
#include "meta/transition.h"

namespace meta {

void SetUpInterface(engine::Engine& engine) {
    WriteSoundDefaults();
    AudioManager::CreateInstance(engine);
    Transition::RegisterTemplates(engine.resources);
}

}  // namespace meta
